# shellcheck shell=bash
# Sourced by the package tests: skip (exit 77) when something the test needs is missing,
# except under CI=true, where scripts/install-deps installs it and a missing one fails.
skip_unless_command() {
    local command=$1 package=$2
    command -v "$command" >/dev/null && return 0
    if [[ ${CI:-} == true ]]; then
        echo "$command is missing (Debian package $package)" >&2
        exit 1
    fi
    echo "$command is missing (Debian package $package): skipped" >&2
    exit 77
}
