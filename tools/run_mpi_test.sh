#!/usr/bin/env bash
# Builds the explorer with MPI and checks that a run spread over two ranks
# writes the same files as a run in one process.
#   run_mpi_test.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-mpi}
jobs=${2:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFISSION_MPI=ON -DFISSION_PROGRAMS=ON -DFISSION_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fission-yields-explore
cd "$build" && ctest --output-on-failure --no-tests=error -R explorer_mpi_run_matches_one_process
