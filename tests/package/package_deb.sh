#!/usr/bin/env bash
# The Debian package as a user gets it: scripts/package builds it from this build (lintian
# finds no error), apt-get installs it on this machine, the installed programs and manual
# page work, and purging it leaves none of its files behind.
#
#   package_deb.sh REPO BUILD_DIR
#
# It installs into /usr of the machine it runs on, so it runs only when asked for:
# KESTRIX_PACKAGE_TEST=1, or as root under CI=true (scripts/test). It needs root, dpkg and
# apt-get; without them, or when a kestrix package is installed already (which it would
# replace and purge), it is skipped (exit 77).
set -euo pipefail
repo=$1 build=$2

skip() {
    echo "skipped: $*" >&2
    exit 77
}
if [[ ${KESTRIX_PACKAGE_TEST:-} != 1 ]] && ! [[ ${CI:-} == true && $(id -u) == 0 ]]; then
    skip "installs a package on this machine; set KESTRIX_PACKAGE_TEST=1 to run it"
fi
[[ $(id -u) == 0 ]] || skip "installing a package needs root"
for tool in dpkg dpkg-query apt-get; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
if dpkg-query -W -f='${Status}' kestrix 2>/dev/null | grep -q 'installed'; then
    skip "a kestrix package is installed already; this test would replace and purge it"
fi
source "$(dirname "$0")/skip.sh"
skip_unless_command lintian lintian
skip_unless_command man man-db

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

work=$(mktemp -d)
installed=
cleanup() {
    if [[ -n $installed ]] && dpkg-query -W kestrix >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kestrix >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Builds the package; scripts/package runs lintian and fails on an error.
if ! KESTRIX_PACKAGE_JOBS=${KESTRIX_PACKAGE_JOBS:-2} "$repo/scripts/package" "$build" \
    >"$work/package.log" 2>&1; then
    cat "$work/package.log" >&2
    echo "FAIL: scripts/package failed (a build step, CPack, or an error found by lintian)" >&2
    exit 1
fi
cat "$work/package.log"
deb=$(tail -n 1 "$work/package.log")
[[ -f $deb ]] || { echo "FAIL: scripts/package made no package" >&2; exit 1; }
grep -q '^== lintian$' "$work/package.log" || { echo "FAIL: lintian did not run" >&2; exit 1; }

# The package's folders that are there before it comes: those may stay when it goes.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*\)/$|/\1|p' | while read -r dir; do
    [[ -d $dir ]] && echo "$dir"
done >"$work/folders-before" || true
echo "== apt-get install ./$(basename "$deb")"
installed=1
# Without the recommended packages (a font, xdg-utils): the test brings nothing else onto
# the machine, and needs no package archive when the dependencies are installed.
(cd "$(dirname "$deb")" &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "./$(basename "$deb")") ||
    { echo "FAIL: apt-get install exits with status $?" >&2; exit 1; }
dpkg -L kestrix | sort >"$work/files"

mkdir -m 700 "$work/home"
as_user=(env -u KESTRIX_CPU_DUMP -u LD_LIBRARY_PATH HOME="$work/home"
         XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache")
report=$(cd "$work" && "${as_user[@]}" kestrix --report) || fail "kestrix --report exits with status $?"
grep -q "Kestrix" <<<"$report" || fail "kestrix --report printed no report"
[[ $(command -v kestrix) == /usr/bin/kestrix ]] || fail "kestrix is $(command -v kestrix)"
json=$(cd "$work" && "${as_user[@]}" corvane-query --json) ||
    fail "corvane-query --json exits with status $?"
python3 -c 'import json, sys; json.load(sys.stdin)' <<<"$json" ||
    fail "corvane-query --json printed no JSON"
# The installed copy writes into the user's folders, never into /usr/bin (even as root).
written=$(cd "$work" && "${as_user[@]}" kestrix /S /E 2>/dev/null) || fail "kestrix /S /E exits with status $?"
[[ $written == "$work/home/cache/kestrix/temp.txt" && -s $written ]] ||
    fail "kestrix /S /E wrote '$written', not the cache folder's temp.txt"
[[ ! -e /usr/bin/temp.txt && ! -e /usr/bin/Kestrix.ini ]] || fail "kestrix wrote into /usr/bin"
page=$(man -w kestrix) || fail "man -w kestrix finds no page"
[[ $page == /usr/share/man/man1/kestrix.1.gz ]] || fail "man -w kestrix gives $page"

echo "== apt-get purge kestrix"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kestrix || fail "apt-get purge exits with status $?"
installed=
! dpkg-query -W -f='${Status}' kestrix 2>/dev/null | grep -q installed ||
    fail "kestrix is still installed"
# Every file and link of the package is gone, and so is every folder it brought.
left=0
while read -r path; do
    [[ $path == /. ]] && continue
    if [[ -d $path && ! -L $path ]]; then
        grep -qxF -- "$path" "$work/folders-before" && continue
        echo "left behind: folder $path ($(ls -A "$path" | head -3 | tr '\n' ' '))" >&2
        left=1
    elif [[ -e $path || -L $path ]]; then
        echo "left behind: $path" >&2
        left=1
    fi
done <"$work/files"
[[ $left == 0 ]] || fail "purging the package left files behind"
[[ $(wc -l <"$work/files") -gt 20 ]] || fail "dpkg -L listed only $(wc -l <"$work/files") paths"
exit "$failed"
