#!/usr/bin/env bash
# Fails when a command id stands as a bare number in app/ or res/ instead of by its name in
# res/command_ids.h, and lists the lines. Command ids are the program's own (32768..35199) and the
# frame's (57600..57699); numbers inside string literals and other ranges are not ids.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files 'app/*.cpp' 'app/*.h' 'res/*.cpp' 'res/*.h' | grep -vx 'res/command_ids.h' || true)
[ -z "$files" ] && exit 0
# Blank out string literals first, then look for a whole 5-digit number in the command ranges.
hits=$(printf '%s\n' $files | xargs grep -Hn '' |
    perl -ne 'my ($where, $text) = /^([^:]*:\d+:)(.*)$/s or next;
        (my $code = $text) =~ s/"(?:[^"\\]|\\.)*"/""/g;
        print "$where$text" if $code =~ /(?<![\w.])(3276[89]|327[7-9]\d|32[89]\d\d|3[34]\d{3}|35[01]\d\d|576\d\d)(?![\w.])/;')
if [ -n "$hits" ]; then
    echo "Bare command ids (name them in res/command_ids.h and use the name):" >&2
    printf '%s' "$hits" >&2
    exit 1
fi
