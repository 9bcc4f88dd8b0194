#!/usr/bin/env bash
# Installs, from Debian 12's own packages, whatever the build, the tests and the benchmarks need
# and the machine does not have yet. Safe to run again: already installed packages are skipped.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-qpa-plugins libqt6opengl6-dev libqt6svg6
  libjpeg-dev zlib1g-dev
  libpulse-dev pulseaudio pulseaudio-utils
  libxcb1-dev
  xvfb xauth x11-utils xdotool xclip fonts-dejavu-core adwaita-icon-theme openbox trayer
  poppler-utils libglib2.0-bin
  qt6-translations-l10n
  clang libclang-rt-14-dev clang-format
  sox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
