#!/usr/bin/env bash
# The desktop entry's StartupWMClass is the class of the program's window, so a desktop
# ties the running window to its menu entry and icon. Runs on an X server with a window
# manager (tests/support/run_on_x11.sh).
#
#   window_class.sh KESTRIX DESKTOP_FILE DUMP
set -euo pipefail
program=$1 desktop=$2 dump=$3

expected=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $expected ]] || { echo "FAIL: $desktop has no StartupWMClass" >&2; exit 1; }

source "$(dirname "$0")/../support/work_folder.sh" window-class
mkdir -m 700 "$work/run" "$work/home"
env -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/run" KESTRIX_CPU_DUMP="$dump" \
    "$program" >"$work/log" 2>&1 &
pid=$!

# The window manager lists the program's window once it is mapped; waiting is bounded
# (30 s) only so that a program that never shows one cannot hang the test.
class=
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: Kestrix ended: $(cat "$work/log")" >&2; exit 1; }
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" || continue
        class=$(xprop -id "$id" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
        [[ -n $class ]] && break 2
    done
    sleep 0.1
done
[[ -n $class ]] || { echo "FAIL: no window of Kestrix with a class appeared" >&2; exit 1; }
[[ $class == "$expected" ]] ||
    { echo "FAIL: the window's class is '$class', the desktop entry's StartupWMClass '$expected'" >&2; exit 1; }
echo "window class $class"
