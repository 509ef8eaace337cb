#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate and the AppStream metainfo passes
# appstreamcli validate without a note; the two agree on the id and the icon, and the
# icons are PNGs of the size their names say.
#
#   desktop_files.sh RESOURCES_DIR APP_ID
set -euo pipefail
resources=$1 id=$2
source "$(dirname "$0")/skip.sh"
skip_unless_command desktop-file-validate desktop-file-utils
skip_unless_command appstreamcli appstream
skip_unless_command python3 python3

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

desktop=$resources/kestrix.desktop
metainfo=$resources/$id.metainfo.xml
notes=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate exits with status $?"
[[ -z $notes ]] || fail "desktop-file-validate:"$'\n'"$notes"

# Errors, warnings and infos all count; pedantic notes (an upper-case letter in the id,
# as the desktop's own ids have) do not.
notes=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli exits with status $?"
if grep -E '^[EWI]: ' <<<"$notes"; then fail "appstreamcli validate:"$'\n'"$notes"; fi

python3 - "$desktop" "$metainfo" "$id" "$resources/icons" <<'PY' || failed=1
import struct, sys, xml.etree.ElementTree as ET
desktop, metainfo, app_id, icons = sys.argv[1:]
entry = dict(line.rstrip("\n").split("=", 1) for line in open(desktop, encoding="utf-8")
             if "=" in line and not line.startswith("#"))
root = ET.parse(metainfo).getroot()
problems = []
def need(ok, what):
    if not ok:
        problems.append(what)
need(root.findtext("id") == app_id, f"metainfo id is {root.findtext('id')!r}, not {app_id!r}")
launchable = root.find("launchable[@type='desktop-id']")
need(launchable is not None and launchable.text == app_id + ".desktop",
     "metainfo launches no " + app_id + ".desktop")
need(root.findtext("icon[@type='stock']") == entry.get("Icon"),
     f"metainfo icon {root.findtext('icon')!r} is not the desktop entry's {entry.get('Icon')!r}")
need(root.find("screenshots/screenshot[@type='default']/image") is not None, "no screenshot")
release = root.find("releases/release")
need(release is not None and release.find("description") is not None, "no release notes")
for size in (16, 24, 32, 48, 64, 128, 256):
    path = f"{icons}/kestrix-{size}.png"
    try:
        head = open(path, "rb").read(24)
    except OSError as error:
        problems.append(f"{path}: {error.strerror}")
        continue
    ok = head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR"
    need(ok and struct.unpack(">II", head[16:24]) == (size, size),
         f"{path} is no {size}x{size} PNG")
for problem in problems:
    print("FAIL:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
exit "$failed"
