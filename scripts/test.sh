#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the sources, builds
# Glossomat with warnings as errors and runs every test: once in a release
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer, once
# with ThreadSanitizer (without the window), then a bounded run of each fuzz
# target. The builds are the presets of
# CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)

scripts/check-format.sh

cmake --preset release
cmake --build --preset release
ctest --preset release -j "$jobs"

# The sanitizer and fuzz builds take the lemma table the release build
# made: made again under the sanitizers it costs minutes of processor time
# and comes out byte for byte the same.
export GLOSSOMAT_LEMMA_TABLE_FROM=$PWD/build/share/glossomat/lemmas.bin
table_from=-DGLOSSOMAT_LEMMA_TABLE_FROM=$GLOSSOMAT_LEMMA_TABLE_FROM

cmake --preset sanitize "$table_from"
cmake --build --preset sanitize
ctest --preset sanitize -j "$jobs"

# Data races in the threads of the libraries and glossomat-cli: no Qt, so
# no window (Qt is not built for ThreadSanitizer).
cmake --preset tsan "$table_from"
cmake --build --preset tsan
ctest --preset tsan -j "$jobs"

scripts/fuzz.sh "${GLOSSOMAT_FUZZ_SECONDS:-60}"
