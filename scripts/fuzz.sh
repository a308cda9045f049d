#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time from its
# committed seed corpus. New inputs and any crash go to build-fuzz/ only.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

# A lemma table made by another build (scripts/test.sh gives the release
# build's) is copied rather than made again under the sanitizers.
cmake --preset fuzz ${GLOSSOMAT_LEMMA_TABLE_FROM:+"-DGLOSSOMAT_LEMMA_TABLE_FROM=$GLOSSOMAT_LEMMA_TABLE_FROM"}
cmake --build --preset fuzz

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# The decoding target needs inputs past the 64 KiB detection sample and the
# 128 KiB read chunks.
declare -A max_len=([engine]=4096 [cli_decode]=300000)
for target in engine cli_decode; do
  runs=build-fuzz/runs/$target
  artefacts=build-fuzz/artefacts/$target/
  mkdir -p "$runs" "$artefacts"
  echo "fuzz: $target for ${seconds} s"
  # -len_control=0: inputs reach -max_len at once, where libFuzzer's default
  # grows them so slowly that in ten minutes they stayed under 200 bytes,
  # short of every buffer bound.
  "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -max_len="${max_len[$target]}" \
    -len_control=0 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artefacts" \
    "$runs" "fuzz/corpus/$target" 2> "build-fuzz/$target.log" ||
    { tail -n 60 "build-fuzz/$target.log"; echo "fuzz: $target failed; reproducer in $artefacts" >&2; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "build-fuzz/$target.log"
done
