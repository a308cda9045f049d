#!/usr/bin/env bash
# The memory one very long word costs glossomat-cli: a text that is a single
# word of LETTERS letters (Latin, then Cyrillic, which UTF-8 gives two bytes
# each), piped in, and a short text for the program's own floor. The peak
# resident memory of each run (/usr/bin/time -v) less that floor, divided by
# the word's code units, is the cost of a code unit of the longest word.
# Usage: bench/cli_long_word.sh [BUILD_DIR] [LETTERS] [OTHER_CLI]
#   LETTERS: 100000000 unless given; OTHER_CLI: another build, measured alongside.
set -eu  # no pipefail: `yes` ends on a closed pipe
cd "$(dirname "$0")/.."
build=${1:-build}
letters=${2:-100000000}
other=${3:-}
peak() {  # PROGRAM: peak resident KB of PROGRAM reading standard input
  /usr/bin/time -v "$1" --format tsv - 2>&1 >/dev/null | awk '/Maximum resident/ { print $NF }'
}
word() {  # LETTER: LETTERS copies of LETTER, no line break
  yes "$1" | tr -d '\n' | head -c "$((letters * $(printf %s "$1" | wc -c)))"
}
for program in "$build/cli/glossomat-cli" $other; do
  floor=$(printf 'a b\n' | peak "$program")
  for letter in a я; do
    kb=$(word "$letter" | peak "$program")
    awk -v p="$program" -v l="$letter" -v n="$letters" -v kb="$kb" -v f="$floor" 'BEGIN {
      printf "%s: one word of %d x %s: peak %d KB (floor %d KB), %.2f bytes a code unit\n",
             p, n, l, kb, f, (kb - f) * 1024 / n }'
  done
done
