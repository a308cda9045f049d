#!/usr/bin/env bash
# Installs what is missing, builds Glossomat and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
# Only the two programs, not the tests and benchmarks the preset also builds.
cmake --build --preset release --target glossomat glossomat-cli
exec build/app/glossomat "$@"
