#!/usr/bin/env bash
# Makes the sample disc's picture and sound files in data/SampleDisc (run by hand; the results
# are kept in the repository so that a build needs none of these tools).
set -euo pipefail
cd "$(dirname "$0")/../.."
# The espeak-ng command line of the build (scripts/build.sh), on the programs' own engine and data.
espeak=build/bin/espeak-ng
[ -x "$espeak" ] || { echo "make-sample-disc: $espeak is missing (run scripts/build.sh first)" >&2; exit 1; }
out=data/SampleDisc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC -o "$tmp/pictures" discfront/tools/sample_pictures.cpp $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/pictures" "$out"
"$espeak" -v en-gb -s 150 -w "$tmp/welcome.wav" "Welcome to the Loquaverse disc."
sox "$tmp/welcome.wav" -r 22050 -c 1 -b 16 "$out/welcome.wav" norm -3
"$espeak" -v en-us -s 160 -w "$tmp/chime.wav" "Thank you for listening."
sox "$tmp/chime.wav" -r 22050 -c 1 -b 16 "$out/thanks.wav" norm -3
