#!/usr/bin/env bash
# Lists every arithmetic operation on two floats in the model's sources
# (see float_arithmetic.query) and fails if there is one.
# Usage: check_float_arithmetic.sh SOURCE_DIR BUILD_DIR (with compile_commands.json).
set -u
source_dir=$1
build_dir=$2
query=$(command -v clang-query || command -v clang-query-14) || {
    echo "clang-query not found: check skipped"
    exit 77
}
cd "$source_dir" || exit 1
out=$("$query" -p "$build_dir" -f tools/float_arithmetic.query \
    numeric/*.cpp physics/*.cpp calculation/*.cpp 2>&1)
hits=$(printf '%s\n' "$out" | grep -A1 'binds here' | grep -v -- '^--' | paste - - | sort -u)
if [ -n "$hits" ]; then
    echo "float-only arithmetic (widen one operand):"
    printf '%s\n' "$hits"
    exit 1
fi
if printf '%s\n' "$out" | grep -q 'error:'; then
    printf '%s\n' "$out" | grep 'error:' | head -5
    exit 1
fi
echo "no float-only arithmetic"
