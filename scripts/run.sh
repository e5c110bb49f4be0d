#!/usr/bin/env bash
# Installs what is missing (apt-get, needs root), builds, and opens the Ovantra window (without a
# display: writes the first press's picture to press1.bmp instead).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build/default" -j"$(nproc)" --target ovantra ovantra-render >/dev/null
exec "$root/demo/window/run.sh" "$root/build/default"
