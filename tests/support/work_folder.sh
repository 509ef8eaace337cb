# shellcheck shell=bash
# Sourced by a shell test that starts a program in the background:
#   source work_folder.sh NAME
# makes `work`, a new folder, and `pid`, to be set to the background program's process
# id (empty while none runs). On exit the program is stopped and the folder removed.
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrix-${1:-test}-XXXXXX")
pid=
# shellcheck disable=SC2317  # run by the trap below
stop_and_clean() {
    if [[ -n $pid ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_and_clean EXIT
trap 'exit 1' INT TERM HUP
