#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages as a Russian user meets them, in a Wine prefix of their own on a virtual display: the
# zip unpacked into a new folder starts its program, which calculates a new section (Ctrl+N, Enter) and saves its report
# into its own folder (six Tabs to the save button, Space, Enter in the save dialog) with the bytes of the native
# calculator's report; the installer run silently puts the program into Program Files with a Start-menu entry and an
# entry of the uninstaller, the program starts from that entry, and the uninstaller removes it all again. Both carry
# Qt's Russian translation and its print support. The zip's template program, when there is one, writes a PDF with
# its texts.
# While the program runs, the installer and the uninstaller leave its files alone: run silently, each gives up; the
# uninstaller run by hand asks to close the program, gives up on Cancel and goes on after Retry once it is closed.
# Every program, the installer and the uninstaller carry the version information and the icon of the build
# (SEGMENTOR_TITLE, SEGMENTOR_MAKER, SEGMENTOR_COPYRIGHT, SEGMENTOR_VERSION, SEGMENTOR_VERSION_TEXT and
# SEGMENTOR_WINDOWS_VERSION in the environment give it), and the installation's entry in the registry has what
# "Programs and Features" shows.
#
#   package_test.sh ZIP INSTALLER NATIVE_CALC
set -euo pipefail
zip=$1 installer=$2 native_calc=$3
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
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
gone_window() { ! xdotool getwindowname "$1"; }
# Gives the window the keyboard (the virtual display has no window manager to activate it) and presses the key.
press() {
    xdotool windowfocus "$1"
    sleep 0.5
    xdotool key "$2"
}
# A window that `search` finds and that is not the window $1.
other_window() {
    local window
    window=$("$2" | grep -vx "$1" | head -n1)
    [ -n "$window" ]
}
fail() {
    echo "$*" >&2
    exit 1
}

# The version information of a program (tests/windows/version_info.py reads its version resource): the build's
# version, name, makers and copyright, and a description of its own.
check_version() {
    local file=$1 info line
    info=$(wrestool -x --raw --type=16 "$file" | python3 "$here/version_info.py")
    for line in "FILEVERSION=$SEGMENTOR_WINDOWS_VERSION" "FileVersion=$SEGMENTOR_VERSION_TEXT" \
        "ProductName=$SEGMENTOR_TITLE" "CompanyName=$SEGMENTOR_MAKER" "LegalCopyright=$SEGMENTOR_COPYRIGHT"; do
        grep -qxF "$line" <<<"$info" || fail "${file##*/} has no version text \"$line\" but:"$'\n'"$info"
    done
    grep -q '^FileDescription=.' <<<"$info" || fail "${file##*/} has no description:"$'\n'"$info"
}
# The icon of a program, at the four sizes of res/segmentor.ico.
check_icon() {
    local file=$1 sizes
    wrestool -x --type=14 "$file" >"$work/icon.ico"
    sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "16 32 48 256 " ] || fail "${file##*/} has icons of the sizes $sizes"
}

