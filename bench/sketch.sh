#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sketch over D-Bus with the real CAD host, on a session bus of its own whose only service is this build's host:
# the drawing step until the host holds the outline, the host's launch until its object answers, and a bare Qt
# Widgets program's start for comparison. Usage: bench/sketch.sh [benchmark options]; builds in build/release first.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target segmentor-sketch-bench segmentor-cad minimal-startup >/dev/null

bus=$(mktemp -d "${TMPDIR:-/tmp}/segmentor-sketch.XXXXXX")
trap 'rm -rf "$bus"' EXIT
# The build's own service folder names the host built here.
sed "s|@SERVICE_DIR@|$PWD/build/release/dbus-1/services|" tests/session.conf.in >"$bus/session.conf"

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$bus
dbus-run-session --config-file="$bus/session.conf" -- build/release/bench/segmentor-sketch-bench "$@"
