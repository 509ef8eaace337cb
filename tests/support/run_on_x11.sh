#!/bin/sh
# Runs a test program on a real X server with a window manager: a private Xvfb
# (1024x768x24, or KESTRIX_X11_SCREEN) and openbox, both ended afterwards. Without Xvfb or openbox the test is
# skipped (exit 77), except under CI=true, where that is a failure.
# Usage: run_on_x11.sh PROGRAM [ARGS...]
set -u

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
    echo "run_on_x11: Xvfb and openbox are needed (scripts/install-deps installs them)" >&2
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi

work=$(mktemp -d) || exit 1
xvfb_pid=
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# await PID NAME LOG COMMAND...: waits up to 30 s until COMMAND succeeds; fails, showing
# LOG, when PID has ended or the time is up.
await() {
    pid=$1 name=$2 log=$3
    shift 3
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "run_on_x11: $name did not start:" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
}
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Xvfb picks a free display and writes its number once it accepts clients. -noreset: an X
# server resets when its last client leaves, and a client connecting meanwhile (openbox
# right after the readiness probe below) is refused.
Xvfb -displayfd 3 -screen 0 "${KESTRIX_X11_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
# It is ready once a client can connect to it.
x_ready() {
    [ -s "$work/display" ] || return 1
    DISPLAY=":$(head -n 1 "$work/display")" xprop -root >/dev/null 2>&1
}
await "$xvfb_pid" Xvfb "$work/xvfb.log" x_ready
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# A window manager the new server refused at once (seen once in a run of many tests in
# parallel) is started one more time before the test fails.
sleep 0.2
if ! kill -0 "$wm_pid" 2>/dev/null; then
    mv "$work/openbox.log" "$work/openbox-first.log"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
fi
# The window manager is ready when it announces itself on the root window.
await "$wm_pid" openbox "$work/openbox.log" wm_ready

unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb "$@"
