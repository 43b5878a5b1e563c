#!/usr/bin/env bash
# Fails when a notice or host message is written as a bare number where a name belongs: a
# numeric case in the body of a HandleNotice, or a 0x4xx number (with or without a u suffix)
# anywhere in app/ or graph/ outside comments. The names live in graph/core/notice_codes.h and
# graph/core/host_messages.h, the only files allowed to spell the numbers. Prints the offending
# lines.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files 'app/*.cpp' 'app/*.h' 'graph/*.cpp' 'graph/*.h')
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
bodies=$(awk '
    FNR == 1 { depth = 0; inside = 0 }
    !inside && /HandleNotice[A-Za-z]*\(const DisplayNotice&[^;]*\{/ { inside = 1; depth = 0 }
    inside {
        line = $0
        sub(/\/\/.*/, "", line)
        if (line ~ /0x4[0-9A-Fa-f][0-9A-Fa-f]([^0-9A-Fa-f]|$)/ || line ~ /case[ \t]+[0-9]+[ \t]*:/)
            printf "%s:%d: %s\n", FILENAME, FNR, $0
        n = gsub(/\{/, "{", line); depth += n
        n = gsub(/\}/, "}", line); depth -= n
        if (depth <= 0 && line ~ /\}/) inside = 0
    }' $files)
names='^graph/core/(notice_codes|host_messages)\.h$'
others=$(printf '%s\n' $files | grep -vE "$names" || true)
# Line comments and whole block-comment lines are left out; a number inside them is prose.
# shellcheck disable=SC2086
sends=$([ -z "$others" ] || awk '
    {
        line = $0
        sub(/\/\/.*/, "", line)
        if (line ~ /^[ \t]*(\/\*|\*)/) next
        if (line ~ /(^|[^0-9A-Za-z_])0x4[0-9A-Fa-f][0-9A-Fa-f][uU]?([^0-9A-Za-z_]|$)/)
            printf "%s:%d: %s\n", FILENAME, FNR, $0
    }' $others)
if [ -n "$bodies$sends" ]; then
    echo "Bare notice or message numbers (use the names in graph/core/notice_codes.h and host_messages.h):" >&2
    [ -n "$bodies" ] && printf '%s\n' "$bodies" >&2
    [ -n "$sends" ] && printf '%s\n' "$sends" >&2
    exit 1
fi
