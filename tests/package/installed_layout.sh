#!/usr/bin/env bash
# The install rules give the layout the Debian package ships, and the installed programs
# work from it: `cmake --install` into a staging folder (DESTDIR), then the installed
# kestrix and corvane-query identify a dump with the engine from its private folder.
#
#   installed_layout.sh BUILD_DIR DUMP APP_ID
set -euo pipefail
build=$1 dump=$2 id=$3

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" >"$stage.log" 2>&1 || {
    cat "$stage.log" >&2
    rm -f "$stage.log"
    exit 1
}
rm -f "$stage.log"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
root=$stage$prefix

# What a user and the desktop find, and where.
expect_file() { [[ -f $root/$1 && ! -L $root/$1 ]] || fail "no file $prefix/$1"; }
expect_link() {
    [[ -L $root/$1 && $(readlink "$root/$1") == "$2" ]] || fail "$prefix/$1 is no link to $2"
    [[ -e $root/$1 ]] || fail "$prefix/$1 leads nowhere"
}
expect_file bin/Kestrix
expect_link bin/kestrix Kestrix
expect_file bin/corvane-query
expect_file "$libdir/kestrix/libCorvane.so"
[[ ! -e $root/bin/libCorvane.so ]] || fail "the engine is installed beside the programs"
expect_file share/man/man1/kestrix.1.gz
expect_file share/man/man1/corvane-query.1.gz
expect_link share/man/man1/Kestrix.1.gz kestrix.1.gz
expect_file "share/applications/$id.desktop"
expect_file "share/metainfo/$id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    expect_file share/icons/hicolor/${size}x$size/apps/kestrix.png
done
expect_file share/icons/hicolor/scalable/apps/kestrix.svg
for doc in ReadMe.txt Kestrix.txt Corvane.txt COPYRIGHT.txt SupportCPUList.html kestrix.schema.json; do
    expect_file share/kestrix/$doc
done
expect_file share/doc/kestrix/copyright
expect_file share/doc/kestrix/changelog.Debian.gz
expect_link share/doc/kestrix/ReadMe.txt ../../kestrix/ReadMe.txt
for page in kestrix corvane-query; do
    gzip -t "$root/share/man/man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
done

# The installed metainfo, desktop entry and icons agree (the launchable is the installed
# desktop entry, its icon is there); checked when the tools are there (package_desktop_files
# says when they are missing).
if command -v appstreamcli >/dev/null && command -v desktop-file-validate >/dev/null; then
    notes=$(appstreamcli validate-tree --no-net "$stage" 2>&1) ||
        fail "appstreamcli validate-tree exits with status $?:"$'\n'"$notes"
    if grep -E '^[EWI]: ' <<<"$notes"; then fail "appstreamcli validate-tree:"$'\n'"$notes"; fi
    notes=$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1) ||
        fail "desktop-file-validate exits with status $?"
    [[ -z $notes ]] || fail "desktop-file-validate:"$'\n'"$notes"
fi

# The installed programs find the engine in its private folder and nowhere else.
run_env=(env -u LD_LIBRARY_PATH -u KESTRIX_CPU_DUMP HOME="$stage/home"
         XDG_CONFIG_HOME="$stage/config" XDG_CACHE_HOME="$stage/cache")
mkdir -m 700 "$stage/home" "$stage/config" "$stage/cache"
report=$("${run_env[@]}" "$root/bin/kestrix" --report --cpu-dump "$dump" 2>"$stage/err") ||
    fail "kestrix --report exits with status $?: $(cat "$stage/err")"
grep -q "Kestrix" <<<"$report" || fail "kestrix --report printed no report"
query=$("${run_env[@]}" "$root/bin/corvane-query" --json --cpu-dump "$dump" 2>"$stage/err") ||
    fail "corvane-query exits with status $?: $(cat "$stage/err")"
python3 -c 'import json, sys; json.load(sys.stdin)' <<<"$query" ||
    fail "corvane-query --json printed no JSON"
# ... and the installed schema describes it (where a Python has jsonschema).
if /usr/bin/python3 -c 'import jsonschema' 2>/dev/null; then
    /usr/bin/python3 -c '
import json, sys, jsonschema
jsonschema.validate(json.load(sys.stdin), json.load(open(sys.argv[1])))' \
        "$root/share/kestrix/kestrix.schema.json" <<<"$query" ||
        fail "corvane-query --json does not follow the installed schema"
fi
! grep -q "not loaded" "$stage/err" || fail "an engine was refused: $(cat "$stage/err")"

# One version everywhere: the program's, the manual pages', the metainfo's newest release
# and the Debian changelog's newest entry (the package's version).
version=$("${run_env[@]}" "$root/bin/kestrix" --version | sed -n 's/^Kestrix //p')
[[ -n $version ]] || fail "kestrix --version names no version"
for page in kestrix corvane-query; do
    zcat "$root/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"Kestrix $version\"" ||
        fail "$page.1 is not of version $version"
done
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo's releases do not name $version"
zcat "$root/share/doc/kestrix/changelog.Debian.gz" | head -n 1 | grep -q "^kestrix ($version-" ||
    fail "the changelog's newest entry is not of version $version"
exit "$failed"
