#!/usr/bin/env bash
# Output of `Kestrix --report` and `corvane-query` for every shared processor dump,
# one line per dump: path, sha256 of the report, sha256 of the query output.
# The report's OS and Date lines depend on the machine and the hour and are
# written as "OS : -" and "Date : -" before hashing.
#
#   shared_dumps.sh BIN_DIR DUMP_DIR                 print the list
#   shared_dumps.sh BIN_DIR DUMP_DIR --check LIST    compare with LIST (exit 1 on a difference)
#   shared_dumps.sh BIN_DIR DUMP_DIR --write DIR     also keep each text in DIR, to diff two builds
#
# Exit status 77 means the dump folder is missing (a skip), except under CI=true.
set -euo pipefail

bin=$1 dumps=$2 mode=${3:-} arg=${4:-}
if [[ ! -d $dumps ]]; then
    if [[ ${CI:-} == true ]]; then
        echo "shared dumps not found: $dumps" >&2
        exit 1
    fi
    echo "shared dumps not found: $dumps (skipped)" >&2
    exit 77
fi
for program in Kestrix corvane-query; do
    [[ -x $bin/$program ]] || { echo "not built: $bin/$program" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/run"
chmod 700 "$work/run"
keep=
if [[ $mode == --write ]]; then
    keep=$arg
    mkdir -p "$keep"
fi

one() {
    local dump=$1 name=${1#"$dumps"/}
    local flat=${name//\//_}
    local report query
    report=$(HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
        XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
        "$bin/Kestrix" --cpu-dump "$dump" --report 2>&1 |
        sed -E 's/^( +OS :).*$/\1 -/; s/^( +Date :).*$/\1 -/'; echo "status ${PIPESTATUS[0]}")
    query=$(LC_ALL=C.UTF-8 "$bin/corvane-query" --cpu-dump "$dump" 2>&1; echo "status $?")
    if [[ -n $keep ]]; then
        printf '%s\n' "$report" >"$keep/$flat.report"
        printf '%s\n' "$query" >"$keep/$flat.query"
    fi
    printf '%s\t%s\t%s\n' "$name" \
        "$(printf '%s\n' "$report" | sha256sum | cut -c1-64)" \
        "$(printf '%s\n' "$query" | sha256sum | cut -c1-64)"
}
export -f one
export bin dumps work keep

list=$(find "$dumps" -name '*.txt' ! -name 'SOURCES*' -print0 | sort -z |
       xargs -0 -n 1 -P "$(nproc)" bash -c 'one "$0"' | LC_ALL=C sort)

if [[ $mode == --check ]]; then
    if diff <(printf '%s\n' "$list") "$arg" >"$work/diff"; then
        echo "$(wc -l <"$arg") dumps: report and query output unchanged"
        exit 0
    fi
    echo "output differs from $arg for these dumps (< now, > recorded):" >&2
    cat "$work/diff" >&2
    echo "run with --write DIR on this build and on the recorded one, then diff the folders" >&2
    exit 1
fi
printf '%s\n' "$list"
