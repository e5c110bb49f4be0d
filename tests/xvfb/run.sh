#!/usr/bin/env bash
# Runs the real ovantra window on a private Xvfb display, presses Alt+T as a user would, captures
# the window and compares its picture area, pixel for pixel, with the first press drawn by
# ovantra-render through the same palette. Exits 0 on a match, 1 on a mismatch, 2 when it
# cannot run.
#
#   tests/xvfb/run.sh OVANTRA OVANTRA_RENDER [--screenshot FILE]
#
# Needs Xvfb, xdotool, import and /usr/bin/convert (ImageMagick; plain `convert` may be a
# stand-in on some machines).
set -euo pipefail

usage() {
    echo "usage: $0 OVANTRA OVANTRA_RENDER [--screenshot FILE]" >&2
    exit 2
}
[[ $# -ge 2 ]] || usage
ovantra=$(realpath "$1")
render=$(realpath "$2")
shift 2
screenshot=
while [[ $# -gt 0 ]]; do
    case $1 in
    --screenshot)
        [[ $# -ge 2 ]] || usage
        screenshot=$2
        shift 2
        ;;
    *) usage ;;
    esac
done

convert=/usr/bin/convert
for tool in Xvfb xdotool import "$convert"; do
    command -v "$tool" >/dev/null || { echo "xvfb test: $tool not found" >&2; exit 2; }
done
[[ -x $ovantra && -x $render ]] || { echo "xvfb test: $ovantra or $render missing" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    local status=$?
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number.
screen_w=1024
screen_h=768
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "xvfb test: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

(cd "$work" && exec "$ovantra") >"$work/ovantra.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ovantra$' | head -n1) || true
[[ -n $window ]] || { echo "xvfb test: no Ovantra window" >&2; cat "$work/ovantra.log" >&2; exit 1; }

# The window is 417 x 453 and centred; a bare Xvfb has no window manager and so no frame.
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
expected_x=$(((screen_w - 417) / 2))
expected_y=$(((screen_h - 453) / 2))
if [[ $WIDTH != 417 || $HEIGHT != 453 || $X != "$expected_x" || $Y != "$expected_y" ]]; then
    echo "xvfb test: window at $X,$Y size ${WIDTH}x$HEIGHT, expected $expected_x,$expected_y" \
        "size 417x453" >&2
    exit 1
fi

"$render" presses 1 --out "$work/press1.bmp" >/dev/null
"$convert" "$work/press1.bmp" -depth 8 "rgb:$work/expected.rgb"

xdotool windowfocus --sync "$window"
xdotool key alt+t

# The press draws and then repaints; capture until the picture matches or time runs out.
matched=false
for _ in $(seq 50); do
    import -window "$window" "$work/shot.png"
    "$convert" "$work/shot.png" -crop 400x400+8+8 +repage -depth 8 "rgb:$work/actual.rgb"
    if cmp -s "$work/expected.rgb" "$work/actual.rgb"; then
        matched=true
        break
    fi
    sleep 0.2
done

[[ -n $screenshot ]] && cp "$work/shot.png" "$screenshot"

if ! $matched; then
    differing=$("$convert" -size 400x400 -depth 8 "rgb:$work/expected.rgb" \
        "rgb:$work/actual.rgb" -compose difference -composite -threshold 0 -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo "?")
    echo "xvfb test: the window's picture differs from 'ovantra-render presses 1'" \
        "(about $differing pixels)" >&2
    exit 1
fi
echo "xvfb test: window picture after Alt+T equals press 1 (400 x 400 pixels)"
