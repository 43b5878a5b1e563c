#!/usr/bin/env bash
# Fails when graph/core names a graph family's kind: a view or analysis type of
# manager/view_types.h other than the multi view, or a family's fixed-layout record (a type whose
# size a header under graph/timeseries, graph/spectrum, graph/crosschannel or graph/tracking pins
# with static_assert(sizeof(...) == ...)). A family says what graph/core needs to know about its
# kinds in its descriptors (graph/core/graph_family.h). Only the files listed in `allowed` may
# name the kinds, each for the reason given beside it. Prints the offending lines.
set -euo pipefail
cd "$(dirname "$0")/.."

# file (extended regex) -> why it may name the families' kinds
allowed=(
    # The view set's default views, and the three tracking views an older views section lacks.
    '^graph/core/view_set\.cpp$'
    # The frame's and the multi view's own graphs (main T-Y, bar graph, T-Y and FFT-2D panes) and
    # the tracking views' default names.
    '^graph/core/graph_factory\.(h|cpp)$'
    # The long-paper dialog's modes and its scale setters, one per strip-printing kind.
    '^graph/core/long_print_dlg\.(h|cpp)$'
    # The spectrum record's settings pages and their set-up, whose controls and parameter lock
    # differ by the kind they serve.
    '^graph/core/fft_(settings_pages|settings_family|analysis_page)\.(h|cpp)$'
)

kinds=$(sed -nE 's/^inline constexpr int (k(View|Analysis)[A-Za-z0-9]+) = .*/\1/p' manager/view_types.h |
    grep -vx kViewMulti || true)
families=$(git ls-files 'graph/timeseries/*.h' 'graph/spectrum/*.h' 'graph/crosschannel/*.h' 'graph/tracking/*.h')
# shellcheck disable=SC2086
records=$([ -z "$families" ] || sed -nE 's/.*static_assert\(sizeof\(([A-Za-z_][A-Za-z0-9_]*)\) ==.*/\1/p' $families |
    sort -u)
names=$(printf '%s\n' $kinds $records | grep -v '^$' | paste -sd '|' -)
[ -z "$names" ] && exit 0

files=$(git ls-files 'graph/core/*.cpp' 'graph/core/*.h')
for pattern in "${allowed[@]}"; do
    files=$(printf '%s\n' $files | grep -vE "$pattern" || true)
done
[ -z "$files" ] && exit 0

# Line comments and whole block-comment lines are left out; a name inside them is prose.
# shellcheck disable=SC2086
found=$(awk -v names="$names" '
    BEGIN { pattern = "(^|[^A-Za-z0-9_])(" names ")([^A-Za-z0-9_]|$)" }
    {
        line = $0
        sub(/\/\/.*/, "", line)
        if (line ~ /^[ \t]*(\/\*|\*)/) next
        if (line ~ pattern) printf "%s:%d: %s\n", FILENAME, FNR, $0
    }' $files)
if [ -n "$found" ]; then
    echo "graph/core names a family's kind or record (let the family's descriptor say it):" >&2
    printf '%s\n' "$found" >&2
    exit 1
fi
