#!/usr/bin/env bash
# Random input for a program of the sanitizer build (build-asan/), as an impatient user gives it:
#   scripts/monkey.sh [SECONDS] [SEED] [PROGRAM]
# SECONDS defaults to 60, SEED to a random one (printed: the same seed gives the same list of
# actions, not the same timing), PROGRAM to LoquaversePlus2003 (also Loquaverse2003, or Discfront
# on the sample disc). The program runs on a private Xvfb desktop with openbox, its own HOME, XDG
# and runtime folders and a copy of its program folder; the desktop's openers (xdg-open, gio,
# browsers...) are loggers, so nothing real is ever started. Keys with Ctrl/Alt/Shift, function
# keys, menu walks, typed Unicode, clicks with every button, double clicks, drags, the wheel,
# clipboard and PRIMARY texts, second starts with random arguments and documents; a window other
# than the main one that holds the focus too long is closed. Fails (status 1) on a crash, any
# sanitizer report, or a window that stops answering (a second start with /STATE=2 that is not
# handed over within 10 s; for the disc browser an X ping). Every action is logged with its time
# in build-asan/monkey/PROGRAM-SEED.log, the program's output beside it.
# Variables: MONKEY_MAX_BYTES (largest clipboard text or document, default 262143),
# MONKEY_SCREEN (default 1280x1024), MONKEY_AUDIO (LOQUAVERSE_AUDIO, default null:20),
# MONKEY_LOG_DIR, MONKEY_BUILD (default build-asan), MONKEY_FAULTS=0 (leaves out the shapes of
# faults older builds had: a middle click with no PRIMARY owner, selections without text, "G."
# followed by letters).
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in Xvfb openbox xdotool xclip xprop xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "monkey: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
exec python3 scripts/monkey.py "$@"
