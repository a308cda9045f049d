#!/usr/bin/env bash
# Feeds glossomat-cli an endless pipe (`yes`): it must stop with a clear
# "text too long" error once the text passes the 32-bit limit, exit 1, and
# keep its memory small all the while.
set -euo pipefail
cli=$1
limit_kb=$((64 * 1024))  # the tool holds a few chunks and the word table, never the text

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
set +e
yes | /usr/bin/time -f '%M' -o "$out/rss" "$cli" >"$out/stdout" 2>"$out/stderr"
statuses=("${PIPESTATUS[@]}")
set -e

expected='glossomat-cli: -: text too long: more than 2147483644 UTF-16 code units'
if [[ ${statuses[1]} -ne 1 ]]; then
  echo "endless pipe: exit status ${statuses[1]}, expected 1" >&2; exit 1
fi
if [[ $(cat "$out/stderr") != "$expected" ]]; then
  echo "endless pipe: unexpected message: $(cat "$out/stderr")" >&2; exit 1
fi
if [[ -s $out/stdout ]]; then
  echo "endless pipe: wrote to standard output" >&2; exit 1
fi
rss_kb=$(tail -n 1 "$out/rss")  # after a "Command exited with ..." line
echo "endless pipe: stopped with the too-long error; peak memory ${rss_kb} KB"
if ((rss_kb > limit_kb)); then
  echo "endless pipe: peak memory ${rss_kb} KB is over ${limit_kb} KB" >&2; exit 1
fi
