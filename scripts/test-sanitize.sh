#!/usr/bin/env bash
# Builds everything but the benchmarks and the fuzz targets with AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer into build-asan/, and runs the ctest suite there. Every sanitizer
# report fails its test, also a report of a program the test started. The options and the
# suppressions (tests/sanitize/) are set per test by cmake/Lq.cmake, so the programs a test starts
# run with them too, also when ctest is run by hand in build-asan/.
# Extra arguments go to ctest (for example: scripts/test-sanitize.sh -R '^discfront_').
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLQ_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
cd build-asan
ctest --output-on-failure -j"$(nproc)" "$@"
