#!/usr/bin/env bash
# Installs what is missing (apt-get, needs root), builds, and opens the Ovantra window. Without a
# display it says so and writes the first press's picture to press1.bmp instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build/default" -j"$(nproc)" --target ovantra ovantra-render >/dev/null
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: writing the first press to press1.bmp instead of opening the window."
  exec "$root/build/default/render/ovantra-render" presses 1 --out press1.bmp
fi
exec "$root/build/default/app/window/ovantra"
