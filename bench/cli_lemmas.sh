#!/usr/bin/env bash
# glossomat-cli --lemmas beside the same run without it, side by side
# (bench/pairs.py: the runs alternate, the ratio is taken pair by pair), on
# the two shapes of text the other benchmarks use: ten million code units of
# Russian word forms drawn by Zipf's law (about 248 k distinct) and the
# benchmark sample of ten million code units (novel-like prose); each line
# gives the runs' peak memory too. The texts are written once into
# BUILD_DIR/bench. Each CPUS after the pairs pins both runs to those
# processors with taskset (0, 0,1, 0-7: one, two and eight cores); without
# any, the runs are not pinned.
# Usage: bench/cli_lemmas.sh [BUILD_DIR [PAIRS [CPUS...]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-21}
shift $(($# < 2 ? $# : 2))
cli=$build/cli/glossomat-cli
dir=$build/bench
mkdir -p "$dir"
vocabulary=$dir/vocabulary-250k.txt
sample=$dir/sample-10m.txt
[ -s "$vocabulary" ] || bench/write_vocabulary_text.py 250000 "$vocabulary"
[ -s "$sample" ] || "$build/bench/write_sample_text" 10000000 "$sample"
for text in "$vocabulary" "$sample"; do
  if [ $# -eq 0 ]; then
    echo "== $(basename "$text")"
    python3 bench/pairs.py -n "$pairs" "$cli --lemmas $text" "$cli $text"
    continue
  fi
  for cpus in "$@"; do
    echo "== $(basename "$text"), taskset -c $cpus"
    python3 bench/pairs.py -n "$pairs" "taskset -c $cpus $cli --lemmas $text" \
      "taskset -c $cpus $cli $text"
  done
done
