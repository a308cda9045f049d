#!/usr/bin/env bash
# Installs what is missing, builds Glossomat and runs every test: once in a
# release build, once with AddressSanitizer and UndefinedBehaviorSanitizer,
# then a bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLOSSOMAT_SANITIZE=ON \
  -DGLOSSOMAT_BUILD_BENCH=OFF
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE "real-display|huge"

scripts/fuzz.sh "${GLOSSOMAT_FUZZ_SECONDS:-60}"
