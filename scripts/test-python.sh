#!/usr/bin/env bash
# Installs the Python module with pip, as the README shows, into a fresh virtual environment
# under build/, checks the package's types and runs its tests (the Dask ones included). Then
# builds the source distribution in a temporary folder and shows that it holds what the module
# needs and nothing else: pip builds a wheel from it alone, offline, and that wheel draws what
# the first install draws.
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

# The source distribution.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 setup.py -q egg_info --egg-base "$tmp" sdist --dist-dir "$tmp" \
  >"$tmp/sdist.log" 2>&1 || { cat "$tmp/sdist.log"; exit 1; }
sdist=$(echo "$tmp"/ovantra-*.tar.gz)
tar tzf "$sdist" | sed 's|^[^/]*/||' >"$tmp/contents"
# What setup.py's build reads (the other folders are configured off there)...
for needed in CMakeLists.txt README.md pyproject.toml setup.py cmake/OvantraTargets.cmake \
  core/library/include/ovantra/ovantra.h tools/CMakeLists.txt tools/input/CMakeLists.txt \
  tools/list/list_drawing.cpp tools/python/src/module.cpp tools/python/ovantra/_ovantra.pyi; do
  grep -qx "$needed" "$tmp/contents" || { echo "sdist: $needed is missing" >&2; exit 1; }
done
if [[ -f LICENSE ]] && ! grep -qx LICENSE "$tmp/contents"; then
  echo "sdist: LICENSE is missing" >&2
  exit 1
fi
# ...and nothing else: no other tier, tool or test suite.
if grep -E '^(demo|bench|fuzz|testing|tests|examples|docs|scripts|tools/cli|tools/image_io)/|/tests/' \
  "$tmp/contents"; then
  echo "sdist: holds the files above, which building the module does not need" >&2
  exit 1
fi

# A wheel from the sdist alone, with no index, in a fresh environment. pip unpacks the sdist
# under TMPDIR; with ccache's base there, an unchanged source is compiled once across runs.
/usr/bin/python3 -m venv --system-site-packages "$tmp/venv"
(
  export TMPDIR="$tmp" CCACHE_BASEDIR="$tmp" PIP_NO_INDEX=1
  "$tmp/venv/bin/python" -m pip wheel --quiet --no-build-isolation --no-deps \
    --wheel-dir "$tmp/wheels" "$sdist"
  "$tmp/venv/bin/python" -m pip install --quiet --no-deps "$tmp"/wheels/ovantra-*.whl
)
shown=$("$tmp/venv/bin/python" -m pip show ovantra)
grep -qx 'License: MIT' <<<"$shown" || { echo "pip show ovantra: no 'License: MIT'" >&2; exit 1; }
digest='
import hashlib, numpy as np, ovantra
image = np.zeros((300, 400), np.uint8)
rng = np.random.default_rng(1)
for angle in (1e200, -1.59e200, 0.3):
    for _ in range(20):
        args = (*rng.uniform(-50, 450, 2), *rng.uniform(0.6, 150, 2), angle)
        ovantra.fill_outlined(image, *args, *rng.integers(0, 256, 2))
        ovantra.outline_xor(image[:, ::-1], *args, 0x5A)
print(ovantra.__version__, hashlib.sha256(image.tobytes()).hexdigest())'
# Outside the source tree, so that only the installed packages can be imported.
from_sdist=$(cd "$tmp" && venv/bin/python -c "$digest")
from_tree=$(cd "$tmp" && "$OLDPWD/$venv/bin/python" -c "$digest")
if [[ "$from_sdist" != "$from_tree" ]]; then
  echo "the wheel built from the sdist draws '$from_sdist', the tree's install '$from_tree'" >&2
  exit 1
fi
echo "sdist: $(basename "$sdist") builds a wheel offline; it draws as the tree's install ($from_sdist)"
