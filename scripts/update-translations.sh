#!/usr/bin/env bash
# Gathers the program's English texts (Tr, TrN, TrNoop in the sources) into a template, and brings every
# catalogue of po/LINGUAS up to date with it: a new text comes in untranslated, a changed one marked fuzzy
# (with the old translation as a proposal), a dropped one kept as obsolete at the end. Then translate what
# is new or fuzzy in po/LANG.po (and remove the "fuzzy" mark), and check with
#   msgfmt --check --statistics -o /dev/null po/LANG.po
# which must report translated messages only.
#   update-translations.sh             the template in build/po/eclipsetiming.pot, the catalogues updated
#   update-translations.sh --pot FILE  only the template, into FILE (the catalogue test uses this)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pot="$root/build/po/eclipsetiming.pot"
only_pot=
if [ "${1:-}" = --pot ]; then
  pot=$2
  only_pot=1
fi
mkdir -p "$(dirname "$pot")"
cd "$root"
# Every source of the program (a new file is found without being listed); the texts are ASCII.
mapfile -t sources < <(find framework model platform simulation -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=ASCII -k --keyword=Tr --keyword=TrN:1,2 --keyword=TrNoop \
  --add-comments=TRANSLATORS: --package-name=eclipsetiming --msgid-bugs-address= --sort-by-file \
  -o "$pot" "${sources[@]}"
[ -n "$only_pot" ] && exit 0
for language in $(grep -v '^#' po/LINGUAS); do
  msgmerge --quiet --update --backup=none --previous "po/$language.po" "$pot"
  echo "po/$language.po: $(msgfmt --check --statistics -o /dev/null "po/$language.po" 2>&1)"
done
