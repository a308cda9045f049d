#!/usr/bin/env bash
# glossomat-cli --total on 8 cores and on 2 against one core (taskset pins
# the whole program; its threads follow the affinity), pair by pair
# (bench/pairs.py), over the 1 GB corpus and over 10,000 small files
# (bench/make_corpora.sh), and each run's peak memory beside the bound
# 8 MB + 64 bytes a distinct word + 4 MB a thread.
# Usage: [CORPORA="corpus-1g small-10k"] bench/cli_cores.sh [BUILD] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${2:-5}
cli=$build/cli/glossomat-cli
"$here/make_corpora.sh" "$build"

for corpus in ${CORPORA:-corpus-1g small-10k}; do
  files=("$build/bench/$corpus"/*.txt)
  printf '%s\n' "${files[@]}" >"$build/bench/$corpus.list"
  distinct=$("$cli" --total "${files[@]}" | sed -n 's/^всего разных слов //p')
  echo "== $corpus: ${#files[@]} files, $(du -sb "$build/bench/$corpus" | cut -f1) bytes," \
    "$distinct distinct words"
  for cores in 0-7 0,1; do
    threads=$(taskset -c "$cores" nproc)
    echo "-- taskset -c $cores against -c 0; bound on $threads threads:" \
      "$(((8 * 1048576 + 64 * distinct + 4 * 1048576 * threads) / 1024)) KiB," \
      "on one: $(((8 * 1048576 + 64 * distinct + 4 * 1048576) / 1024)) KiB"
    python3 "$here/pairs.py" -n "$runs" \
      "taskset -c $cores $cli --total @$build/bench/$corpus.list" \
      "taskset -c 0 $cli --total @$build/bench/$corpus.list"
  done
done
