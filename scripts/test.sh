#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, then the same suite under
# the sanitizers (scripts/test-sanitize.sh, build-asan/), then a minute of random input for each
# program of the sanitizer build (scripts/monkey.sh, fixed seeds; MONKEY_SECONDS changes the
# minute, 0 leaves it out). Fails when any fails.
# Extra arguments go to ctest, in both runs (for example: scripts/test.sh -R '^language_'); with
# them the random input is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" "$@")
bash scripts/test-sanitize.sh "$@"
seconds=${MONKEY_SECONDS:-60}
if [ $# -eq 0 ] && [ "$seconds" -gt 0 ]; then
  status=0
  bash scripts/monkey.sh "$seconds" 2201 LoquaversePlus2003 || status=1
  bash scripts/monkey.sh "$seconds" 2202 Loquaverse2003 || status=1
  bash scripts/monkey.sh "$seconds" 2203 Discfront || status=1
  exit $status
fi
