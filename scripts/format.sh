#!/bin/bash
# Formats the C++ sources with the project's .clang-format.
#   scripts/format.sh            every tracked .cpp/.h file
#   scripts/format.sh FILE...    only these
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    clang-format -i "$@"
else
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
fi
