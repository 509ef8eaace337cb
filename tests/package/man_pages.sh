#!/usr/bin/env bash
# The manual pages render without a warning from man and groff, and each names every
# switch and option the programs' own --help lists.
#
#   man_pages.sh BIN_DIR DOCS_DIR
set -euo pipefail
bin=$1 docs=$2
source "$(dirname "$0")/skip.sh"
skip_unless_command man man-db

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

for page in kestrix.1 corvane-query.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$docs/$page" 2>&1 >/dev/null) ||
        fail "$page: man exits with status $?"
    [[ -z $warnings ]] || fail "$page: man warns:"$'\n'"$warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$docs/$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" <<<"$text" || fail "$page: no section $section"
    done
done

# The switches and options each program's usage lists: "/P<n>" gives /P, "-h, --help"
# gives -h and --help. The page's source, with "\-" read as "-", must name each.
usage_options() {
    grep -E '^ +(/[A-Z]|-)' | sed -E 's/^ +//; s/  .*//' | tr ',' '\n' |
        sed -E 's/^ +//; s/[ <=].*//' | grep -v '^$'
}
check_page_names_options() {
    local page=$1 usage=$2 source count=0
    source=$(sed 's/\\-/-/g' "$docs/$page")
    while read -r option; do
        count=$((count + 1))
        # A whole option: --cpu is not found in --cpu-dump.
        grep -qE -- "(^|[^-a-z])$option([^-a-z]|\$)" <<<"$source" ||
            fail "$page does not name $option"
    done < <(usage_options <<<"$usage")
    [[ $count -ge 4 ]] || fail "only $count options found in the usage for $page"
}
kestrix_usage=$(QT_QPA_PLATFORM=offscreen "$bin/Kestrix" --help)
query_usage=$("$bin/corvane-query" --help)
check_page_names_options kestrix.1 "$kestrix_usage"
check_page_names_options corvane-query.1 "$query_usage"
exit "$failed"
