#!/usr/bin/env bash
# Installs what is missing, builds Glossomat and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec build/app/glossomat "$@"
