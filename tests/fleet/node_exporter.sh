#!/usr/bin/env bash
# node_exporter's textfile collector reads what `corvane-query --prometheus --output` writes:
# the real prometheus-node-exporter on a free loopback port, its /metrics fetched and the
# series checked against a replayed dump's known figures; this machine's output is read too.
#
#   node_exporter.sh BIN_DIR FIXTURE_DUMPS_DIR
set -euo pipefail
bin=$1 dumps=$2
source "$(dirname "$0")/../package/skip.sh"
exporter=/usr/bin/prometheus-node-exporter
skip_unless_command "$exporter" prometheus-node-exporter
skip_unless_command curl curl

source "$(dirname "$0")/../support/work_folder.sh" node-exporter

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# A port nobody listens on: the kernel picks one for a socket bound to port 0.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Starts the exporter on a free port (another program may take the port between the pick
# and the start: then it is tried again) and waits until /metrics answers.
start_exporter() {
    local _attempt _try
    for _attempt in 1 2 3 4 5; do
        port=$(free_port)
        # timeout: an exporter left behind by a test killed outright still ends.
        timeout 600 "$exporter" --web.listen-address="127.0.0.1:$port" --web.disable-exporter-metrics \
            --collector.disable-defaults --collector.textfile \
            --collector.textfile.directory="$work/textfile" >"$work/exporter.log" 2>&1 &
        pid=$!
        for _try in $(seq 1 200); do
            if ! kill -0 "$pid" 2>/dev/null; then
                wait "$pid" 2>/dev/null || true
                pid=
                break
            fi
            curl -fsS "http://127.0.0.1:$port/metrics" -o /dev/null 2>/dev/null && return 0
            sleep 0.05
        done
        if [[ -n $pid ]]; then
            echo "prometheus-node-exporter on port $port does not answer; its log:" >&2
            cat "$work/exporter.log" >&2
            exit 1
        fi
    done
    echo "prometheus-node-exporter could not be started; its last log:" >&2
    cat "$work/exporter.log" >&2
    exit 1
}

scrape() {
    curl -fsS "http://127.0.0.1:$port/metrics"
}

# The value of the series whose text (name and labels, exactly) is $1.
value_of() {
    local series=$1 metrics=$2
    # Through the environment: awk -v would read the backslashes as escapes.
    SERIES=$series awk '{ s = ENVIRON["SERIES"] }
        index($0, s " ") == 1 { print substr($0, length(s) + 2) }' <<<"$metrics"
}

expect() {
    local series=$1 want=$2 metrics=$3 got
    got=$(value_of "$series" "$metrics")
    [[ $got == "$want" ]] || fail "$series: '$got', expected '$want'"
}

mkdir "$work/textfile"
"$bin/corvane-query" --prometheus --cpu-dump "$dumps/golden-pentium4-northwood.txt" --output "$work/textfile/kestrix.prom" ||
    fail "corvane-query --prometheus --output exits with status $?"
start_exporter

metrics=$(scrape)
expect 'node_textfile_scrape_error' 0 "$metrics"
# node_exporter sorts the labels by name.
info='kestrix_cpu_info{code_name="Northwood",family="15",microcode="",model="2",name="Intel Pentium 4 HT",stepping="9",vendor="GenuineIntel"}'
expect "$info" 1 "$metrics"
# 12 x 200 MHz; node_exporter prints large values in exponent form.
expect 'kestrix_cpu_clock_hertz' 2.4e+09 "$metrics"
expect 'kestrix_cpu_original_clock_hertz' 2.4e+09 "$metrics"
expect 'kestrix_cpu_system_clock_hertz' 2e+08 "$metrics"
expect 'kestrix_cpu_system_bus_hertz' 8e+08 "$metrics"
expect 'kestrix_cpu_multiplier' 12 "$metrics"
expect 'kestrix_cpu_cache_size_bytes{level="1",shared_by="",type="data"}' 8192 "$metrics"
expect 'kestrix_cpu_cache_size_bytes{level="2",shared_by="",type="unified"}' 524288 "$metrics"
expect 'kestrix_cpu_cache_ways{level="2",shared_by="",type="unified"}' 8 "$metrics"
expect 'kestrix_cpu_cache_line_size_bytes{level="1",shared_by="",type="data"}' 64 "$metrics"
expect 'kestrix_cpu_packages' 1 "$metrics"
expect 'kestrix_cpu_cores' 1 "$metrics"
expect 'kestrix_cpu_threads' 1 "$metrics"
# leaf 0x16's clocks are not in the dump: no series, never 0 or -1.
grep -q '^kestrix_cpu_base_clock_hertz' <<<"$metrics" &&
    fail "kestrix_cpu_base_clock_hertz is there though the dump has no leaf 0x16"
grep -q '^# HELP kestrix_cpu_cache_size_bytes The size of one cache' <<<"$metrics" ||
    fail "the HELP text of kestrix_cpu_cache_size_bytes is not kept"

# A name with a double quote and backslashes: escaped in the file, read back as it is
# (node_exporter prints it escaped again).
"$bin/corvane-query" --prometheus --cpu-dump "$dumps/fleet-escapes.txt" \
    --output "$work/textfile/kestrix.prom" || fail "corvane-query --prometheus exits with status $?"
metrics=$(scrape)
expect 'node_textfile_scrape_error' 0 "$metrics"
expect 'kestrix_cpu_info{code_name="",family="6",microcode="",model="60",name="Odd \"Q\" C:\\x\\ CPU",stepping="3",vendor="GenuineIotel"}' 1 "$metrics"

# This machine's, written over the dump's: read whole, whatever it holds.
"$bin/corvane-query" --prometheus --output "$work/textfile/kestrix.prom" 2>"$work/live.err" ||
    fail "corvane-query --prometheus on this machine exits with status $?: $(cat "$work/live.err")"
metrics=$(scrape)
expect 'node_textfile_scrape_error' 0 "$metrics"
grep -q '^kestrix_cpu_info{.*} 1$' <<<"$metrics" || fail "no kestrix_cpu_info from this machine"
logical=$(value_of kestrix_cpu_logical_processors "$metrics")
[[ -n $logical && $logical -ge 1 ]] || fail "kestrix_cpu_logical_processors: '$logical'"

if [[ $failed != 0 ]]; then
    echo "--- /metrics:" >&2
    grep -E '^(kestrix|node_textfile)' <<<"$metrics" >&2 || true
    echo "--- exporter log:" >&2
    cat "$work/exporter.log" >&2
fi
exit "$failed"
