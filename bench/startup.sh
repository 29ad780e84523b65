#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time of the program to its first shown main window, on the offscreen platform, against two bare Qt
# Widgets programs that show one main window: an empty one, which never starts the font system, and the fair
# yardstick, one with a menu bar, a tool bar of one button and a status bar with a text. The programs run
# alternately, so that all see the same machine load. Each run is timed from its start to the end of its process,
# twice over: with the normal end (windows and Qt torn down) and with the process ended right after the first paint.
# Prints the medians and the ratios.
# With --instructions, each program instead runs once under callgrind, ended at the first paint, and the counts of
# instructions it executed are compared.
# With --against DIR, the program as built in another release build folder DIR (of an earlier commit, say) runs in
# the same alternation, and the ratios of both against the yardstick and of this one against it are printed.
# Usage: bench/startup.sh [--instructions] [--against DIR] [RUNS] (default 30); builds the programs first, in
# build/release or in the release build folder that SEGMENTOR_BUILD_DIR names.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: bench/startup.sh [--instructions] [--against DIR] [RUNS]" >&2
    exit 2
}

instructions=false
against=
while (($#)); do
    case $1 in
    --instructions) instructions=true ;;
    --against)
        (($# > 1)) || usage
        against=$2
        shift
        ;;
    *) break ;;
    esac
    shift
done
runs=${1:-30}
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
warmup=3

build=${SEGMENTOR_BUILD_DIR:-build/release}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target segmentor-startup minimal-startup >/dev/null
segmentor=("$build/bench/segmentor-startup")
empty=("$build/bench/minimal-startup")
bars=("$build/bench/minimal-startup" --bars)
if [[ -n $against ]]; then
    cmake --build "$against" --target segmentor-startup >/dev/null
    earlier=("$against/bench/segmentor-startup")
fi

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/segmentor-startup.XXXXXX")
export XDG_RUNTIME_DIR
times=$XDG_RUNTIME_DIR/times
mkdir "$times"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# The instructions that one run to the first paint executes, as callgrind counts them.
instructionCount() {
    local out=$XDG_RUNTIME_DIR/callgrind.out
    SEGMENTOR_STARTUP_EXIT=immediate valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 ||
        { echo "$1 failed under callgrind" >&2; exit 1; }
    awk '/^summary:/ { print $2 }' "$out"
}

if $instructions; then
    s=$(instructionCount "${segmentor[@]}")
    e=$(instructionCount "${empty[@]}")
    b=$(instructionCount "${bars[@]}")
    a=0
    [[ -n $against ]] && a=$(instructionCount "${earlier[@]}")
    awk -v s="$s" -v e="$e" -v b="$b" -v a="$a" 'BEGIN {
        printf "instructions to the first paint\n"
        printf "segmentor-startup            %8.1f M\n", s / 1e6
        if (a > 0) printf "segmentor-startup, against   %8.1f M\n", a / 1e6
        printf "minimal-startup              %8.1f M\n", e / 1e6
        printf "minimal-startup --bars       %8.1f M\n", b / 1e6
        printf "segmentor/minimal            %8.2f\n", s / e
        printf "segmentor/minimal --bars     %8.2f\n", s / b
        if (a > 0) {
            printf "against/minimal --bars       %8.2f\n", a / b
            printf "segmentor/against            %8.2f\n", s / a
        }
    }'
    exit 0
fi

# Runs a program once, ended the way the first argument says (normal or immediate), and appends its wall time in
# microseconds to the file named by the second argument; the program and its arguments follow.
run() {
    local mode=$1 file=$2 start end
    shift 2
    start=$EPOCHREALTIME
    SEGMENTOR_STARTUP_EXIT=$mode "$@" >/dev/null 2>&1 || { echo "$1 failed" >&2; exit 1; }
    end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./})) >>"$file"
}

median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for ((i = 0; i < warmup + runs; ++i)); do
    for mode in normal immediate; do
        run $mode "$times/segmentor.$mode" "${segmentor[@]}"
        run $mode "$times/empty.$mode" "${empty[@]}"
        run $mode "$times/bars.$mode" "${bars[@]}"
        [[ -z $against ]] || run $mode "$times/against.$mode" "${earlier[@]}"
    done
    # The first rounds only warm the caches.
    if ((i + 1 == warmup)); then rm -f "$times"/*; fi
done

an=0 ai=0
if [[ -n $against ]]; then
    an=$(median "$times/against.normal")
    ai=$(median "$times/against.immediate")
fi
awk -v n="$runs" \
    -v sn="$(median "$times/segmentor.normal")" -v si="$(median "$times/segmentor.immediate")" \
    -v en="$(median "$times/empty.normal")" -v ei="$(median "$times/empty.immediate")" \
    -v bn="$(median "$times/bars.normal")" -v bi="$(median "$times/bars.immediate")" \
    -v an="$an" -v ai="$ai" 'BEGIN {
    printf "medians of %d runs each         whole run   ended at the first paint\n", n
    printf "segmentor-startup            %8.1f ms   %8.1f ms\n", sn / 1000, si / 1000
    if (an > 0) printf "segmentor-startup, against   %8.1f ms   %8.1f ms\n", an / 1000, ai / 1000
    printf "minimal-startup              %8.1f ms   %8.1f ms\n", en / 1000, ei / 1000
    printf "minimal-startup --bars       %8.1f ms   %8.1f ms\n", bn / 1000, bi / 1000
    printf "segmentor/minimal            %8.2f      %8.2f\n", sn / en, si / ei
    printf "segmentor/minimal --bars     %8.2f      %8.2f      (goal: at most 1.05)\n", sn / bn, si / bi
    if (an > 0) {
        printf "against/minimal --bars       %8.2f      %8.2f\n", an / bn, ai / bi
        printf "segmentor/against            %8.2f      %8.2f\n", sn / an, si / ai
    }
}'
