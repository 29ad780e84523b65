#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program's template exports (export_templates, the section window's PDF and drawing exports) against
# what the native template program and calculator write for the same inputs, both drawings on A4 with a 20 mm
# overlap: the PDF page by page (compare_pdf.py: the same pages, boxes, drawings and words), the DXF byte for byte
# but for the date of its title block. A Windows driver (.exe) runs under Wine.
#
#   compare_exports.sh NATIVE_TEMPLATE NATIVE_CALC DRIVER
#
# A program that is not built yet is given as "-": the test is then skipped (77).
set -uo pipefail
template=$1 calc=$2 driver=$3
here=$(cd "$(dirname "$0")" && pwd)
run=()
[[ $driver == *.exe ]] && run=("$here/../../scripts/wine-run")
if [ "$template" = - ] || [ "$calc" = - ]; then
    echo "skipped: the native template program or calculator is not built"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The date of a drawing's title block, DD.MM.YYYY, as one mark.
undated() { sed -E 's/\b[0-9]{2}\.[0-9]{2}\.[0-9]{4}\b/DD.MM.YYYY/g' "$1"; }

# locale, decimal separator, the six texts
cases=(
    "C.UTF-8 . 100 1 1000 90 1 3"
    "ru_RU.UTF-8 , 219 6,5 600 90 3 2,5"
)
failed=0
for case in "${cases[@]}"; do
    read -r locale separator texts <<<"$case"
    read -r -a texts <<<"$texts"
    rm -f "$work"/*.pdf "$work"/*.dxf
    export LC_ALL=$locale LANG=$locale
    "$template" --separator="$separator" --layout=both --pdf "$work/native.pdf" -- "${texts[@]}" &&
        "$calc" --separator="$separator" --layout=both --dxf "$work/native.dxf" -- "${texts[@]}" >/dev/null ||
        { echo "FAILED: the native programs on: $case"; failed=1; continue; }
    QT_QPA_PLATFORM=offscreen "${run[@]}" "$driver" "$work/desktop.pdf" "$work/desktop.dxf" "${texts[@]}" \
        </dev/null || { echo "FAILED: the desktop exports on: $case"; failed=1; continue; }
    if ! result=$(python3 "$here/compare_pdf.py" "$work/native.pdf" "$work/desktop.pdf"); then
        echo "DIFFERS: the PDF of: $case"
        echo "$result" | head -n 12
        failed=1
    elif ! cmp <(undated "$work/native.dxf") <(undated "$work/desktop.dxf"); then
        echo "DIFFERS: the DXF of: $case"
        failed=1
    else
        echo "same: $case: $result"
    fi
done
exit $failed
