#!/usr/bin/env bash
# The runs that only print, as a user without a display makes them: `Kestrix --report`,
# `--details` and `--json`, and `corvane-query` (by number and `--json`), each of which
# measures the clock once over the 500 ms window.
# Prints, per processor and command, the median wall time over several runs and its
# ratio to the window, the peak resident memory (/usr/bin/time -f %M) and its ratio to
# 8 MiB, and the Qt libraries the dynamic loader mapped (LD_DEBUG=files) in one run.
# Processors: this machine's and the replayed Pentium 4 of
# tests/fixtures/dumps/golden-pentium4-northwood.txt.
#   bench/batch.sh [runs]      BUILD=<build folder> (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
runs="${1:-11}"
window_ms=500
memory_kib=8192

# shellcheck source=bench/common.sh
source bench/common.sh
bench_setup batch "$build" Kestrix libkestrix-window.so libCorvane.so corvane-query

# A run counts when it printed something.
printed() { [[ -s "$work/out" ]]; }

# The Qt libraries one run maps.
qt_libraries() {
    local dump="$1"
    shift
    rm -f "$work/trace"/*
    bench_env "$dump" LD_DEBUG=files LD_DEBUG_OUTPUT="$work/trace/t" "$@" >/dev/null 2>&1 || true
    cat "$work/trace"/* 2>/dev/null | { grep -o 'file=[^ ]*libQt6[^ ]*' || true; } | sort -u | wc -l
}

printf '%-20s %-22s %4s %11s %9s %9s %14s %14s %11s %8s\n' "processor" "command" "runs" \
    "median (ms)" "min (ms)" "max (ms)" "x 500 ms" "peak RSS (KiB)" "x 8 MiB" "Qt libs"
for machine in "this machine" "replayed Pentium 4"; do
    dump=""
    [[ "$machine" == "replayed Pentium 4" ]] && dump="$work/northwood.txt"
    for command in "Kestrix --report" "Kestrix --details" "Kestrix --json" "corvane-query" \
        "corvane-query --json"; do
        # shellcheck disable=SC2206
        argv=($command)
        argv[0]="$work/bin/${argv[0]}"
        read -r n us_median us_min us_max peak failed \
            < <(bench_runs "$runs" printed "$dump" "${argv[@]}") || true
        if [[ -z ${n:-} ]]; then
            printf '%-20s %-22s %4d %11s\n' "$machine" "$command" "$runs" "failed"
            continue
        fi
        qt=$(qt_libraries "$dump" "${argv[@]}")
        awk -v m="$machine" -v c="$command" -v n="$n" -v med="$us_median" \
            -v lo="$us_min" -v hi="$us_max" -v w="$window_ms" -v p="$peak" -v mem="$memory_kib" \
            -v q="$qt" -v f="$failed" \
            'BEGIN {
                printf "%-20s %-22s %4d %11.1f %9.1f %9.1f %14.3f %14d %11.3f %8d%s\n",
                    m, c, n, med / 1000, lo / 1000, hi / 1000, med / 1000 / w, p, p / mem, q,
                    f ? " (" f " runs failed)" : ""
            }'
    done
done
