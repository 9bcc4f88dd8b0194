#!/usr/bin/env bash
# Installs what is missing, builds, and starts the reader (arguments go to the reader).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/app/LoquaversePlus2003 ]; then
  exec build/app/LoquaversePlus2003 "$@"
fi
# Until the reader's window exists, let the speech component speak a sentence.
exec build/bin/lq-say "${@:-Hello. This is Loquaverse speaking through espeak-ng.}"
