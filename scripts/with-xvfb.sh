#!/usr/bin/env bash
# Runs a command on a private Xvfb server (1280x1024) whose display number the server picks
# itself (-displayfd), so that servers started side by side never race for the same number, as
# xvfb-run -a can under load.
set -euo pipefail
dir=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
server=$!
if ! read -r -t 30 number <"$dir/display"; then
  echo "with-xvfb: Xvfb did not start" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
