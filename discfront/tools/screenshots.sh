#!/usr/bin/env bash
# Pictures of Discfront showing the sample disc, its source window and its about box, taken on a
# private virtual X server: discfront/tools/screenshots.sh [OUTPUT-FOLDER] (default build/shots).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(realpath -m "${1:-$root/build/shots}")"
mkdir -p "$out"
cmake --build "$root/build" --target discfront-screenshots lq_data -j4 >/dev/null
cd "$root/build/app/SampleDisc"
# A window manager draws the windows' frames, as on a desktop.
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb DISCFRONT_SHOTS="$out" \
  TOOL="$root/build/bin/discfront-screenshots" bash -c '
    openbox >/dev/null 2>&1 & wm=$!
    sleep 1
    "$TOOL"; rc=$?
    kill $wm 2>/dev/null || true
    exit $rc'

ls "$out"/discfront-*.png
