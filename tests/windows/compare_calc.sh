#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every case of a case table through the native command-line calculator and through the Windows one under
# Wine, and fails unless both give the same standard output, standard error and exit status, byte for byte.
#
#   compare_calc.sh NATIVE WINDOWS_EXE CASES
set -uo pipefail
native=$1 windows=$2 cases=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run
# shellcheck source=SCRIPTDIR/cases.sh
. "$here/cases.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0 passed=0
while IFS= read -r line; do
    read_case "$line" || continue
    # A case that writes a file names it @FILE@: each side writes its own, and the two must be the same too.
    rm -f "$work"/*.file
    LC_ALL=$locale LANG=$locale "$native" "${words[@]//@FILE@/$work/native.file}" >"$work/native.out" \
        2>"$work/native.err"
    native_status=$?
    LC_ALL=$locale LANG=$locale "$wine_run" "$windows" "${words[@]//@FILE@/$work/windows.file}" \
        >"$work/windows.out" 2>"$work/windows.err" </dev/null
    windows_status=$?
    sed -i "s|$work/windows.file|$work/native.file|g" "$work/windows.err"
    same_file=1
    if [ -e "$work/native.file" ] || [ -e "$work/windows.file" ]; then
        cmp -s "$work/native.file" "$work/windows.file" || same_file=0
    fi
    if cmp -s "$work/native.out" "$work/windows.out" && cmp -s "$work/native.err" "$work/windows.err" &&
        [ $native_status -eq $windows_status ] && [ $same_file -eq 1 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "DIFFERS: $line (status $native_status native, $windows_status Windows)"
        diff <(od -c "$work/native.out") <(od -c "$work/windows.out") | head -n 8
        diff <(od -c "$work/native.err") <(od -c "$work/windows.err") | head -n 8
    fi
done <"$cases"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
