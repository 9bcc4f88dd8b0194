#!/usr/bin/env bash
# Refreshes the reader's translation sources (reader/translations/*.ts) from its forms and code:
# new texts are added as unfinished, texts that are gone are dropped, translations are kept.
# Translate the unfinished ones with Qt Linguist (`linguist reader/translations/..._fr.ts`);
# the build compiles the .ts files into the programs. Each .ts names its own language.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for ts in reader/translations/LoquaversePlus2003_*.ts; do
  "$LUPDATE" -no-obsolete -locations none -source-language en reader -ts "$ts"
done
# Texts still to translate (the English file needs none: the sources are English).
left=$(grep -c 'type="unfinished"' reader/translations/LoquaversePlus2003_fr.ts || true)
echo "update-translations: French texts left to translate: $left"
