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
bad=$(printf '%s\n' $files | xargs -P "$(nproc)" -n 16 sh -c \
    'for f in "$@"; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _)
if [ -n "$bad" ]; then
    echo "These files are not laid out as .clang-format says (tools/check_format.sh --fix mends them):" >&2
    printf '  %s\n' $bad >&2
    exit 1
fi
