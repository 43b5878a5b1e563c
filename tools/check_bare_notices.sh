#!/usr/bin/env bash
# Fails when a notice or host message is written as a bare number where a name belongs: a
# numeric case in the body of a HandleNotice or of a switch on a code, a 0x4xx number (with or
# without a u suffix), a code compared with or set to a number, or a notice built or sent with a
# number for its code, anywhere in app/ or graph/ outside comments. The names live in
# graph/core/notice_codes.h and graph/core/host_messages.h, the only files allowed to spell the
# numbers. Prints the offending lines.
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
# A code compared with or set to a number, a numeric case of a switch on a code, and a notice
# built or sent with a number for its code. A code is a variable or member named code, ...Code or
# command; 0 and -1 are no codes, and "< 0" and ">= 0" ask whether there is one. String literals
# are blanked first.
# shellcheck disable=SC2086
codes=$([ -z "$others" ] || printf '%s\n' $others | xargs grep -Hn '' |
    perl -ne 'my ($where, $text) = /^([^:]*:\d+:)(.*)$/s or next;
        my ($file) = $where =~ /^([^:]*)/;
        ($last, $switch, $depth) = ($file, 0, 0) if $file ne ($last // "");
        (my $code = $text) =~ s/"(?:[^"\\]|\\.)*"/""/g;
        $code =~ s{//.*}{};
        next if $code =~ m{^\s*(?:/\*|\*)};
        my $name = qr/(?<![\w.])(?:[A-Za-z_]\w*(?:\.|->))*(?:code|[a-z]\w*Code|command)\b(?!\s*\()/;
        my $op = qr/(?:==|!=|<=|>=|<(?!<)|(?<!-)>(?!>))/;
        my $number = qr/(?<![\w.])-?(?:0[xX][0-9A-Fa-f]+|\d+)[uU]?(?![\w.])/;
        my $allowed = sub { my ($o, $n) = @_; $n eq "-1" || ($n eq "0" && $o =~ /^(?:==|!=|<|>=)$/) };
        my $bad = 0;
        while ($code =~ /$name\s*($op)\s*($number)/g) { $bad = 1 unless $allowed->($1, $2) }
        while ($code =~ /($number)\s*($op)\s*$name/g) {
            (my $o = $2) =~ tr/<>/></;
            $bad = 1 unless $allowed->($o, $1);
        }
        while ($code =~ /$name\s*=(?!=)\s*($number)/g) { $bad = 1 unless $1 eq "0" || $1 eq "-1" }
        $bad = 1 if $code =~ /\bDisplayNotice\s*\w*\s*\{\s*[^,{}]+,\s*$number/;
        $bad = 1 if $code =~ /\b(?:SendFrameNotice|FrameNotice|NoticeOf|Notice|Tell)\(\s*[^,()]+,\s*$number/;
        $bad = 1 if $code =~ /\bSend\(\s*[^,()]+,\s*[^,()]+,\s*$number/;
        $bad = 1 if $code =~ /\b(?:Broadcast|ExtractTable|WriteGraphCsv|WriteChannelCsvs|RunBatchExport)\(\s*$number/;
        # The cases of a switch on a code, to the brace that closes it.
        $switch = 1, $depth = 0 if !$switch && $code =~ /\bswitch\s*\(\s*$name\s*\)/;
        if ($switch) {
            $bad = 1 if $code =~ /\bcase\s+$number\s*:/;
            $depth += () = $code =~ /\{/g;
            $depth -= () = $code =~ /\}/g;
            $switch = 0 if $depth <= 0 && $code =~ /\}/;
        }
        print "$where$text" if $bad;')
if [ -n "$bodies$sends$codes" ]; then
    echo "Bare notice or message numbers (use the names in graph/core/notice_codes.h and host_messages.h):" >&2
    [ -n "$bodies" ] && printf '%s\n' "$bodies" >&2
    [ -n "$sends" ] && printf '%s\n' "$sends" >&2
    [ -n "$codes" ] && printf '%s' "$codes" >&2
    exit 1
fi
