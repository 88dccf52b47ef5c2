#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (with address and
# undefined-behaviour checks) and runs each for a bounded time on a copy of
# its seed corpus.  A crash fails the run; the input that caused it is kept
# in fuzz/regressions/<target>/ so the ordinary tests replay it from then on.
#   run_fuzzers.sh [SECONDS_PER_TARGET] [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${2:-build-fuzz}
jobs=${3:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFISSION_FUZZ=ON \
    -DFISSION_TESTS=OFF -DFISSION_PROGRAMS=ON >/dev/null
cmake --build "$build" -j "$jobs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for fuzzer in "$build"/fuzz/*_fuzzer; do
    name=$(basename "$fuzzer" _fuzzer)
    mkdir -p "$work/$name" "fuzz/regressions/$name"
    cp fuzz/corpus/"$name"/* "$work/$name/"
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="fuzz/regressions/$name/" "$work/$name" >"$work/$name.log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || echo "?")
        echo "fuzz $name: $runs inputs in ${seconds} s, no failure"
    else
        echo "fuzz $name: FAILED; the input is in fuzz/regressions/$name/"
        tail -30 "$work/$name.log"
        status=1
    fi
done
exit $status
