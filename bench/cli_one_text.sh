#!/usr/bin/env bash
# One text on one core and on more: glossomat-cli pinned with taskset to
# core 0 against cores 0,1 and 0-7 (as many threads), pair by pair
# (bench/pairs.py, which gives the peak memory too), on four shapes of ten
# million code units: the 248 k vocabulary text, the sample, the
# vocabulary text as one endless line, and as half a million short lines
# of one to three words. The texts are written once into BUILD_DIR/bench (the vocabulary
# text needs hunspell-ru and hunspell-tools, see cli_vocabulary.sh).
# Usage: bench/cli_one_text.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/cli/glossomat-cli
dir=$build/bench
mkdir -p "$dir"
[ -s "$dir/vocabulary-250k.txt" ] || bench/write_vocabulary_text.py 250000 "$dir/vocabulary-250k.txt"
[ -s "$dir/sample-10M.txt" ] || "$build/bench/write_sample_text" 10000000 "$dir/sample-10M.txt"
[ -s "$dir/one-line.txt" ] || tr '\n' ' ' <"$dir/vocabulary-250k.txt" >"$dir/one-line.txt"
if [ ! -s "$dir/short-lines.txt" ]; then
  python3 - "$dir/vocabulary-250k.txt" "$dir/short-lines.txt" <<'PY'
import random, sys
words = open(sys.argv[1], encoding="utf-8").read().split()
draw, lines, i = random.Random(3), [], 0
while i < len(words):
    k = draw.randint(1, 3)
    lines.append(" ".join(words[i:i + k]))
    i += k
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY
fi
# As many threads as cores, set: left to itself, glossomat-cli takes no
# more threads than the machine has processors free, which on a busy
# machine reads in order. Each pair runs one core's run and the other's in
# turn (bench/pairs.py), so that the ratio is taken side by side; CORES
# names the sets (taskset's lists) to compare with ONE, PAIRS the pairs.
one=${ONE:-0}
for text in vocabulary-250k sample-10M one-line short-lines; do
  for cores in ${CORES:-0,1 0-7}; do
    threads=$(taskset -c "$cores" nproc)
    echo "== $text: cores $cores against $one"
    python3 bench/pairs.py -n "${PAIRS:-15}" \
      "env GLOSSOMAT_THREADS=1 taskset -c $one $cli $dir/$text.txt" \
      "env GLOSSOMAT_THREADS=$threads taskset -c $cores $cli $dir/$text.txt"
  done
done
