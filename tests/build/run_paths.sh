#!/usr/bin/env bash
# Checks that no program looks for its libraries in the current directory:
# an empty or relative entry in an executable's run path makes the loader
# try every library there first, so that a directory holding a library of
# the same name would run its code. Checks the build tree's programs and,
# installed into a temporary prefix, the installed ones.
# Usage: run_paths.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
fail() { echo "run paths: $*" >&2; exit 1; }
command -v readelf >/dev/null || fail "readelf (binutils) is needed"

# Each entry of the run path must be absolute or start at the program's own
# directory.
check() {
  local program=$1 paths entry
  [[ -f $program ]] || fail "no $program"
  paths=$(readelf -d "$program" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [[ -z $paths ]] && return 0
  # An empty entry, trailing ones too, is the current directory.
  while IFS= read -r entry; do
    # shellcheck disable=SC2016 # the loader's $ORIGIN, taken literally
    [[ $entry == /* || $entry == '$ORIGIN'* ]] ||
      fail "$program searches '${entry:-the current directory}' (run path '$paths')"
  done < <(tr ':' '\n' <<<"$paths")
}

for program in "$@"; do check "$program"; done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in "$@"; do check "$prefix/bin/$(basename "$program")"; done
echo "run paths: $# programs, built and installed, search no relative directory"
