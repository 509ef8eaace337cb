#!/usr/bin/env bash
# Clock measurement on this machine: detections with the real processor port and
# timers (50 by default, one after another), the measured clock against /proc/cpuinfo's
# "cpu MHz" and against the kernel's TSC calibration in ppm (dmesg or journalctl -k,
# "tsc: Refined TSC clocksource calibration", or a tsc_freq_khz file), and the wall time
# of a detection beyond its measuring window, as a small table. Never asserted.
#   bench/clock.sh [processor] [detections]      BUILD=<build folder> (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
cmake --build "$build" --target bench_clock >/dev/null
"$build/bin/bench_clock" "$@"
