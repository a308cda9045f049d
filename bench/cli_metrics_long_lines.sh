#!/usr/bin/env bash
# What --metrics adds to glossomat-cli on texts of one endless line: one
# word of UNITS letters, "1 " repeated, "a. " repeated, and words joined by
# no-break spaces. Each text is written once into BUILD_DIR/bench/, then the
# runs with and without --metrics alternate (bench/pairs.py), RUNS pairs on
# each set of cores (taskset -c), and a line gives the median wall seconds
# of each, their ratio pair by pair and the peak memory of each.
# Usage: bench/cli_metrics_long_lines.sh [BUILD_DIR] [RUNS] [UNITS...]
#   RUNS: 3 unless given; UNITS: 10000000 100000000 400000000 unless given;
#   CORES (environment): the taskset lists, "0 0-1 0-7" unless given.
set -eu  # no pipefail: `yes` ends on a closed pipe
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
shift $(($# > 2 ? 2 : $#))
sizes=${*:-10000000 100000000 400000000}
cores=${CORES:-0 0-1 0-7}
cli="$build/cli/glossomat-cli"
text() {  # UNIT UNITS: UNIT repeated to UNITS code units (UNIT all one width)
  local units_of_unit
  units_of_unit=$(printf %s "$1" | iconv -t UTF-16LE | wc -c)
  yes "$1" | tr -d '\n' | head -c "$(($2 / (units_of_unit / 2) * $(printf %s "$1" | wc -c)))"
}
mkdir -p "$build/bench"
file="$build/bench/long-line.txt"
trap 'rm -f "$file"' EXIT
for units in $sizes; do
  for shape in a '1 ' 'a. ' $'слово\u00a0'; do
    text "$shape" "$units" >"$file"
    for set in $cores; do
      python3 bench/pairs.py -n "$runs" --json \
        "taskset -c $set $cli --top 0 --metrics $file" "taskset -c $set $cli --top 0 $file" |
        python3 -c '
import json, sys
r = json.load(sys.stdin)
shape, units, cores = sys.argv[1:]
a, b, ratio = r["A"], r["B"], r["wall_ratio"]
print("%-9s x to %10d units, cores %4s: --metrics %6.2f s, without %6.2f s, "
      "ratio %.2f (%.2f-%.2f); peak %.0f / %.0f MiB" % (
          chr(34) + shape + chr(34), int(units), cores, a["wall"]["median"],
          b["wall"]["median"], ratio["median"], ratio["min"], ratio["max"],
          a["peak_kb"]["median"] / 1024, b["peak_kb"]["median"] / 1024))
' "$shape" "$units" "$set"
    done
  done
done