# The zip: one folder that runs where it is unpacked, with nothing else installed.
mkdir -p "$drive_c/unpacked"
(cd "$drive_c/unpacked" && unzip -q "$zip")
folder=$(ls -d "$drive_c"/unpacked/segmentor-*-win64)
for program in "$folder"/*.exe "$installer"; do
    check_version "$program"
done
check_icon "$folder/segmentor.exe"
check_icon "$installer"
echo "the programs and the installer carry the version information and the icon"
# Only an installed copy carries the marker that makes it propose the documents folder instead of its own.
[ ! -e "$folder/segmentor.installed" ] || { echo "the zip holds the installed copy's marker" >&2; exit 1; }
# Qt's own dialogs and buttons speak the user's language from the translation beside the program.
[ -s "$folder/translations/qtbase_ru.qm" ] || { echo "the zip holds no Russian translation of Qt" >&2; exit 1; }
# Printing needs Qt's print support, which holds the support of Windows printers itself (no plugin folder for it).
grep -qa QWindowsPrinterSupportPlugin "$folder/Qt6PrintSupport.dll" ||
    fail "the zip holds no Qt6PrintSupport.dll with the Windows printers' support"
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
wait_until "$installed/Qt6PrintSupport.dll there" there "$installed/Qt6PrintSupport.dll"
menu=$(find "$drive_c" -path "*Start Menu/Programs/$SEGMENTOR_TITLE" -type d | head -n1)
[ -n "$menu" ] || fail "no Start-menu folder"
entries=$(ls "$menu" | sort | tr '\n' '|')
[ "$entries" = "$SEGMENTOR_TITLE.lnk|Удалить $SEGMENTOR_TITLE.lnk|" ] || fail "the Start-menu folder holds: $entries"
entry="$menu/$SEGMENTOR_TITLE.lnk"
echo "Start-menu entries: ${entries%|}"
check_version "$installed/Uninstall.exe"
check_icon "$installed/Uninstall.exe"

# The entry of "Programs and Features", as a .reg file (UTF-16) that keeps every character and type.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\segmentor'
wine reg export "$key" "$work/uninstall.reg" /y >/dev/null
iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | tr -d '\r' >"$work/uninstall.txt"
for line in "\"DisplayName\"=\"$SEGMENTOR_TITLE\"" "\"DisplayVersion\"=\"$SEGMENTOR_VERSION\"" \
    "\"Publisher\"=\"$SEGMENTOR_MAKER\"" '"NoModify"=dword:00000001' '"NoRepair"=dword:00000001' \
    '"DisplayIcon"="C:\\Program Files\\Segmentor\\segmentor.exe"' \
    '"UninstallString"="\"C:\\Program Files\\Segmentor\\Uninstall.exe\""'; do
    grep -qxF "$line" "$work/uninstall.txt" || fail "the uninstall entry lacks $line:"$'\n'"$(<"$work/uninstall.txt")"
done
echo "the uninstall entry names the program, its version and makers, with NoModify and NoRepair as numbers"

wine start /unix "$entry" &
wait_until "the window Сегментор" window_shown "Сегментор"

# While the program runs, the installer and the uninstaller, run silently, give up with the error level of a script's
# abort and leave every file. The uninstaller runs in place (_?=, which must stand unquoted at the end of its command
# line: a batch file gives it so), else it would go on in a copy of itself after this command has returned.
files=$(cd "$installed" && find . | sort)
status=0
wine "$installer" /S || status=$?
[ $status -eq 2 ] || fail "the installer ran over the running program (error level $status)"
windows_installed='C:\Program Files\Segmentor'
printf '@"%s\\Uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$windows_installed" "$windows_installed" \
    >"$drive_c/uninstall.bat"
status=0
wine cmd /c 'C:\uninstall.bat' || status=$?
[ $status -eq 2 ] || fail "the uninstaller ran while the program ran (error level $status)"
[ "$(cd "$installed" && find . | sort)" = "$files" ] || fail "files changed while the program ran"
wine reg query "$key" >/dev/null || fail "the uninstall entry went while the program ran"
echo "run silently while the program runs, the installer and the uninstaller gave up and left every file"

# Run by hand, the uninstaller asks to close the program: Cancel ends it, with every file left.
uninstall_question() { xdotool search --onlyvisible --name "^Удаление программы «$SEGMENTOR_TITLE»"; }
wine "$installed/Uninstall.exe" &
wait_until "the uninstaller's question" uninstall_question
question=$(uninstall_question | head -n1)
press "$question" Escape
wait_until "the uninstaller gone" gone_window "$question"
[ "$(cd "$installed" && find . | sort)" = "$files" ] || fail "files changed after Cancel"

# Retry after the program was closed goes on to the uninstaller's page, and the uninstaller removes it all.
wine "$installed/Uninstall.exe" &
wait_until "the uninstaller's question" uninstall_question
question=$(uninstall_question | head -n1)
program=$(xdotool search --onlyvisible --name "^$SEGMENTOR_TITLE\$" | head -n1)
# taskkill without /f asks the program's windows to close, as their close buttons do.
wine taskkill /im segmentor.exe >/dev/null
wait_until "the program closed" gone_window "$program"
press "$question" Return
wait_until "the uninstaller's page" other_window "$question" uninstall_question
press "$(uninstall_question | head -n1)" Return
wait_until "$installed gone" gone "$installed"
wait_until "$entry gone" gone "$entry"
press "$(uninstall_question | head -n1)" Return
echo "run by hand, the uninstaller asked to close the program, stopped on Cancel and removed it all after Retry"
wineserver -w

# A copy installed before, here in a folder of its own that the registry's entry names, is removed by its own
# uninstaller before the new one goes in; then the silent uninstaller removes that too.
wine "$installer" /S
cp -r "$installed" "$drive_c/Segmentor-old"
wine reg add "$key" /v UninstallString /d '"C:\Segmentor-old\Uninstall.exe"' /f >/dev/null
wine "$installer" /S
gone "$drive_c/Segmentor-old" || fail "the copy installed before stayed: $(ls "$drive_c/Segmentor-old")"
there "$installed/segmentor.exe" || fail "the second installation put no program into $installed"
wine "$installed/Uninstall.exe" /S
wait_until "$installed/segmentor.exe gone" gone "$installed/segmentor.exe"
wait_until "$entry gone" gone "$entry"
wait_until "$installed gone" gone "$installed"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry stayed"
echo "installed over a copy installed before, which went, and uninstalled silently"
