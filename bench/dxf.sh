#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The DXF of one elbow (the half-segment template and the sheet layout) written by the whole process
# segmentor-calc --dxf --layout=both against bench/dxf_ezdxf.py, which writes the same entities with python3-ezdxf; both run the
# same number of times in this one run, and the script prints the mean wall time of each and their ratio (goal: at
# least 50). It first checks with ezdxf that both files hold the same entities on the same layers.
# Usage: bench/dxf.sh [runs] [D t R A n k]; builds in build/release (SEGMENTOR_BUILD names another folder) first.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-50}
shift || true
elbow=("${@:-$(scripts/default-inputs)}")
read -r -a elbow <<<"${elbow[*]}"
build=${SEGMENTOR_BUILD:-build/release}
python=/usr/bin/python3

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target segmentor-calc >/dev/null
calc=$build/src/cli/segmentor-calc
writer() { "$calc" --separator=. --layout=both --dxf "${@: -1}" -- "${@:1:$#-1}"; }

# The files go to a memory file system where there is one: the atomic writer flushes its file to the disk, which
# ezdxf does not do, and a disk's flush times the disk (and whatever else writes to it) rather than the writer.
scratch=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && scratch=/dev/shm
out=$(mktemp -d "$scratch/segmentor-dxf.XXXXXX")
trap 'rm -rf "$out"' EXIT

writer "${elbow[@]}" "$out/cpp.dxf"
"$python" bench/dxf_ezdxf.py "${elbow[@]}" "$out/py.dxf"
"$python" - "$out/cpp.dxf" "$out/py.dxf" <<'PY'
import collections, sys
import ezdxf
def entities(path):
    doc = ezdxf.readfile(path)
    assert not doc.audit().has_errors, path
    return collections.Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace())
cpp, py = entities(sys.argv[1]), entities(sys.argv[2])
if cpp != py:
    sys.exit(f"the two files hold different entities: {dict(cpp)} against {dict(py)}")
print("entities of each file:", ", ".join(f"{n} {t} on {l}" for (t, l), n in sorted(cpp.items())))
PY

# Mean wall time of `runs` runs of a command, in milliseconds.
mean_ms() {
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; ++i)); do
        "$@" >/dev/null
    done
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / $runs / 1000000" | bc
}

cpp=$(mean_ms writer "${elbow[@]}" "$out/cpp.dxf")
py=$(mean_ms "$python" bench/dxf_ezdxf.py "${elbow[@]}" "$out/py.dxf")
echo "segmentor-calc --dxf: $cpp ms per process ($runs runs, $(stat -c %s "$out/cpp.dxf") bytes)"
echo "dxf_ezdxf.py:        $py ms per process ($runs runs, $(stat -c %s "$out/py.dxf") bytes)"
echo "files in $scratch"
echo "ratio: $(echo "scale=1; $py / $cpp" | bc) times faster (goal: 50)"
