#!/usr/bin/env bash
# Replayed dumps: `Kestrix --cpu-dump F --report` and `corvane-query --cpu-dump F` for a
# one-processor and a 256-processor dump (and a tiny early one), each one's median wall
# time and peak memory over RUNS runs, the ratio to lscpu measured in the same run and
# the ratio of the 256-processor dump to the one-processor dump. Never asserted.
#   bench/replay.sh [runs]     BUILD=<build folder> (default: build)
#                              DUMPS=<dump folder> (default: ../shared/cpu-dumps)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
dumps="${DUMPS:-../shared/cpu-dumps}"
runs="${1:-21}"
one="$dumps/extra/amd-870F10-k17-matisse-2.txt"      # 1 processor, Zen 2
many="$dumps/extra/amd-A00F11-k19-milan-2.txt"       # 256 processors, EPYC (Zen 3)
tiny="$dumps/amd-0500-k5.txt"                        # 1 processor, 3 leaves
for f in "$one" "$many" "$tiny"; do
    [[ -f $f ]] || { echo "dump not found: $f (set DUMPS)" >&2; exit 1; }
done
cmake --build "$build" --target Kestrix corvane-query Corvane >/dev/null
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset KESTRIX_CPU_DUMP

cmds=("lscpu=lscpu")
for d in one many tiny; do
    f=${!d}
    cmds+=("query $d=$bin/corvane-query --cpu-dump $f")
    cmds+=("report $d=$bin/Kestrix --cpu-dump $f --report")
done
python3 bench/timer.py -n "$runs" --tsv "${cmds[@]}" >"$work/t.tsv"

echo "replayed dumps, median of $runs runs; $(nproc) processors, $(uname -r)"
echo "  one:  $(basename "$one") ($(grep -c '^CPU' "$one") processor, $(wc -c <"$one") bytes)"
echo "  many: $(basename "$many") ($(grep -c '^CPU' "$many") processors, $(wc -c <"$many") bytes)"
echo "  tiny: $(basename "$tiny") ($(grep -c '^CPU' "$tiny") processor, $(wc -c <"$tiny") bytes)"
awk -F'\t' '
    { ms[$1] = $2; kb[$1] = $3; order[n++] = $1 }
    END {
        printf "| %-12s | %9s | %8s | %8s |\n", "run", "wall ms", "peak MB", "x lscpu"
        printf "|%s|%s|%s|%s|\n", "--------------", "-----------", "----------", "----------"
        for (i = 0; i < n; i++) {
            k = order[i]
            printf "| %-12s | %9.2f | %8.1f | %8.2f |\n", k, ms[k], kb[k] / 1024, ms[k] / ms["lscpu"]
        }
        for (p = 0; p < 2; p++) {
            prog = p ? "report" : "query"
            if ((prog " one") in ms && (prog " many") in ms)
                printf "%s: 256 processors / 1 processor = %.2f x wall, %.2f x memory\n", prog,
                       ms[prog " many"] / ms[prog " one"], kb[prog " many"] / kb[prog " one"]
        }
    }' "$work/t.tsv"
