#!/usr/bin/env bash
# Installs the Python module with pip, as the README shows, into a fresh virtual environment
# under build/, checks the package's types and runs its tests (the Dask ones included).
# Usage: scripts/test-python.sh [path of ovantra-render, for the tests that compare with it]
set -euo pipefail
cd "$(dirname "$0")/.."
venv=build/python-venv
render=${1:-build/default/demo/commands/ovantra-render}

rm -rf "$venv"
# Debian's interpreter: another python3 may come first on the PATH without these packages.
/usr/bin/python3 -m venv --system-site-packages "$venv"
PIP_NO_INDEX=1 "$venv/bin/python" -m pip install --quiet --no-build-isolation .
/usr/bin/python3 -m mypy --strict tools/python/ovantra tools/python/tests bench/python
# From the tests' folder, so that the installed package is imported, not the sources.
(cd tools/python/tests && "../../../$venv/bin/python" -m pytest -q -p no:cacheprovider \
  --ovantra-render "$OLDPWD/$render" .)
