#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The drawings of the Windows build against those of the native one, for every case of a case table (the words of
# one run a line, as in calc_cases.txt; @FILE@ names the file that each side writes):
#
#   compare_outputs.sh dxf NATIVE_CALC WINDOWS_CALC CASES       the DXF and SVG files, byte for byte (compare_calc.sh)
#   compare_outputs.sh pdf NATIVE_TEMPLATE WINDOWS_TEMPLATE CASES
#       the PDF files: the same pages, page boxes, drawings and words (compare_pdf.py); their dates, identifiers and
#       embedded fonts differ by nature
#
# A program that is not built yet is given as "-". Exits with 77 (skipped) while a program that the comparison needs
# does not exist yet, or the calculator has no DXF output yet.
set -uo pipefail
kind=$1 native=$2 windows=$3 cases=$4
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run
# shellcheck source=SCRIPTDIR/cases.sh
. "$here/cases.sh"

if [ "$native" = - ] || [ "$windows" = - ]; then
    echo "skipped: the native or the Windows program is not built"
    exit 77
fi
if [ "$kind" = dxf ]; then
    if ! "$native" --help | grep -q -- --dxf; then
        echo "skipped: the calculator writes no DXF yet"
        exit 77
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$kind" = dxf ]; then
    # Every case of the table writes a drawing natively, so that the byte comparison compares drawings.
    while IFS= read -r line; do
        read_case "$line" || continue
        rm -f "$work/native.drawing"
        LC_ALL=$locale LANG=$locale "$native" "${words[@]//@FILE@/$work/native.drawing}" >/dev/null 2>&1
        [ -s "$work/native.drawing" ] || { echo "the native calculator wrote no drawing for: $line"; exit 1; }
    done <"$cases"
    exec "$here/compare_calc.sh" "$native" "$windows" "$cases"
fi
failed=0 passed=0
while IFS= read -r line; do
    read_case "$line" || continue
    rm -f "$work"/*.pdf
    LC_ALL=$locale LANG=$locale "$native" "${words[@]//@FILE@/$work/native.pdf}" >"$work/native.log" 2>&1
    native_status=$?
    LC_ALL=$locale LANG=$locale "$wine_run" "$windows" "${words[@]//@FILE@/$work/windows.pdf}" \
        >"$work/windows.log" 2>&1 </dev/null
    windows_status=$?
    if [ $native_status -ne 0 ] || [ $windows_status -ne 0 ] || [ ! -s "$work/native.pdf" ] ||
        [ ! -s "$work/windows.pdf" ]; then
        echo "FAILED: $line (status $native_status native, $windows_status Windows)"
        head -n 5 "$work/native.log" "$work/windows.log"
        failed=$((failed + 1))
    elif result=$(python3 "$here/compare_pdf.py" "$work/native.pdf" "$work/windows.pdf"); then
        echo "same: $line: $result"
        passed=$((passed + 1))
    else
        echo "DIFFERS: $line"
        echo "$result" | head -n 12
        head -n 5 "$work/windows.log"
        failed=$((failed + 1))
    fi
done <"$cases"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
