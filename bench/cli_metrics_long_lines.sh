#!/usr/bin/env bash
# What --metrics adds to glossomat-cli on texts of one endless line that the
# sentence scan finds no clean end in, or few: one word of UNITS letters,
# "1 " repeated, "a. " repeated, and words joined by no-break spaces. Each
# text is written once into BUILD_DIR/bench/, then the runs with and without
# --metrics alternate, RUNS of each; the median wall seconds of each and
# their ratio are printed.
# Usage: bench/cli_metrics_long_lines.sh [BUILD_DIR] [RUNS] [UNITS...]
#   RUNS: 3 unless given; UNITS: 10000000 100000000 400000000 unless given.
set -eu  # no pipefail: `yes` ends on a closed pipe
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
shift $(($# > 2 ? 2 : $#))
sizes=${*:-10000000 100000000 400000000}
cli="$build/cli/glossomat-cli"
text() {  # UNIT UNITS: UNIT repeated to UNITS code units (UNIT all one width)
  local units_of_unit
  units_of_unit=$(printf %s "$1" | iconv -t UTF-16LE | wc -c)
  yes "$1" | tr -d '\n' | head -c "$(($2 / (units_of_unit / 2) * $(printf %s "$1" | wc -c)))"
}
seconds() {  # FILE [OPTION]: wall seconds of one run
  /usr/bin/time -f %e "$cli" --top 0 ${2:-} "$1" 2>&1 >/dev/null | tail -n 1
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for units in $sizes; do
  for shape in a '1 ' 'a. ' $'слово\u00a0'; do
    file="$build/bench/long-line.txt"
    text "$shape" "$units" >"$file"
    with=() without=()
    for ((run = 0; run < runs; ++run)); do
      without+=("$(seconds "$file")")
      with+=("$(seconds "$file" --metrics)")
    done
    a=$(printf '%s\n' "${with[@]}" | median)
    b=$(printf '%s\n' "${without[@]}" | median)
    awk -v s="$shape" -v n="$units" -v a="$a" -v b="$b" 'BEGIN {
      printf "%-9s x to %10d units: --metrics %6.2f s, without %6.2f s, ratio %.2f\n",
             "\"" s "\"", n, a, b, (b > 0 ? a / b : 0) }'
    rm -f "$file"
  done
done
