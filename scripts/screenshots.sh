#!/usr/bin/env bash
# Pictures of the reader as a user sees it, in English and in French: at rest, and while it
# reads its home text (spoken word marked, LED bar running, face shown). Runs the real program
# under Xvfb with a window manager, on a temporary program folder, without sound.
#   scripts/screenshots.sh [OUTDIR]     (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--in-x" ]; then
  # Second stage, inside the X server: $2 output folder.
  out=$2
  app=build/app/LoquaversePlus2003
  shot=build/bin/lq-screenshot
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1

  # Takes one picture of the reader's window, frame included, into $1.
  take() {
    local file=$1 id geo
    # The largest window of that name: Qt keeps small helper windows of the same title.
    id=$(xwininfo -root -tree | awk '/"Loquaverse/ { if (match($0, /[0-9]+x[0-9]+\+/)) {
           split(substr($0, RSTART, RLENGTH - 1), d, "x"); if (d[1] * d[2] > best) { best = d[1] * d[2]; id = $1 } } }
           END { print id }')
    [ -n "$id" ] || { echo "screenshots: no reader window" >&2; return 1; }
    # The client's place on the screen, widened by the window manager's frame around it.
    geo=$( { xwininfo -id "$id"; xprop -id "$id" _NET_FRAME_EXTENTS; } | tr -d ',' | awk '
          /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
          /^  Width/ {w=$NF} /^  Height/ {h=$NF}
          /_NET_FRAME_EXTENTS/ && NF == 6 {l=$3; r=$4; t=$5; b=$6}
          END {print x - l, y - t, w + l + r, h + t + b}')
    # shellcheck disable=SC2086
    "$shot" "$file" $geo
  }

  run() { # run LANGUAGE_UI NAME READ
    local langui=$1 name=$2 read=$3 tmp home pid rc=0
    tmp=$(mktemp -d)
    home=$tmp/Loquaverse
    mkdir -p "$home/MyReadings"
    if [ "$langui" = 1 ]; then
      cat > "$home/MyReadings/HomeStart.txt" <<'TXT'
Bienvenue dans Loquaverse.

Tapez ou collez un texte ici, puis appuyez sur Lire pour l'entendre à voix haute. Le mot prononcé est surligné au fil de la lecture, et la voix se choisit avec les flèches sous le visage.

Le presse-papiers peut être lu dès qu'un texte y arrive, et la fenêtre peut s'ancrer en haut de l'écran.
TXT
      voice="LanguageVoice=1"
    else
      cat > "$home/MyReadings/HomeStart.txt" <<'TXT'
Welcome to Loquaverse.

Type or paste any text here, then press Play to hear it read aloud. The word being spoken is marked as the voice goes along, and the arrows below the face choose another voice.

Text copied to the clipboard can be read as soon as it arrives, and the window can dock as a bar at the top of the screen.
TXT
      voice="LanguageVoice=0"
    fi
    printf '[Current]\nLanguageUI=%s\n%s\nVoice=0\n[Startup]\nHomeKind=1\nState=2\nReadOnStartup=%s\n' \
      "$langui" "$voice" "$read" > "$home/lqPlus.ini"
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null "$app" &
    pid=$!
    # While reading: well into the second sentence, so that a word in the middle is marked.
    if [ "$read" = 1 ]; then sleep 5; else sleep 3; fi
    take "$out/$name.png" || rc=1
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$tmp"
    [ $rc = 0 ] && echo "screenshots: $out/$name.png"
    return $rc
  }

  rc=0
  run 0 reader-en-rest 0 || rc=1
  run 0 reader-en-reading 1 || rc=1
  run 1 reader-fr-rest 0 || rc=1
  run 1 reader-fr-reading 1 || rc=1
  kill "$wm" 2>/dev/null || true
  exit $rc
fi

out=$(realpath -m "${1:-build/screenshots}")
[ -x build/app/LoquaversePlus2003 ] && [ -x build/bin/lq-screenshot ] \
  || { echo "screenshots: build first (scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"
exec env -u QT_QPA_PLATFORM -u DISPLAY xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --in-x "$out"
