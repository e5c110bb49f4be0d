#!/usr/bin/env bash
# Installs what is missing (apt-get, needs root), builds the release preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"
scripts/test-python.sh build/default/demo/commands/ovantra-render
