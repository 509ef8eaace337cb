#!/usr/bin/env bash
# The report without a window, as a user without a display takes it: wall time of
# "Kestrix /S /E" and of "Kestrix --report" against the 500 ms clock measurement
# each of them contains (one detection, no pre-load for the processors used here),
# the overhead beyond it, and the peak resident memory (/usr/bin/time -f %M), over
# several runs, as a small table. Processors: this machine's and the replayed
# Pentium 4 of tests/fixtures/dumps/golden-pentium4-northwood.txt.
#   bench/report.sh [runs]      BUILD=<build folder> (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
runs="${1:-10}"
window_ms=500

# shellcheck source=bench/common.sh
source bench/common.sh
bench_setup report "$build" Kestrix libkestrix-window.so libCorvane.so

# A run counts only when the report was made: temp.txt for "/S", standard output else.
report_made() {
    if [[ "$2" == "/S" ]]; then
        grep -q "CPUID    :" "$work/bin/temp.txt" 2>/dev/null
    else
        grep -q "CPUID    :" "$work/out"
    fi
}
forget_report() { rm -f "$work/bin/temp.txt"; }

printf '%-20s %-10s %4s %11s %9s %9s %10s %13s %14s\n' "processor" "command" "runs" \
    "median (ms)" "min (ms)" "max (ms)" "window" "overhead (ms)" "peak RSS (KiB)"
for machine in "this machine" "replayed Pentium 4"; do
    dump=""
    [[ "$machine" == "replayed Pentium 4" ]] && dump="$work/northwood.txt"
    for command in "/S /E" "--report"; do
        # shellcheck disable=SC2086
        read -r n us_median us_min us_max peak failed \
            < <(BEFORE_RUN=forget_report bench_runs "$runs" report_made "$dump" \
                "$work/bin/Kestrix" $command) || true
        if [[ -z ${n:-} ]]; then
            printf '%-20s %-10s %4d %11s\n' "$machine" "$command" "$runs" "failed"
            continue
        fi
        awk -v m="$machine" -v c="$command" -v n="$n" -v med="$us_median" \
            -v lo="$us_min" -v hi="$us_max" -v w="$window_ms" -v p="$peak" -v f="$failed" \
            'BEGIN {
                printf "%-20s %-10s %4d %11.1f %9.1f %9.1f %7d ms %13.1f %14d%s\n",
                    m, c, n, med / 1000, lo / 1000, hi / 1000, w, med / 1000 - w, p,
                    f ? " (" f " runs failed)" : ""
            }'
    done
done
