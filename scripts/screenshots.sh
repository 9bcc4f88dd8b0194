#!/usr/bin/env bash
# Pictures of the reader as a user sees it, in English and in French: at rest, and while it
# reads its home text (spoken word marked, LED bar running, face shown). Runs the real program
# under Xvfb with a window manager, on a temporary program folder, without sound.
#   scripts/screenshots.sh [OUTDIR]     (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
app=build/app/LoquaversePlus2003
shot=build/bin/lq-screenshot
[ -x "$app" ] && [ -x "$shot" ] || { echo "screenshots: build first (scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"

# Takes one picture of the reader's window, frame included, into $1.
take() {
  local file=$1 id geo
  id=$(xwininfo -root -tree | awk '/"Loquaverse/ {print $1; exit}')
  [ -n "$id" ] || { echo "screenshots: no reader window" >&2; return 1; }
  geo=$(xwininfo -frame -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}')
  # shellcheck disable=SC2086
  "$shot" "$file" $geo
}
export -f take

run() { # run LANGUAGE_UI NAME READ
  local langui=$1 name=$2 read=$3 home
  home=$(mktemp -d)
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
  xvfb-run -a -s "-screen 0 1024x768x24" env -u QT_QPA_PLATFORM \
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null APP="$app" OUT="$out/$name.png" READ="$read" bash -c '
      openbox >/dev/null 2>&1 &
      sleep 1
      "$APP" & pid=$!
      if [ "$READ" = 1 ]; then sleep 4.5; else sleep 3; fi
      take "$OUT"; rc=$?
      kill -TERM $pid; wait $pid || true
      exit $rc'
  rm -rf "$home"
  echo "screenshots: $out/$name.png"
}

run 0 reader-en-rest 0
run 0 reader-en-reading 1
run 1 reader-fr-rest 0
run 1 reader-fr-reading 1
