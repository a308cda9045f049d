#!/usr/bin/env bash
# Fails when clang-tidy, with the checks .clang-tidy enables, finds anything in
# the project's own C++ sources or the headers they include (HeaderFilterRegex).
# It reads the compile commands of a configured build, so configure first:
#   cmake --preset release
#   scripts/check-tidy.sh [BUILD_DIR] [PATH...]
# PATH limits the run to those sources or the sources under those folders
# (default: every library, program, test and benchmark). Minutes on two cores: run it before a commit that touches
# much code, not on every build; scripts/test.sh does not call it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
[ -f "$build/compile_commands.json" ] ||
  { echo "check-tidy: $build/compile_commands.json is missing: configure with cmake --preset release" >&2; exit 1; }
command -v clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is needed" >&2; exit 1; }
# Only sources the build compiles: the fuzz targets need the clang fuzz build.
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(app cli engine textfile textmetrics textstore window wordforms tests bench)
mapfile -t sources < <(
  python3 - "$build/compile_commands.json" "${paths[@]}" <<'PY'
import json, os, sys
root = os.getcwd() + "/"
wanted = [p.rstrip("/") for p in sys.argv[2:]]
found = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    relative = path[len(root):] if path.startswith(root) else None
    if relative and any(relative == w or relative.startswith(w + "/") for w in wanted):
        found.add(relative)
for relative in sorted(found):
    print(relative)
PY
)
[ ${#sources[@]} -gt 0 ] || { echo "check-tidy: no source under ${paths[*]} in $build" >&2; exit 1; }
# Qt's generated sources in the build folder are not ours and are not listed.
jobs=$(nproc)
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p "$build" --quiet --warnings-as-errors='*' ||
  { echo "check-tidy: findings above" >&2; exit 1; }
echo "tidy: ${#sources[@]} sources and their headers meet .clang-tidy"
