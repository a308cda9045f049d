#!/usr/bin/env bash
# glossomat-cli on texts of a real, large vocabulary beside `wc -mlw`: ten
# million code units of Russian word forms drawn by Zipf's law (about 255 k
# distinct words), the same with about a million distinct words (14 M code
# units: a draw of ten million holds too few words for a million distinct),
# and --total over five 255 k texts drawn in different orders. Timed side by
# side by hyperfine (glossomat-cli also pinned to one core), then the peak
# memory of each. The texts are written once into BUILD_DIR/bench (needs
# hunspell-ru and hunspell-tools for `unmunch`).
# Usage: bench/cli_vocabulary.sh [BUILD_DIR] [OTHER_CLI]
#   OTHER_CLI: another build of glossomat-cli, timed and measured alongside.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
other=${2:-}
command -v hyperfine >/dev/null || { echo "cli_vocabulary: needs hyperfine" >&2; exit 1; }
cli=$build/cli/glossomat-cli
dir=$build/bench
mkdir -p "$dir"
write() {  # FILE DISTINCT ARGS...
  local file=$1 distinct=$2
  shift 2
  [ -s "$file" ] || bench/write_vocabulary_text.py "$@" "$distinct" "$file"
}
write "$dir/vocabulary-250k.txt" 250000
write "$dir/vocabulary-1m.txt" 1000000 --units 14000000
corpus=()
for seed in 1 2 3 4 5; do
  write "$dir/vocabulary-250k-$seed.txt" 250000 --seed "$seed"
  corpus+=("$dir/vocabulary-250k-$seed.txt")
done

for text in "$dir/vocabulary-250k.txt" "$dir/vocabulary-1m.txt"; do
  runs=("wc -mlw $text" "$cli $text" "taskset -c 0 $cli $text")
  [ -n "$other" ] && runs+=("$other $text" "taskset -c 0 $other $text")
  LC_ALL=C.UTF-8 hyperfine -N -w 2 -r 15 "${runs[@]}"
done
runs=("wc -mlw ${corpus[*]}" "$cli --total ${corpus[*]}" "$cli ${corpus[*]}")
[ -n "$other" ] && runs+=("$other --total ${corpus[*]}")
LC_ALL=C.UTF-8 hyperfine -N -w 1 -r 8 "${runs[@]}"

for program in "$cli" $other; do
  for text in "$dir/vocabulary-250k.txt" "$dir/vocabulary-1m.txt"; do
    /usr/bin/time -f "$program $(basename "$text"): peak memory %M KB" "$program" "$text" >/dev/null
  done
  /usr/bin/time -f "$program --total of five: peak memory %M KB" "$program" --total "${corpus[@]}" >/dev/null
done
/usr/bin/time -f "wc -mlw: peak memory %M KB" wc -mlw "$dir/vocabulary-1m.txt" >/dev/null
