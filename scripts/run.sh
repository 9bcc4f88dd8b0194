#!/usr/bin/env bash
# Installs what is missing, builds, and starts the reader (arguments go to the reader).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/app/LoquaversePlus2003 "$@"
