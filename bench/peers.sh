#!/usr/bin/env bash
# Kestrix and corvane-query beside the peer tools that identify the processor: lscpu,
# `cpuid -1`, x86info, `inxi -C` and `hardinfo -r`, those that are installed (the others
# are skipped and named). Prints each one's median wall time and peak memory over RUNS
# runs and the ratios to lscpu, and writes the table into docs/performance.md (between
# its "peers" markers, the file written whole). Never asserted.
# `hardinfo -r` runs its benchmarks too (minutes per run): it runs SLOW_RUNS times (default 3).
#   bench/peers.sh [runs]      BUILD=<build folder> (default: build), NO_WRITE=1 to only print
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
runs="${1:-11}"
cmake --build "$build" --target Kestrix corvane-query Corvane >/dev/null
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset KESTRIX_CPU_DUMP

cmds=("Kestrix --report=$bin/Kestrix --report" "corvane-query=$bin/corvane-query")
slow=()
skipped=()
for peer in "lscpu=lscpu" "cpuid -1=cpuid -1" "x86info=x86info" "inxi -C=inxi -C -c 0" \
            "hardinfo -r=hardinfo -r"; do
    tool=${peer#*=}
    tool=${tool%% *}
    if ! command -v "$tool" >/dev/null; then
        skipped+=("${peer%%=*}")
    elif [[ $tool == hardinfo ]]; then
        slow+=("$peer")
    else
        cmds+=("$peer")
    fi
done
python3 bench/timer.py -n "$runs" --tsv "${cmds[@]}" >"$work/t.tsv" || true
if ((${#slow[@]})); then
    python3 bench/timer.py -n "${SLOW_RUNS:-3}" --tsv "${slow[@]}" >>"$work/t.tsv" || true
fi

machine="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors"
{
    echo "Measured $(date -u +%Y-%m-%d) on $machine, $(uname -r); median of $runs runs"
    echo "(\`hardinfo -r\`: ${SLOW_RUNS:-3}); \`Kestrix --report\` and corvane-query measure the clock"
    echo "(500 ms)."
    echo
    awk -F'\t' '
        { ms[$1] = $2; kb[$1] = $3; order[n++] = $1 }
        END {
            print "| program | wall ms | peak MB | wall / lscpu | memory / lscpu |"
            print "|---|---:|---:|---:|---:|"
            for (i = 0; i < n; i++) {
                k = order[i]
                rw = ("lscpu" in ms) ? sprintf("%.2f", ms[k] / ms["lscpu"]) : "-"
                rm = ("lscpu" in kb) ? sprintf("%.2f", kb[k] / kb["lscpu"]) : "-"
                printf "| `%s` | %.1f | %.1f | %s | %s |\n", k, ms[k], kb[k] / 1024, rw, rm
            }
        }' "$work/t.tsv"
    if ((${#skipped[@]})); then
        echo
        echo "Not installed, skipped: ${skipped[*]}."
    fi
} >"$work/table.md"
cat "$work/table.md"

[[ -n ${NO_WRITE:-} ]] && exit 0
doc=docs/performance.md
[[ -f $doc ]] || { echo "$doc is missing" >&2; exit 1; }
python3 - "$doc" "$work/table.md" <<'PY'
import os, sys
doc, table = sys.argv[1], open(sys.argv[2]).read()
begin, end = "<!-- peers:begin -->", "<!-- peers:end -->"
text = open(doc).read()
if begin not in text or end not in text:
    sys.exit(f"{doc}: no {begin} ... {end} markers")
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
tmp = doc + ".tmp"
with open(tmp, "w") as f:
    f.write(head + begin + "\n" + table + end + tail)
os.replace(tmp, doc)
PY
echo "written into $doc"
