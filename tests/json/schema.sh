#!/usr/bin/env bash
# The named JSON of both programs against docs/kestrix.schema.json: every fixture dump,
# every shared dump (when the folder is there) and this machine. Needs a Python with the
# jsonschema module (Debian package python3-jsonschema).
#
#   schema.sh BIN_DIR SCHEMA FIXTURE_DIR SHARED_DUMP_DIR
set -euo pipefail
for python in /usr/bin/python3 python3; do
    if command -v "$python" >/dev/null && "$python" -c 'import jsonschema' 2>/dev/null; then
        exec "$python" "$(dirname "$0")/schema_check.py" "$@"
    fi
done
if [[ ${CI:-} == true ]]; then
    echo "no Python with the jsonschema module (Debian package python3-jsonschema)" >&2
    exit 1
fi
echo "no Python with the jsonschema module (Debian package python3-jsonschema): skipped" >&2
exit 77
