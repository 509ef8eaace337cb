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

if [[ ! -x /usr/bin/time ]]; then
    echo "bench/batch.sh: /usr/bin/time is needed for the peak memory" >&2
    exit 1
fi

work="$(mktemp -d /tmp/kestrix-batch-XXXXXX)"
trap 'rm -rf "$work"' EXIT
if ! cmake --build "$build" --target Kestrix kestrix-window Corvane corvane-query \
    >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
mkdir -p "$work"/{bin,home,config,cache,run,trace}
chmod 700 "$work/run"
cp "$build/bin/Kestrix" "$build/bin/libkestrix-window.so" "$build/bin/libCorvane.so" \
    "$build/bin/corvane-query" "$work/bin/"
cp tests/fixtures/dumps/golden-pentium4-northwood.txt "$work/northwood.txt"

# The environment of a run: no display, the folder's own home, settings and caches.
run_env() {
    local dump="$1"
    shift
    local -a env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KESTRIX_CPU_DUMP
        -u LD_PRELOAD -u LD_LIBRARY_PATH HOME="$work/home" XDG_CONFIG_HOME="$work/config"
        XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run")
    [[ -n "$dump" ]] && env_args+=(KESTRIX_CPU_DUMP="$dump")
    env "${env_args[@]}" "$@"
}

# One run: prints "<wall us> <peak KiB>"; fails when the program fails or prints nothing.
run_once() {
    local dump="$1"
    shift
    local start end
    start=$(date +%s%N)
    run_env "$dump" /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/out" 2>"$work/err" ||
        return 1
    end=$(date +%s%N)
    [[ -s "$work/out" ]] || return 1
    echo "$(((end - start) / 1000)) $(tail -n 1 "$work/peak")"
}

# The Qt libraries one run maps.
qt_libraries() {
    local dump="$1"
    shift
    rm -f "$work/trace"/*
    run_env "$dump" LD_DEBUG=files LD_DEBUG_OUTPUT="$work/trace/t" "$@" >/dev/null 2>&1 || true
    cat "$work/trace"/* 2>/dev/null | { grep -o 'file=[^ ]*libQt6[^ ]*' || true; } | sort -u | wc -l
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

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
        walls=()
        peaks=()
        failed=0
        for ((i = 0; i < runs; i++)); do
            if sample=$(run_once "$dump" "${argv[@]}"); then
                walls+=("${sample%% *}")
                peaks+=("${sample##* }")
            else
                failed=$((failed + 1))
            fi
        done
        if ((${#walls[@]} == 0)); then
            printf '%-20s %-22s %4d %11s\n' "$machine" "$command" "$runs" "failed"
            continue
        fi
        us_median=$(printf '%s\n' "${walls[@]}" | median)
        us_min=$(printf '%s\n' "${walls[@]}" | sort -n | head -n 1)
        us_max=$(printf '%s\n' "${walls[@]}" | sort -n | tail -n 1)
        peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)
        qt=$(qt_libraries "$dump" "${argv[@]}")
        awk -v m="$machine" -v c="$command" -v n="${#walls[@]}" -v med="$us_median" \
            -v lo="$us_min" -v hi="$us_max" -v w="$window_ms" -v p="$peak" -v mem="$memory_kib" \
            -v q="$qt" -v f="$failed" \
            'BEGIN {
                printf "%-20s %-22s %4d %11.1f %9.1f %9.1f %14.3f %14d %11.3f %8d%s\n",
                    m, c, n, med / 1000, lo / 1000, hi / 1000, med / 1000 / w, p, p / mem, q,
                    f ? " (" f " runs failed)" : ""
            }'
    done
done
