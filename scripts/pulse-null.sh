#!/usr/bin/env bash
# Starts or stops a private PulseAudio server whose default output is a null sink, in the
# runtime folder given, so that the real sound-device path runs without sound hardware.
#   scripts/pulse-null.sh start DIR   -> server at unix:DIR/pulse/native
#   scripts/pulse-null.sh stop DIR
set -eu
cmd=${1:-start}
rt=${2:-/tmp/loquaverse-pulse-$(id -u)}
case "$cmd" in
start)
  mkdir -p "$rt"; chmod 700 "$rt"
  if ! XDG_RUNTIME_DIR=$rt pactl info >/dev/null 2>&1; then
    # As root PulseAudio refuses to start without --system unless told it may.
    XDG_RUNTIME_DIR=$rt HOME=$rt pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
      --load="module-null-sink sink_name=null" --load="module-native-protocol-unix" \
      --log-target=file:"$rt/pulse.log" >/dev/null 2>&1 || true
    for _ in $(seq 100); do XDG_RUNTIME_DIR=$rt pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  XDG_RUNTIME_DIR=$rt pactl info >/dev/null 2>&1 || { echo "pulse-null: no server in $rt" >&2; exit 1; }
  echo "pulse-null: server at unix:$rt/pulse/native"
  ;;
stop)
  XDG_RUNTIME_DIR=$rt HOME=$rt pulseaudio --kill >/dev/null 2>&1 || true
  ;;
*) echo "usage: $0 start|stop [DIR]" >&2; exit 2 ;;
esac
