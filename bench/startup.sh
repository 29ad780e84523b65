#!/usr/bin/env bash
# Start-up time of the program to its first shown main window, against a bare Qt Widgets program that shows one
# empty main window, on the offscreen platform. The two run alternately, so that both see the same machine load.
# Each run is timed from its start to the end of its process, twice over: with the normal end (windows and Qt torn
# down) and with the process ended right after the first paint. Prints the medians and the ratios.
# Usage: bench/startup.sh [RUNS] (default 30); builds the two programs in build/release first.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-30}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/startup.sh [RUNS]" >&2; exit 2; }
warmup=3

cmake --preset release >/dev/null
cmake --build --preset release --target segmentor-startup minimal-startup >/dev/null
segmentor=build/release/bench/segmentor-startup
minimal=build/release/bench/minimal-startup

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/segmentor-startup.XXXXXX")
export XDG_RUNTIME_DIR
times=$XDG_RUNTIME_DIR/times
mkdir "$times"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Runs a program once, ended the way the first argument says (normal or immediate), and appends its wall time in
# microseconds to the file named by the third argument.
run() {
    local start end
    start=$EPOCHREALTIME
    SEGMENTOR_STARTUP_EXIT=$1 "$2" >/dev/null 2>&1 || { echo "$2 failed" >&2; exit 1; }
    end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./})) >>"$3"
}

median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for ((i = 0; i < warmup + runs; ++i)); do
    for mode in normal immediate; do
        run $mode "$segmentor" "$times/segmentor.$mode"
        run $mode "$minimal" "$times/minimal.$mode"
    done
    # The first rounds only warm the caches.
    if ((i + 1 == warmup)); then rm -f "$times"/*; fi
done

s_normal=$(median "$times/segmentor.normal")
m_normal=$(median "$times/minimal.normal")
s_immediate=$(median "$times/segmentor.immediate")
m_immediate=$(median "$times/minimal.immediate")
awk -v n="$runs" -v sn="$s_normal" -v mn="$m_normal" -v si="$s_immediate" -v mi="$m_immediate" 'BEGIN {
    printf "medians of %d runs each     whole run   ended at the first paint\n", n
    printf "segmentor-startup        %8.1f ms   %8.1f ms\n", sn / 1000, si / 1000
    printf "minimal-startup          %8.1f ms   %8.1f ms\n", mn / 1000, mi / 1000
    printf "segmentor/minimal        %8.2f      %8.2f      (goal: at most 1.3)\n", sn / mn, si / mi
}'
