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

if [[ ! -x /usr/bin/time ]]; then
    echo "bench/report.sh: /usr/bin/time is needed for the peak memory" >&2
    exit 1
fi

work="$(mktemp -d /tmp/kestrix-report-XXXXXX)"
trap 'rm -rf "$work"' EXIT
if ! cmake --build "$build" --target Kestrix kestrix-window Corvane >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
mkdir -p "$work"/{bin,home,config,cache,run}
chmod 700 "$work/run"
cp "$build/bin/Kestrix" "$build/bin/libkestrix-window.so" "$build/bin/libCorvane.so" "$work/bin/"
cp tests/fixtures/dumps/golden-pentium4-northwood.txt "$work/northwood.txt"

# One run: prints "<wall us> <peak KiB>"; fails when the program or its report does.
run_once() {
    local dump="$1"
    shift
    local -a env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KESTRIX_CPU_DUMP
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
        XDG_RUNTIME_DIR="$work/run")
    [[ -n "$dump" ]] && env_args+=(KESTRIX_CPU_DUMP="$dump")
    local start end
    start=$(date +%s%N)
    env "${env_args[@]}" /usr/bin/time -f %M -o "$work/peak" \
        "$work/bin/Kestrix" "$@" >"$work/out" 2>"$work/err" || return 1
    end=$(date +%s%N)
    # A run counts only when the report was made.
    if [[ "$1" == "/S" ]]; then
        grep -q "CPUID    :" "$work/bin/temp.txt" 2>/dev/null || return 1
    else
        grep -q "CPUID    :" "$work/out" || return 1
    fi
    echo "$(((end - start) / 1000)) $(tail -n 1 "$work/peak")"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-20s %-10s %4s %11s %9s %9s %10s %13s %14s\n' "processor" "command" "runs" \
    "median (ms)" "min (ms)" "max (ms)" "window" "overhead (ms)" "peak RSS (KiB)"
for machine in "this machine" "replayed Pentium 4"; do
    dump=""
    [[ "$machine" == "replayed Pentium 4" ]] && dump="$work/northwood.txt"
    for command in "/S /E" "--report"; do
        walls=()
        peaks=()
        failed=0
        for ((i = 0; i < runs; i++)); do
            rm -f "$work/bin/temp.txt"
            # shellcheck disable=SC2086
            if sample=$(run_once "$dump" $command); then
                walls+=("${sample%% *}")
                peaks+=("${sample##* }")
            else
                failed=$((failed + 1))
            fi
        done
        if ((${#walls[@]} == 0)); then
            printf '%-20s %-10s %4d %11s\n' "$machine" "$command" "$runs" "failed"
            continue
        fi
        us_median=$(printf '%s\n' "${walls[@]}" | median)
        us_min=$(printf '%s\n' "${walls[@]}" | sort -n | head -n 1)
        us_max=$(printf '%s\n' "${walls[@]}" | sort -n | tail -n 1)
        peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)
        awk -v m="$machine" -v c="$command" -v n="${#walls[@]}" -v med="$us_median" \
            -v lo="$us_min" -v hi="$us_max" -v w="$window_ms" -v p="$peak" -v f="$failed" \
            'BEGIN {
                printf "%-20s %-10s %4d %11.1f %9.1f %9.1f %7d ms %13.1f %14d%s\n",
                    m, c, n, med / 1000, lo / 1000, hi / 1000, w, med / 1000 - w, p,
                    f ? " (" f " runs failed)" : ""
            }'
    done
done
