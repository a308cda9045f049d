#!/usr/bin/env bash
# glossomat-cli --phrases 2, --phrases 3 and --repeats beside the run without
# them, on the sample texts made 10 M code units long and on ten million code
# units of Russian word forms drawn by Zipf's law (about 248 k distinct
# words, the text of bench/cli_vocabulary.sh), and on the sample as one
# endless line and as short lines, timed side by side by hyperfine, then
# the peak memory of each. The texts are written once into BUILD_DIR/bench.
# Usage: bench/cli_phrases.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v hyperfine >/dev/null || { echo "cli_phrases: needs hyperfine" >&2; exit 1; }
cli=$build/cli/glossomat-cli
dir=$build/bench
mkdir -p "$dir"
[ -s "$dir/sample-10m.txt" ] || "$build/bench/write_sample_text" 10000000 "$dir/sample-10m.txt"
[ -s "$dir/vocabulary-250k.txt" ] || bench/write_vocabulary_text.py 250000 "$dir/vocabulary-250k.txt"
# The sample as one endless line, and as lines of four words (about 400 k).
[ -s "$dir/sample-one-line.txt" ] || tr '\r\n' '  ' <"$dir/sample-10m.txt" >"$dir/sample-one-line.txt"
[ -s "$dir/sample-short-lines.txt" ] || python3 -c '
import sys
words = open(sys.argv[1], encoding="utf-8").read().split()
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for at in range(0, len(words), 4):
        out.write(" ".join(words[at:at + 4]) + "\n")
' "$dir/sample-10m.txt" "$dir/sample-short-lines.txt"

for text in "$dir/sample-10m.txt" "$dir/vocabulary-250k.txt" "$dir/sample-one-line.txt" \
  "$dir/sample-short-lines.txt"; do
  LC_ALL=C.UTF-8 hyperfine -N -w 2 -r 15 "$cli $text" "$cli --phrases 2 $text" \
    "$cli --phrases 3 $text" "$cli --repeats $text"
  for options in "" "--phrases 2" "--phrases 3" "--repeats"; do
    # shellcheck disable=SC2086 # the options are words
    /usr/bin/time -f "$(basename "$text") ${options:-plain}: peak memory %M KB" \
      "$cli" $options "$text" >/dev/null
  done
done
