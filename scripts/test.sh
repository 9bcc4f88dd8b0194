#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, then the same suite under
# the sanitizers (scripts/test-sanitize.sh, build-asan/). Fails when either fails.
# Extra arguments go to ctest, in both runs (for example: scripts/test.sh -R '^language_').
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" "$@")
bash scripts/test-sanitize.sh "$@"
