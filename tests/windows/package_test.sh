#!/usr/bin/env bash
# The Windows packages as a Russian user meets them, in a Wine prefix of their own on a virtual display: the
# zip unpacked into a new folder starts its program, which calculates a new section (Ctrl+N, Enter) and saves its report
# into its own folder (six Tabs to the save button, Space, Enter in the save dialog) with the bytes of the native
# calculator's report; the installer run silently puts the program into Program Files with a Start-menu entry, the
# program starts from that entry, and the uninstaller removes it all again.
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

# Waits until a top-level window with exactly this title is shown, or fails after 30 s.
wait_for_window() {
    local title=$1
    for _ in $(seq 1 60); do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            echo "shown: $title"
            return 0
        fi
        sleep 0.5
    done
    echo "no window \"$title\" within 30 s" >&2
    return 1
}

# Waits until a path exists (or, with "gone", no longer exists), or fails after 30 s.
wait_for_path() {
    local state=$1 path=$2
    for _ in $(seq 1 60); do
        if { [ "$state" = there ] && [ -e "$path" ]; } || { [ "$state" = gone ] && [ ! -e "$path" ]; }; then
            return 0
        fi
        sleep 0.5
    done
    echo "$path is not $state after 30 s" >&2
    return 1
}

# The zip: one folder that runs where it is unpacked, with nothing else installed.
mkdir -p "$drive_c/unpacked"
(cd "$drive_c/unpacked" && unzip -q "$zip")
folder=$(ls -d "$drive_c"/unpacked/segmentor-*-win64)
# Only an installed copy carries the marker that makes it propose the documents folder instead of its own.
[ ! -e "$folder/segmentor.installed" ] || { echo "the zip holds the installed copy's marker" >&2; exit 1; }
(cd "$folder" && wine segmentor.exe) &
wait_for_window "Сегментор"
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
wait_for_path there "$report"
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
wait_for_path there "$installed/segmentor.exe"
wait_for_path there "$installed/Uninstall.exe"
wait_for_path there "$installed/segmentor.installed"
entry=$(find "$drive_c" -path "*Start Menu/Programs/Сегментор/Сегментор.lnk" | head -n1)
[ -n "$entry" ] || { echo "no Start-menu entry" >&2; exit 1; }
echo "Start-menu entry: ${entry#"$drive_c"/}"
wine start /unix "$entry" &
wait_for_window "Сегментор"
wineserver -k
wineserver -w

# The uninstaller removes the program, its folder and its Start-menu entry.
wine "$installed/Uninstall.exe" /S
wait_for_path gone "$installed/segmentor.exe"
wait_for_path gone "$entry"
wait_for_path gone "$installed"
echo "installed, started from the Start menu and uninstalled"
