#!/usr/bin/env bash
# Builds drawfaces.cpp and draws the voices' face pictures into data/Language.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../Language}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC -O1 "$here/drawfaces.cpp" -o "$tmp/drawfaces" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/drawfaces" "$out"
