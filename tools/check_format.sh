#!/usr/bin/env bash
# Checks that every C++ source is laid out as .clang-format says; lists the ones that are not.
#   tools/check_format.sh         check (non-zero exit when a file differs)
#   tools/check_format.sh --fix   rewrite the files that differ
set -euo pipefail
cd "$(dirname "$0")/.."
mode=check
[ "${1:-}" = --fix ] && mode=fix
files=$(git ls-files '*.cpp' '*.h')
[ -z "$files" ] && exit 0
if [ "$mode" = fix ]; then
    printf '%s\n' $files | xargs -P "$(nproc)" -n 16 clang-format -i
    exit 0
fi
# Many files to one clang-format: starting it costs more than checking a file. Each file that
# differs shows in its report as "file:line:column: error: code should be clang-formatted".
status=0
report=$(printf '%s\n' $files | xargs -P "$(nproc)" -n 64 clang-format --dry-run -Werror 2>&1 >/dev/null) ||
    status=$?
bad=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' |
    sort -u)
if [ "$status" -ne 0 ] && [ -z "$bad" ]; then
    printf '%s\n' "$report" >&2
    echo "clang-format failed" >&2
    exit 1
fi
if [ -n "$bad" ]; then
    echo "These files are not laid out as .clang-format says (tools/check_format.sh --fix mends them):" >&2
    printf '  %s\n' $bad >&2
    exit 1
fi
