#!/usr/bin/env bash
# Fails when a graph kind stands as a bare number in app/ or graph/ where its name belongs, and
# lists the lines. The names are the view and analysis types in manager/view_types.h, the
# tracking 3-D graph kinds in graph/core/graph_kinds.h and the tracking groups in
# graph/tracking/tracking_display_pages.h. A kind is a graphKind, viewType, paneType or
# analysisType (a variable or a member), GetViewType(), GetAnalysisType(), GetPaneType(...),
# GraphKindOf(...) or TrackGroupOf(...); flagged are a comparison of one with a number, a number
# assigned to one, a number in a list a kind is looked up in (OneOf(graphKind_, {...})), and a
# key of the command-enable table built from a number (100 + kind, or a column given as one);
# a descriptor's or entry's .kind counts as a kind.
# -1 (no kind) and the sign tests "< 0" and ">= 0" are no kind numbers.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files 'app/*.cpp' 'app/*.h' 'graph/*.cpp' 'graph/*.h')
[ -z "$files" ] && exit 0
# String literals and line comments are blanked first; whole block-comment lines are prose.
# shellcheck disable=SC2086
hits=$(printf '%s\n' $files | xargs grep -Hn '' |
    perl -ne 'my ($where, $text) = /^([^:]*:\d+:)(.*)$/s or next;
        (my $code = $text) =~ s/"(?:[^"\\]|\\.)*"/""/g;
        $code =~ s{//.*}{};
        next if $code =~ m{^\s*(?:/\*|\*)};
        my $kind = qr/(?:\b(?:graphKind_?|viewType|paneType|analysisType)\b(?!\s*\()
                      |(?:\.|->)kind\b(?!\s*\()
                      |\b(?:GetViewType|GetAnalysisType)\(\s*\)
                      |\b(?:GetPaneType|GraphKindOf|TrackGroupOf)\([^()]*\))/x;
        my $op = qr/(?:==|!=|<=|>=|<(?!<)|(?<!-)>(?!>))/;
        my $number = qr/(?<![\w.])-?\d+(?![\w.])/;
        # -1 is no kind; "< 0" and ">= 0" ask whether there is one.
        my $allowed = sub { my ($o, $n) = @_; $n == -1 || ($n == 0 && ($o eq "<" || $o eq ">=")) };
        my $bad = 0;
        while ($code =~ /$kind\s*(?:%\s*\d+\s*)?($op)\s*($number)/g) { $bad = 1 unless $allowed->($1, $2) }
        while ($code =~ /($number)\s*($op)\s*$kind/g) {
            (my $o = $2) =~ tr/<>/></;
            $bad = 1 unless $allowed->($o, $1);
        }
        while ($code =~ /$kind\s*(?:=(?!=)|\{)\s*($number)/g) { $bad = 1 unless $1 == 0 || $1 == -1 }
        while ($code =~ /\(\s*$kind\s*,\s*\{([^}]*)\}/g) { $bad = 1 if $1 =~ $number }
        # An enable key or column built from a number: a kind moved by a number (100 + kind), a
        # key set to one, or a column of the command-enable table given as one.
        $bad = 1 if $code =~ /$number\s*[-+]\s*$kind|$kind\s*[-+]\s*$number/;
        while ($code =~ /\benableKey\b\s*=(?!=)\s*([^;]*)/g) { $bad = 1 if $1 =~ /(?<![\w.-])(?!-1\b)-?\d/ }
        $bad = 1 if $code =~ /\b(?:ViewColumn|PaneColumn)\(\s*$number|\bEnableColumn\s*\{[^}]*$number/;
        # Inside a list of columns of the table (EnableColumn name[N] = {...}) or of kinds
        # (int kNameKinds[N] = {...}) a number is a bare column or kind; the size in brackets is
        # none.
        my ($file) = $where =~ /^([^:]*)/;
        $columns = 0 if $file ne ($last // "");
        $last = $file;
        (my $entries = $code) =~ s/\[[^\]]*\]//g;
        if (!$columns && $entries =~ /\b(?:EnableColumn\s+\w+|int\s+k\w*Kinds)\s*=\s*\{(.*)$/) { $columns = 1; $entries = $1 }
        if ($columns) {
            $bad = 1 if $entries =~ /(?<![\w.])-?\d+(?![\w.])/;
            $columns = 0 if $entries =~ /\}\s*;/;
        }
        print "$where$text" if $bad;')
if [ -n "$hits" ]; then
    echo "Bare graph kinds (use the names in manager/view_types.h, graph/core/graph_kinds.h and the family's header):" >&2
    printf '%s' "$hits" >&2
    exit 1
fi
