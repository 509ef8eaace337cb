#!/usr/bin/env bash
# Identification from dumps: in-process time per identification (median of many
# repetitions) and corvane-query's peak memory, as a small table.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
cmake --build "$build" --target bench_identify corvane-query >/dev/null

"$build/bin/bench_identify" --benchmark_repetitions=15 \
    --benchmark_report_aggregates_only=true --benchmark_format=console 2>/dev/null |
    awk '/_median/ { printf "%-40s %12s %s\n", $1, $2, $3 }'

echo
printf "%-32s %14s %12s\n" "dump" "peak RSS (KiB)" "wall (s)"
for d in intel-0683-p3-coppermine amd-0F4A-k8-clawhammer amd-800F11-k17-zen; do
    f="../shared/cpu-dumps/$d.txt"
    [ -f "$f" ] || continue
    out=$( { /usr/bin/time -f "%M %e" "$build/bin/corvane-query" --json --cpu-dump "$f" >/dev/null; } 2>&1 | tail -1)
    printf "%-32s %14s %12s\n" "$d" ${out}
done
