#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow included, every report fatal) and runs the whole test
# suite there, the sweep of nuclei and energies included.
#   run_sanitizer_tests.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-sanitize}
jobs=${2:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFISSION_SANITIZE=ON -DFISSION_PROGRAMS=ON \
    -DFISSION_TESTS=ON -DFISSION_SWEEP_STRIDE="${FISSION_SWEEP_STRIDE:-800}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build" && ctest --output-on-failure -j "$jobs"
