#!/usr/bin/env bash
# Pictures of the reader as a user sees it, in English and in French: at rest, and while it
# reads its home text (spoken word marked, LED bar running, face shown); its find and replace
# dialogs, print preview, Help menu and about box; the box for a long link not found (its name
# shortened); the options dialog on every page; its tray icon with the start-up balloon and the
# tray menu (at rest with the clipboard modes open, and paused); docked as a bar at the top of
# the screen, with its auto-hide notice; the basic edition's window and options dialog. Runs the
# real program under Xvfb with a window manager and an XEmbed tray (trayer), on a temporary
# program folder, without sound.
#   scripts/screenshots.sh [OUTDIR]     (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--in-x" ]; then
  # Second stage, inside the X server: $2 output folder.
  out=$2
  shot=build/bin/lq-screenshot
  # A runtime folder of the script's own: a second start made elsewhere by this user never
  # reaches the readers pictured here, nor theirs another reader.
  XDG_RUNTIME_DIR=$(mktemp -d)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1

  # The reader's main window: the largest window of that name (Qt keeps small helper windows of
  # the same title).
  reader_window() {
    xwininfo -root -tree | awk '/"Loquaverse/ { if (match($0, /[0-9]+x[0-9]+\+/)) {
           split(substr($0, RSTART, RLENGTH - 1), d, "x"); if (d[1] * d[2] > best) { best = d[1] * d[2]; id = $1 } } }
           END { print id }'
  }

  # Takes one picture of the reader's window, frame included, into $1.
  take() {
    local file=$1 id
    id=$(reader_window)
    [ -n "$id" ] || { echo "screenshots: no reader window" >&2; return 1; }
    take_window "$file" "$id"
  }

  # Takes one picture of window $2, frame included, into $1.
  take_window() {
    local file=$1 id=$2 geo
    # The client's place on the screen, widened by the window manager's frame around it.
    geo=$( { xwininfo -id "$id"; xprop -id "$id" _NET_FRAME_EXTENTS; } | tr -d ',' | awk '
          /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
          /^  Width/ {w=$NF} /^  Height/ {h=$NF}
          /_NET_FRAME_EXTENTS/ && NF == 6 {l=$3; r=$4; t=$5; b=$6}
          END {print x - l, y - t, w + l + r, h + t + b}')
    # shellcheck disable=SC2086
    "$shot" "$file" $geo
  }

  run() { # run LANGUAGE_UI NAME READ [PROGRAM]
    local langui=$1 name=$2 read=$3 program=${4:-LoquaversePlus2003} tmp home pid rc=0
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
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null "build/app/$program" &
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

  # The find and replace dialogs (and the reader with a hit found), the print preview, the Help
  # menu with its samples and the about box (with and without its credits), opened by the keys a
  # user presses.
  dialogs() { # dialogs LANGUAGE_UI SUFFIX HELP_MENU_KEY
    local langui=$1 sfx=$2 help=$3 tmp home pid id w rc=0
    tmp=$(mktemp -d)
    home=$tmp/Loquaverse
    mkdir -p "$home/MyReadings"
    cp build/app/Help/lqHowSmartIsLoquaverse.txt "$home/MyReadings/HomeStart.txt"
    printf '[Current]\nLanguageUI=%s\nVoice=0\n[Startup]\nHomeKind=1\nState=2\nReadOnStartup=0\n' "$langui" \
      > "$home/lqPlus.ini"
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null build/app/LoquaversePlus2003 &
    pid=$!
    sleep 3
    id=$(reader_window)
    # Each step: keys to the reader, a window to wait for (a title pattern, or "" for the reader
    # itself with a menu open), the picture, then keys that close what opened.
    shot() { # shot KEYS TITLE NAME CLOSEKEYS
      xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
      # shellcheck disable=SC2086
      xdotool key --delay 150 $1
      sleep 1.5
      if [ -n "$2" ]; then
        w=$(xdotool search --sync --pid "$pid" --name "$2" 2>/dev/null | tail -1)
        if [ -n "$w" ]; then take_window "$out/$3.png" "$w" && echo "screenshots: $out/$3.png" || rc=1; else
          echo "screenshots: no window for $3" >&2; rc=1; fi
      else
        take "$out/$3.png" && echo "screenshots: $out/$3.png" || rc=1
      fi
      # shellcheck disable=SC2086
      [ -z "$4" ] || xdotool key --delay 150 $4
      sleep 0.5
    }
    shot "ctrl+f" '^(Find|Rechercher)$' "find-$sfx" Escape
    shot "ctrl+h" '^(Replace|Remplacer)$' "replace-$sfx" Escape
    # The reader with the Find dialog after its second hit (Enter twice), which keeps the keyboard.
    shot "ctrl+f s e n t e n c e Return Return" "" "find-hit-$sfx" Escape
    shot "$help Down Right" "" "help-menu-$sfx" "Escape Escape"
    shot "ctrl+p" '(Print Preview|Aperçu)' "print-preview-$sfx" Escape
    shot "$help Up Return" ' -Loquaverse' "about-$sfx" ""
    # The credits: the hidden word typed with Alt held.
    w=$(xdotool search --pid "$pid" --name ' -Loquaverse' 2>/dev/null | tail -1)
    if [ -n "$w" ]; then
      xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
      xdotool keydown alt key --delay 120 y o l k keyup alt
      sleep 1
      take_window "$out/about-credits-$sfx.png" "$w" && echo "screenshots: $out/about-credits-$sfx.png" || rc=1
      xdotool key Escape
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$tmp"
    return $rc
  }

  # A link whose text runs over many lines, clicked: the box that says it was not found names it
  # cut in the middle.
  linkbox() { # linkbox LANGUAGE_UI SUFFIX
    local langui=$1 sfx=$2 tmp home pid id w i rc=0 X Y WIDTH HEIGHT SCREEN
    tmp=$(mktemp -d)
    home=$tmp/Loquaverse
    mkdir -p "$home/MyReadings"
    { printf '['; for i in $(seq 150); do printf 'a link that runs on and on '; done; printf ']\r\n'; } \
      > "$home/MyReadings/HomeStart.txt"
    printf '[Current]\nLanguageUI=%s\nVoice=0\n[Startup]\nHomeKind=1\nState=2\nReadOnStartup=0\n' "$langui" \
      > "$home/lqPlus.ini"
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null build/app/LoquaversePlus2003 &
    pid=$!
    sleep 3
    id=$(reader_window)
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 1.5
    w=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$w" ] && [ "$w" != "$id" ]; then
      take_window "$out/link-message-$sfx.png" "$w" && echo "screenshots: $out/link-message-$sfx.png" || rc=1
      xdotool key Return
    else
      echo "screenshots: no message box for the long link" >&2
      rc=1
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$tmp"
    return $rc
  }

  # The options dialog on each of its pages: Tools > Options, then down the page tree.
  options() { # options LANGUAGE_UI SUFFIX TOOLS_KEYS [PROGRAM]
    local langui=$1 sfx=$2 tools=$3 program=${4:-LoquaversePlus2003} tmp home pid id w n rc=0
    local pages=(voices-general voices-pronunciations voices-pictures appearance appearance-general
                 appearance-behavior appearance-vision languages startup startup-general startup-document)
    tmp=$(mktemp -d)
    home=$tmp/Loquaverse
    mkdir -p "$home/MyReadings"
    printf '[Current]\nLanguageUI=%s\nVoice=0\n[Startup]\nHomeKind=0\nState=2\nReadOnStartup=0\n' "$langui" \
      > "$home/lqPlus.ini"
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null "build/app/$program" &
    pid=$!
    sleep 3
    id=$(reader_window)
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    # shellcheck disable=SC2086
    xdotool key --delay 200 $tools
    w=$(timeout 15 xdotool search --sync --pid "$pid" --name '^Options - ' 2>/dev/null | tail -1)
    if [ -z "$w" ]; then
      echo "screenshots: no options dialog" >&2
      rc=1
    else
      sleep 1.5
      # The page tree has the focus: each Down selects the next node.
      for n in "${pages[@]}"; do
        take_window "$out/options-$n-$sfx.png" "$w" && echo "screenshots: $out/options-$n-$sfx.png" || rc=1
        xdotool key Down
        sleep 0.8
      done
      xdotool key alt+F4
      sleep 0.5
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$tmp"
    return $rc
  }

  # The tray: the balloon shown at start-up, then the icon's menu opened by its right button.
  traymenu() { # traymenu LANGUAGE_UI SUFFIX PAUSED
    local langui=$1 sfx=$2 paused=$3 tmp home pid tray icon id rc=0 i x y w h
    tmp=$(mktemp -d)
    home=$tmp/Loquaverse
    mkdir -p "$home/MyReadings"
    cp build/app/Help/lqHowSmartIsLoquaverse.txt "$home/MyReadings/HomeStart.txt"
    printf '[Current]\nLanguageUI=%s\nVoice=0\n[Display]\nTrayIcon=1\n[Startup]\nHomeKind=1\nState=2\nReadOnStartup=%s\n' \
      "$langui" "$paused" > "$home/lqPlus.ini"
    trayer --SetPartialStrut false --height 32 >/dev/null 2>&1 &
    tray=$!
    sleep 2
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null build/app/LoquaversePlus2003 &
    pid=$!
    sleep 4
    "$shot" "$out/tray-balloon-$sfx.png" && echo "screenshots: $out/tray-balloon-$sfx.png" || rc=1
    id=$(reader_window)
    if [ "$paused" = 1 ] && [ -n "$id" ]; then
      xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
      xdotool key ctrl+space
    fi
    # The balloon goes after its 12 seconds.
    sleep 10
    # The icon: the reader's small window inside the tray.
    icon=""
    for i in $(xdotool search --pid "$pid" 2>/dev/null); do
      eval "$(xwininfo -id "$i" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}
             /^  Width/ {print "w=" $NF} /^  Height/ {print "h=" $NF}')"
      if [ "$w" -le 64 ] && [ "$h" -le 64 ] && [ "$y" -gt 600 ] && xwininfo -id "$i" | grep -q 'IsViewable'; then
        icon="$((x + w / 2)) $((y + h / 2))"
      fi
    done
    if [ -n "$icon" ]; then
      # shellcheck disable=SC2086
      xdotool mousemove $icon click 3
      sleep 1
      # At rest: the clipboard modes opened beside the menu.
      [ "$paused" = 1 ] || { xdotool key Down Right; sleep 1; }
      "$shot" "$out/tray-menu-$sfx.png" && echo "screenshots: $out/tray-menu-$sfx.png" || rc=1
      xdotool key Escape Escape
    else
      echo "screenshots: no tray icon" >&2
      rc=1
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    kill "$tray" 2>/dev/null || true
    wait "$tray" 2>/dev/null || true
    rm -rf "$tmp"
    return $rc
  }

  # The reader docked as a bar at the top of the screen (the top of the screen is pictured), and
  # the notice that ticking its Auto-hide box shows.
  docked() { # docked LANGUAGE_UI SUFFIX
    local langui=$1 sfx=$2 tmp home pid rc=0 sw w
    tmp=$(mktemp -d)
    home=$tmp/Loquaverse
    mkdir -p "$home/MyReadings"
    cp build/app/Help/lqHowSmartIsLoquaverse.txt "$home/MyReadings/HomeStart.txt"
    printf '[Current]\nLanguageUI=%s\nVoice=0\n[Startup]\nHomeKind=1\nState=0\nReadOnStartup=0\n[Display]\nDocked=1\nDockHide=0\n' \
      "$langui" > "$home/lqPlus.ini"
    LOQUAVERSE_HOME="$home" LOQUAVERSE_AUDIO=null build/app/LoquaversePlus2003 &
    pid=$!
    sleep 3
    sw=$(xwininfo -root | awk '/^  Width/ {print $NF}')
    "$shot" "$out/docked-$sfx.png" 0 0 "$sw" 200 && echo "screenshots: $out/docked-$sfx.png" || rc=1
    # The Auto-hide box of the bar's right-hand column.
    xdotool mousemove $((sw - 209 + 120)) 59 click 1
    sleep 1.5
    # (the search also lists the bar itself: the notice is the window of that title)
    w=
    for id in $(xdotool search --pid "$pid" --name 'Loquaverse::' 2>/dev/null); do
      case "$(xdotool getwindowname "$id")" in Loquaverse::*) w=$id ;; esac
    done
    if [ -n "$w" ]; then
      take_window "$out/autohide-notice-$sfx.png" "$w" && echo "screenshots: $out/autohide-notice-$sfx.png" || rc=1
      xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
      xdotool key alt+o
    else
      echo "screenshots: no auto-hide notice" >&2; rc=1
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$tmp"
    return $rc
  }

  rc=0
  run 0 reader-en-rest 0 || rc=1
  run 0 reader-en-reading 1 || rc=1
  run 1 reader-fr-rest 0 || rc=1
  run 1 reader-fr-reading 1 || rc=1
  run 0 basic-en-rest 0 Loquaverse2003 || rc=1
  run 0 basic-en-reading 1 Loquaverse2003 || rc=1
  run 1 basic-fr-rest 0 Loquaverse2003 || rc=1
  run 1 basic-fr-reading 1 Loquaverse2003 || rc=1
  dialogs 0 en alt+h || rc=1
  dialogs 1 fr alt+a || rc=1
  linkbox 0 en || rc=1
  linkbox 1 fr || rc=1
  options 0 en "alt+t o" || rc=1
  options 1 fr "alt+o o" || rc=1
  traymenu 0 en 0 || rc=1
  traymenu 1 fr 1 || rc=1
  docked 0 en || rc=1
  docked 1 fr || rc=1
  options 0 basic-en "alt+t o" Loquaverse2003 || rc=1
  options 1 basic-fr "alt+o o" Loquaverse2003 || rc=1
  kill "$wm" 2>/dev/null || true
  rm -rf "$XDG_RUNTIME_DIR"
  exit $rc
fi

out=$(realpath -m "${1:-build/screenshots}")
[ -x build/app/LoquaversePlus2003 ] && [ -x build/app/Loquaverse2003 ] && [ -x build/bin/lq-screenshot ] \
  || { echo "screenshots: build first (scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"
exec env -u QT_QPA_PLATFORM -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --in-x "$out"
