#!/usr/bin/env bash
# The Windows packages as a Russian user meets them, in a Wine prefix of their own on a virtual display: the
# zip unpacked into a new folder starts its program, which calculates a new section (Ctrl+N, Enter) and saves its report
# into its own folder (six Tabs to the save button, Space, Enter in the save dialog) with the bytes of the native
# calculator's report; the installer run silently puts the program into Program Files with a Start-menu entry, the
# program starts from that entry, and the uninstaller removes it all again. Both carry Qt's Russian translation. The
# zip's template program, when there is one, writes a PDF with its texts.
#
#   package_test.sh ZIP INSTALLER NATIVE_CALC
set -euo pipefail
zip=$1 installer=$2 native_calc=$3
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
cleanup() {
    "$scripts/wine-run" --remove-prefix "$work/prefixes"
    rm -rf "$work"
}
trap cleanup EXIT

# New Wine prefixes with a virtual display of their own (see scripts/wine-run); the Russian one is used.
"$scripts/wine-run" --new-prefix "$work/prefixes"
export WINEPREFIX=$work/prefixes/$LC_ALL WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
DISPLAY=$(cat "$work/prefixes/display")
export DISPLAY
drive_c=$WINEPREFIX/drive_c

# Waits until the command succeeds, or fails after 30 s saying what did not come.
wait_until() {
    local what=$1
    shift
    for _ in $(seq 1 60); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    echo "not within 30 s: $what" >&2
    return 1
}
window_shown() { xdotool search --onlyvisible --name "^$1\$"; }
there() { [ -e "$1" ]; }
gone() { [ ! -e "$1" ]; }

# The zip: one folder that runs where it is unpacked, with nothing else installed.
mkdir -p "$drive_c/unpacked"
(cd "$drive_c/unpacked" && unzip -q "$zip")
folder=$(ls -d "$drive_c"/unpacked/segmentor-*-win64)
# Only an installed copy carries the marker that makes it propose the documents folder instead of its own.
[ ! -e "$folder/segmentor.installed" ] || { echo "the zip holds the installed copy's marker" >&2; exit 1; }
# Qt's own dialogs and buttons speak the user's language from the translation beside the program.
[ -s "$folder/translations/qtbase_ru.qm" ] || { echo "the zip holds no Russian translation of Qt" >&2; exit 1; }
# The template program of the zip writes its PDF with what the zip holds (its Qt platform among it).
if [ -e "$folder/segmentor-template.exe" ]; then
    (cd "$folder" && wine segmentor-template.exe 219 6,5 600 90 3 2,5 --pdf template.pdf)
    pages=$(pdfinfo "$folder/template.pdf" | sed -n 's/^Pages: *//p')
    [ "${pages:-0}" -gt 0 ] || { echo "the zip's template program wrote no PDF pages" >&2; exit 1; }
    # Its texts need a font that its platform found.
    fonts=$(pdffonts "$folder/template.pdf" | tail -n +3 | wc -l)
    [ "$fonts" -gt 0 ] || { echo "the zip's template program wrote a PDF without text" >&2; exit 1; }
    echo "the unpacked template program wrote a PDF of $pages pages with $fonts fonts"
    rm "$folder/template.pdf"
fi
(cd "$folder" && wine segmentor.exe) &
wait_until "the window Сегментор" window_shown "Сегментор"
sleep 1
xdotool key ctrl+n
sleep 1.5
xdotool key Return
sleep 1
for _ in 1 2 3 4 5 6; do xdotool key Tab; done
xdotool key space
report="$folder/Сегментор - [Участок 1].txt"
sleep 2
xdotool key Return
wait_until "$report there" there "$report"
sleep 1
"$native_calc" --separator=, --encoding=cp1251 "--title=Сегментор - [Участок 1]" -- 100 1 1000 90 1 3 \
    >"$work/native.txt"
cmp "$work/native.txt" "$report"
echo "the unpacked program saved the native calculator's report into its own folder"
wineserver -k
wineserver -w

# The installer, silently.
wine "$installer" /S
installed="$drive_c/Program Files/Segmentor"
wait_until "$installed/segmentor.exe there" there "$installed/segmentor.exe"
wait_until "$installed/Uninstall.exe there" there "$installed/Uninstall.exe"
wait_until "$installed/segmentor.installed there" there "$installed/segmentor.installed"
wait_until "$installed/translations/qtbase_ru.qm there" there "$installed/translations/qtbase_ru.qm"
entry=$(find "$drive_c" -path "*Start Menu/Programs/Сегментор/Сегментор.lnk" | head -n1)
[ -n "$entry" ] || { echo "no Start-menu entry" >&2; exit 1; }
echo "Start-menu entry: ${entry#"$drive_c"/}"
wine start /unix "$entry" &
wait_until "the window Сегментор" window_shown "Сегментор"
wineserver -k
wineserver -w

# The uninstaller removes the program, its folder and its Start-menu entry.
wine "$installed/Uninstall.exe" /S
wait_until "$installed/segmentor.exe gone" gone "$installed/segmentor.exe"
wait_until "$entry gone" gone "$entry"
wait_until "$installed gone" gone "$installed"
echo "installed, started from the Start menu and uninstalled"
