#!/usr/bin/env bash
# glossomat-cli --total over one file named again and again until the corpus
# passes 2^31 UTF-16 code units: every figure and count must be the single
# file's times the number of names (no 32-bit wrap), the list in the same
# order, and memory must stay small although the corpus does not.
set -euo pipefail
cli=$1
corpus=$2
limit_kb=$((128 * 1024))

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
for _ in 1 2 3 4 5 6 7 8; do cat "$corpus"/*.txt; done >t.txt

"$cli" --format json t.txt >single.json
units=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["figures"]["TotalChars"])' single.json)
names=$(((1 << 31) / units + 1))
echo "huge total: $names names of a file of $units code units"

set +e
/usr/bin/time -f '%M' -o rss "$cli" --total --format json $(yes t.txt | head -n "$names") >total.json 2>stderr
status=$?
set -e
if [[ $status -ne 0 ]]; then
  echo "huge total: exit status $status: $(cat stderr)" >&2; exit 1
fi

python3 - "$names" single.json total.json <<'PYTHON'
import json, sys
names = int(sys.argv[1])
single = json.load(open(sys.argv[2]))
total = json.load(open(sys.argv[3]))
assert total["files"] == ["t.txt"] * names, "files"
for key, value in single["figures"].items():
    expected = value if key == "DistinctWords" else value * names
    assert total["figures"][key] == expected, f"{key}: {total['figures'][key]} != {expected}"
assert total["figures"]["TotalChars"] > 2**31, "the corpus stays under 2^31"
expected_list = [[word, count * names] for word, count in single["frequency"]]
assert total["frequency"] == expected_list, "the merged list"
print(f"huge total: {total['figures']['TotalChars']} code units, "
      f"{total['figures']['Words']} words, figures and list as expected")
PYTHON

rss_kb=$(tail -n 1 rss)
echo "huge total: peak memory ${rss_kb} KB"
if ((rss_kb > limit_kb)); then
  echo "huge total: peak memory ${rss_kb} KB is over ${limit_kb} KB" >&2; exit 1
fi
