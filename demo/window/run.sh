#!/usr/bin/env bash
# Opens the Ovantra window. Where there is no display to open it on, says so and writes the
# picture of the first press of "Test" to press1.bmp (in the current directory) instead.
#
#   demo/window/run.sh [BUILD_DIR]      (default: build/default)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/default}

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "ovantra: no display to open the window on; writing the first press to press1.bmp instead"
    exec "$build/demo/commands/ovantra-render" presses 1 --out press1.bmp
fi
exec "$build/demo/window/ovantra"
