#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times "segmentor-calc --batch" over 10^5 rows as a whole process (start, reading, every calculation, writing) and
# sets its rate against the core benchmark's rate of the whole calculation command (BM_CalculationCommand of
# segmentor-bench): the goal is at least half of it.
#
#   bench/batch.sh [BUILD_FOLDER]     default: build/release, with segmentor-calc and segmentor-bench built there
#
# ROWS=n changes the number of rows, RUNS=n the number of timed runs (the best one counts).
set -euo pipefail

build=${1:-build/release}
calc=$build/src/cli/segmentor-calc
bench=$build/bench/segmentor-bench
rows=${ROWS:-100000}
runs=${RUNS:-5}
for program in "$calc" "$bench"; do
    [ -x "$program" ] || { echo "$program is not built (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# Rows from the pick lists of the input boxes, each row another combination, with a decimal wall thickness now and
# then, as a planner's sheet would hold them.
awk -v rows="$rows" 'BEGIN {
    print "diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm"
    nd = split("100 200 300 400 500 600 700 800 900 1000 2000", d, " ")
    nt = split("1 2 3 4 5 6 7 8 9 10 12 16 20 2.5 3.5", t, " ")
    nr = split("100 200 300 400 500 600 1000 2000 3000", r, " ")
    na = split("5 15 30 45 60 75 90 105 120 135 150 165 180", a, " ")
    nn = split("1 2 3 4 5 6 7 8 9 10 12 14 16 18 20 30 40 50 100", n, " ")
    nk = split("1 3 5 10", k, " ")
    for (i = 0; i < rows; i++)
        printf "%s;%s;%s;%s;%s;%s\n", d[i % nd + 1], t[i % nt + 1], r[i % nr + 1], a[i % na + 1], n[i % nn + 1],
            k[i % nk + 1]
}' >"$folder/rows.csv"

best=""
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$calc" --separator=. --batch "$folder/rows.csv" >"$folder/out.csv"
    end=$(date +%s%N)
    elapsed=$((end - start))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
written=$(($(wc -l <"$folder/out.csv") - 1))
[ "$written" -eq "$rows" ] || { echo "expected $rows result rows, got $written" >&2; exit 1; }

"$bench" --benchmark_filter='^BM_CalculationCommand$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_out="$folder/core.json" --benchmark_out_format=json >/dev/null 2>&1
core_ns=$(python3 -c '
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
print(min(r["real_time"] * scale[r["time_unit"]] for r in runs if r.get("aggregate_name") in ("mean", "median", None)))
' "$folder/core.json")

awk -v rows="$rows" -v ns="$best" -v core="$core_ns" 'BEGIN {
    batch = rows / (ns / 1e9)
    calc = 1e9 / core
    printf "segmentor-calc --batch, %d rows: %.3f s for the whole process, %.0f rows/s (best of the runs)\n", rows, ns / 1e9, batch
    printf "core, the whole calculation command (BM_CalculationCommand): %.0f ns, %.0f calculations/s\n", core, calc
    printf "batch rate / core rate = %.2f (goal: at least 0.5)\n", batch / calc
}'
