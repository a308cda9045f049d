#!/bin/sh
# Writes the licence notices of the dictionaries the lemma table is made
# from, as Debian installs them: the ru_RU stanza of hunspell-ru's copyright
# file (its licence asks for the notice in binary distributions, and for a
# modified version to be marked as such) and hunspell-en-us's whole file.
# Usage: write_notices.sh OUT
set -eu
out=$1
{
  echo "share/glossomat/lemmas.bin is a modified version of the hunspell"
  echo "dictionaries ru_RU (Debian package hunspell-ru) and en_US (Debian"
  echo "package hunspell-en-us): their word forms with each form's dictionary"
  echo "words, made by Glossomat's build (lemmas/maker), with a table of"
  echo "irregular forms of Glossomat's own. The dictionaries' notices follow."
  echo
  echo "==== hunspell-ru: dictionaries/ru_RU ===="
  awk '/^Files: dictionaries\/ru_RU\/\*/{p=1} p&&/^$/{exit} p' /usr/share/doc/hunspell-ru/copyright
  echo
  echo "==== hunspell-en-us ===="
  cat /usr/share/doc/hunspell-en-us/copyright
} >"$out.tmp"
grep -q 'Lebedev' "$out.tmp" || { echo "write_notices: no ru_RU notice in hunspell-ru's copyright file" >&2; exit 1; }
mv "$out.tmp" "$out"
