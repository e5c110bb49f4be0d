#!/usr/bin/env bash
# Runs the real ovantra window on a private Xvfb display, presses Alt+T as a user would, captures
# the window and compares its picture area, pixel for pixel, with the first press drawn by
# ovantra-render through the same palette. Then presses Alt+T 20 times as fast as X takes key
# events: every press must run, so the picture must then be the 21st press. Exits 0 when both
# match, 1 on a mismatch, 2 when it cannot run.
#
#   tests/xvfb/run.sh OVANTRA OVANTRA_RENDER [--screenshot FILE]
#
# The screenshot is the window after the first press.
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

# Waits until the window's picture area equals press K as ovantra-render draws it: true on a
# match, false when it has not come within 10 seconds (the press draws and then repaints).
shows_press() {
    local k=$1
    "$render" presses "$k" --out "$work/press.bmp" >/dev/null
    "$convert" "$work/press.bmp" -depth 8 "rgb:$work/expected.rgb"
    for _ in $(seq 50); do
        import -window "$window" "$work/shot.png"
        "$convert" "$work/shot.png" -crop 400x400+8+8 +repage -depth 8 "rgb:$work/actual.rgb"
        cmp -s "$work/expected.rgb" "$work/actual.rgb" && return 0
        sleep 0.2
    done
    return 1
}

report_mismatch() {
    local differing
    differing=$("$convert" -size 400x400 -depth 8 "rgb:$work/expected.rgb" \
        "rgb:$work/actual.rgb" -compose difference -composite -threshold 0 -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo "?")
    echo "xvfb test: $1 (about $differing pixels differ)" >&2
}

xdotool windowfocus --sync "$window"
xdotool key alt+t
matched=true
shows_press 1 || matched=false
[[ -n $screenshot ]] && cp "$work/shot.png" "$screenshot"
if ! $matched; then
    report_mismatch "the window's picture differs from 'ovantra-render presses 1'"
    exit 1
fi
echo "xvfb test: window picture after Alt+T equals press 1 (400 x 400 pixels)"

quick=20
xdotool key --delay 0 --repeat "$quick" --repeat-delay 0 alt+t
if ! shows_press $((quick + 1)); then
    report_mismatch "after $quick quick presses of Alt+T the picture is not press $((quick + 1))"
    exit 1
fi
echo "xvfb test: $quick quick presses of Alt+T ran $quick presses (picture equals press $((quick + 1)))"
