#!/usr/bin/env bash
# Every text in the code has a finished translation: lupdate, run over the sources into a copy
# of each translation, must find nothing new and leave nothing unfinished; every plural has all
# the forms its language needs.
set -euo pipefail
source_dir=$1
lupdate=/usr/lib/qt6/bin/lupdate
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$source_dir"/translations/quenvale_*.ts; do
  name=$(basename "$ts")
  language=${name%.ts}; language=${language#quenvale_}
  cp "$ts" "$work/$name"
  options=(-no-obsolete -locations none -source-language en -target-language "$language")
  [[ $language == en ]] && options+=(-pluralonly)
  (cd "$source_dir" && "$lupdate" src -extensions cpp,h,qml "${options[@]}" -ts "$work/$name") \
    >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log"; exit 1; }
  # Each unfinished message, with its context, as a translator would look it up.
  unfinished=$(awk '
    /<name>/ { gsub(/.*<name>|<\/name>.*/, ""); context = $0 }
    /<source>/ { source = $0; gsub(/^ *<source>|<\/source>$/, "", source) }
    /type="unfinished"/ { print "  " context ": " source }' "$work/$name")
  if [[ -n $unfinished ]]; then
    echo "$name: texts without a finished translation (run scripts/update-translations, then translate):"
    echo "$unfinished"
    status=1
  fi
  if grep -q '<numerusform></numerusform>' "$work/$name"; then
    echo "$name: a plural message lacks one of its forms:"
    grep -B4 '<numerusform></numerusform>' "$work/$name" | grep '<source>' | sort -u
    status=1
  fi
  if ! diff -q "$ts" "$work/$name" >/dev/null; then
    echo "$name: not up to date with the code (run scripts/update-translations):"
    diff "$ts" "$work/$name" | head -40
    status=1
  fi
done
[[ $status == 0 ]] && echo "every text translated in: $(cd "$source_dir/translations" && ls quenvale_*.ts | tr '\n' ' ')"
exit $status
