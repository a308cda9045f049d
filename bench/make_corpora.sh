#!/usr/bin/env bash
# Writes the two corpora of the corpus benchmarks into BUILD/bench, each once
# (a folder already there is kept), from fixed seeds:
#   corpus-1g/  fifty texts of 10.7 M code units (bench/write_corpus.py),
#               about 1 GB and 3.5 M distinct words together;
#   small-10k/  the 248 k-word vocabulary text (write_vocabulary_text.py,
#               seed 1, 18.7 MB) cut at line ends into 10,000 files.
# Usage: bench/make_corpora.sh [BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-build}/bench
mkdir -p "$out"
if [[ ! -f $out/corpus-1g/text-50.txt ]]; then
  python3 "$here/write_corpus.py" --jobs 4 "$out/corpus-1g"
fi
if [[ ! -d $out/small-10k ]]; then
  python3 "$here/write_vocabulary_text.py" 250000 "$out/vocabulary-250k-seed1.txt"
  mkdir "$out/small-10k.part"
  (cd "$out/small-10k.part" && split -n l/10000 -d -a 5 --additional-suffix=.txt \
    ../vocabulary-250k-seed1.txt s)
  mv "$out/small-10k.part" "$out/small-10k"
fi
