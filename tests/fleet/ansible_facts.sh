#!/usr/bin/env bash
# Ansible reads what `corvane-query --ansible-facts --output` writes as a local fact: the
# real `ansible localhost -m setup` with a fact path holding the file, its answer read back
# and checked against a replayed dump's known figures; this machine's file is read too.
# Nothing of the user's own Ansible setup is read or written: a home, configuration and
# temporary folders of the test's own.
#
#   ansible_facts.sh BIN_DIR FIXTURE_DUMPS_DIR
set -euo pipefail
bin=$1 dumps=$2
source "$(dirname "$0")/../package/skip.sh"
skip_unless_command ansible ansible-core
skip_unless_command python3 python3

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrix-ansible-XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
mkdir "$work/home" "$work/facts"
: >"$work/ansible.cfg"
printf 'localhost ansible_connection=local\n' >"$work/inventory"

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# The facts Ansible gathers from the fact path, as the JSON its tree callback writes.
gather() {
    rm -rf "$work/tree"
    env -i PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$work/home" \
        TMPDIR="$work" ANSIBLE_CONFIG="$work/ansible.cfg" \
        ANSIBLE_LOCAL_TEMP="$work/local-tmp" ANSIBLE_REMOTE_TEMP="$work/remote-tmp" \
        ANSIBLE_HOST_KEY_CHECKING=False ANSIBLE_NOCOLOR=1 \
        timeout 600 ansible localhost -i "$work/inventory" --tree "$work/tree" -m setup \
        -a "filter=ansible_local fact_path=$work/facts" >"$work/ansible.out" 2>&1 || {
        echo "ansible exits with status $?:" >&2
        cat "$work/ansible.out" >&2
        exit 1
    }
    cat "$work/tree/localhost"
}

# Checks the answer ($1) with Python: each remaining argument is "path=expected JSON",
# the path in ansible_local.kestrix, dotted ("clocks.current_mhz", "caches.0.size_bytes").
check() {
    python3 - "$@" <<'EOF' || failed=1
import json, sys
answer = json.loads(sys.argv[1])
facts = answer.get("ansible_facts", {}).get("ansible_local", {}).get("kestrix")
if not isinstance(facts, dict):
    print("FAIL: no ansible_local.kestrix object in:", json.dumps(answer)[:2000], file=sys.stderr)
    sys.exit(1)
ok = True
for check in sys.argv[2:]:
    path, want = check.split("=", 1)
    value = facts
    for step in path.split("."):
        value = value[int(step)] if isinstance(value, list) else value.get(step, "<missing>")
    if value != json.loads(want):
        print(f"FAIL: ansible_local.kestrix.{path} is {json.dumps(value)}, expected {want}",
              file=sys.stderr)
        ok = False
sys.exit(0 if ok else 1)
EOF
}

"$bin/corvane-query" --ansible-facts --cpu-dump "$dumps/golden-pentium4-northwood.txt" --output "$work/facts/kestrix.fact" ||
    fail "corvane-query --ansible-facts --output exits with status $?"
check "$(gather)" \
    'schema=1' 'source="dump"' 'vendor="GenuineIntel"' 'signature="0x00000F29"' \
    'family=15' 'model=2' 'stepping=9' 'name="Intel Pentium 4 HT"' 'code_name="Northwood"' \
    'clocks.current_mhz=2400' 'clocks.system_clock_mhz=200' 'clocks.multiplier=12' \
    'clocks.base_mhz=null' 'caches.0.level=1' 'caches.0.type="data"' 'caches.0.size_bytes=8192' \
    'caches.1.size_bytes=524288' 'caches.1.ways=8' 'topology.threads=1' 'flags.2="SSE2"' \
    'microcode=null' 'empty.microcode="known only on the running machine, not in a dump"'

# A name with a double quote and backslashes.
"$bin/corvane-query" --ansible-facts --cpu-dump "$dumps/fleet-escapes.txt" \
    --output "$work/facts/kestrix.fact" || fail "corvane-query --ansible-facts exits with status $?"
check "$(gather)" 'name="Odd \"Q\" C:\\x\\ CPU"' 'brand="Odd \"Q\" C:\\x\\ CPU @ 1.00GHz"'

# This machine's: read as an object of the running machine's facts.
"$bin/corvane-query" --ansible-facts --output "$work/facts/kestrix.fact" 2>"$work/live.err" ||
    fail "corvane-query --ansible-facts on this machine exits with status $?: $(cat "$work/live.err")"
live=$(gather)
check "$live" 'schema=1' 'source="live"' 'processor=0'
python3 -c 'import json, sys
k = json.loads(sys.argv[1])["ansible_facts"]["ansible_local"]["kestrix"]
sys.exit(0 if isinstance(k["logical_processors"], int) and k["logical_processors"] >= 1 else 1)' \
    "$live" || fail "this machine's logical_processors is no count"
exit "$failed"
