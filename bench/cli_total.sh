#!/usr/bin/env bash
# glossomat-cli --total over the sample texts repeated to 100 files, beside the
# same files one by one: one block per file in one run, and one run per file;
# also --total held to one core, to show what analysing side by side gains.
# The sample texts are those the build writes, and those of the folder the
# cache setting GLOSSOMAT_CORPUS_DIR names, if any.
# Timed side by side by hyperfine, with the peak memory of --total.
# Usage: bench/cli_total.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v hyperfine >/dev/null || { echo "cli_total: needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
cli=$PWD/$build/cli/glossomat-cli
further=$(sed -n 's/^GLOSSOMAT_CORPUS_DIR:PATH=//p' "$build/CMakeCache.txt")
files=$build/bench-total
rm -rf "$files"
mkdir -p "$files"
samples=("$build"/sample-texts/*.txt)
[ -n "$further" ] && samples+=("$further"/*.txt)
for i in $(seq -w 1 100); do
  cp "${samples[$((10#$i % ${#samples[@]}))]}" "$files/$i.txt"
done
echo "input: 100 files, $(du -cb "$files"/*.txt | tail -n 1 | cut -f 1) bytes"
cd "$files"
list=$(echo ./*.txt)
LC_ALL=C.UTF-8 hyperfine -N -w 2 -r 15 \
  -n "total" "$cli --total --format tsv $list" \
  -n "total on one core" "taskset -c 0 $cli --total --format tsv $list" \
  -n "one block per file" "$cli --format tsv $list" \
  -n "one run per file" "sh -c 'for f in ./*.txt; do $cli --format tsv \$f; done'"
/usr/bin/time -f "--total: peak memory %M KB" "$cli" --total ./*.txt >/dev/null
/usr/bin/time -f "one block per file: peak memory %M KB" "$cli" ./*.txt >/dev/null
