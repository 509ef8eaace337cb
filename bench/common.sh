# shellcheck shell=bash
# Sourced by bench/batch.sh and bench/report.sh: the programs copied into a folder of
# their own, run as a user without a display would run them, timed with their peak
# memory. Sets `work` (removed at exit).

# bench_setup NAME BUILD FILE...: builds the targets, copies FILE... of BUILD/bin and the
# replayed Pentium 4 into a new folder $work, with its own home, settings and caches.
bench_setup() {
    local name="$1" build="$2"
    shift 2
    if [[ ! -x /usr/bin/time ]]; then
        echo "bench/$name: /usr/bin/time is needed for the peak memory" >&2
        exit 1
    fi
    work="$(mktemp -d "/tmp/kestrix-$name-XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    local -a targets=(Kestrix kestrix-window Corvane)
    [[ " $* " == *" corvane-query "* ]] && targets+=(corvane-query)
    if ! cmake --build "$build" --target "${targets[@]}" >"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        exit 1
    fi
    mkdir -p "$work"/{bin,home,config,cache,run,trace}
    chmod 700 "$work/run"
    local file
    for file in "$@"; do cp "$build/bin/$file" "$work/bin/"; done
    cp tests/fixtures/dumps/golden-pentium4-northwood.txt "$work/northwood.txt"
}

# bench_env DUMP COMMAND...: the command without a display, in the folder's own home,
# settings and caches; DUMP (when not empty) replayed.
bench_env() {
    local dump="$1"
    shift
    local -a env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KESTRIX_CPU_DUMP
        -u LD_PRELOAD -u LD_LIBRARY_PATH HOME="$work/home" XDG_CONFIG_HOME="$work/config"
        XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run")
    [[ -n "$dump" ]] && env_args+=(KESTRIX_CPU_DUMP="$dump")
    env "${env_args[@]}" "$@"
}

# bench_once CHECK DUMP COMMAND...: one run; prints "<wall us> <peak KiB>". Fails when the
# command fails or CHECK (a function given the command's arguments) says it made nothing.
bench_once() {
    local check="$1" dump="$2"
    shift 2
    local start end
    start=$(date +%s%N)
    bench_env "$dump" /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/out" 2>"$work/err" ||
        return 1
    end=$(date +%s%N)
    "$check" "$@" || return 1
    echo "$(((end - start) / 1000)) $(tail -n 1 "$work/peak")"
}

# bench_runs RUNS CHECK DUMP COMMAND...: RUNS runs; prints "<runs counted> <median us>
# <min us> <max us> <peak KiB> <failed>", or nothing when every run failed. BEFORE_RUN
# (a command, when set) runs before each.
bench_runs() {
    local runs="$1" check="$2" dump="$3"
    shift 3
    local -a walls=() peaks=()
    local failed=0 i sample
    for ((i = 0; i < runs; i++)); do
        [[ -n ${BEFORE_RUN:-} ]] && $BEFORE_RUN
        if sample=$(bench_once "$check" "$dump" "$@"); then
            walls+=("${sample%% *}")
            peaks+=("${sample##* }")
        else
            failed=$((failed + 1))
        fi
    done
    ((${#walls[@]} > 0)) || return 0
    local sorted
    sorted=$(printf '%s\n' "${walls[@]}" | sort -n)
    echo "${#walls[@]} $(awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}' <<<"$sorted") $(head -n 1 <<<"$sorted") $(tail -n 1 <<<"$sorted") $(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1) $failed"
}
