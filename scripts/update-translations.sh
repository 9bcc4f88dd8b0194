#!/usr/bin/env bash
# Refreshes the reader's translation sources (reader/translations/*.ts) from its forms and code:
# new texts are added as unfinished, texts that are gone are dropped, translations are kept.
# Translate the unfinished ones with Qt Linguist (`linguist reader/translations/..._fr.ts`);
# the build compiles the .ts files into the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for ts in reader/translations/LoquaversePlus2003_*.ts; do
  lang=$(basename "$ts" .ts); lang=${lang##*_}
  "$LUPDATE" -no-obsolete -locations none -source-language en -target-language "$lang" reader -ts "$ts"
done
