#!/usr/bin/env bash
# Start-up of the program: time from process start to the first painted main window
# (offscreen) and peak memory, median of several runs, as a small table.
#   bench/startup.sh [runs]      BUILD=<build folder> (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
cmake --build "$build" --target bench_startup Kestrix Corvane >/dev/null
"$build/bin/bench_startup" "${1:-10}" "$build/bin"
