#!/usr/bin/env bash
# Start-up of the program: time from process start to the first painted main window
# (offscreen) and to the window with its measured clock, as ratios to the 500 ms
# measurement window too; resident size with the window shown and peak memory; medians
# of several runs, as a small table.
#   bench/startup.sh [runs]      BUILD=<build folder> (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
cmake --build "$build" --target bench_startup Kestrix Corvane >/dev/null
"$build/bin/bench_startup" "${1:-10}" "$build/bin"
