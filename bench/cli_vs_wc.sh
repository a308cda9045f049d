#!/usr/bin/env bash
# glossomat-cli beside `wc -mlw` on the ten-million-code-unit sample text as a
# UTF-8 file, timed side by side by hyperfine (glossomat-cli also pinned to one
# core, to show what the second core brings), with both programs' peak memory;
# then the same text in windows-1251 (characters it lacks left out), which
# glossomat-cli detects and decodes on its own path.
# Usage: bench/cli_vs_wc.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v hyperfine >/dev/null || { echo "cli_vs_wc: needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
text=$build/bench/sample-10M.txt
"$build/bench/write_sample_text" 10000000 "$text"
echo "input: $text, $(stat -c %s "$text") bytes"
legacy=$build/bench/sample-10M.cp1251.txt
iconv -c -f UTF-8 -t WINDOWS-1251 "$text" >"$legacy" || true  # -c reports what it left out
LC_ALL=C.UTF-8 hyperfine -N -w 3 -r 30 "wc -mlw $text" "$build/cli/glossomat-cli $text" \
  "taskset -c 0 $build/cli/glossomat-cli $text" "$build/cli/glossomat-cli $legacy"
for program in "wc -mlw" "$build/cli/glossomat-cli"; do
  /usr/bin/time -f "$program: peak memory %M KB" $program "$text" >/dev/null
done
/usr/bin/time -f "glossomat-cli, windows-1251: peak memory %M KB" "$build/cli/glossomat-cli" "$legacy" >/dev/null
