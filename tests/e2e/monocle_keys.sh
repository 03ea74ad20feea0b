#!/usr/bin/env bash
# The real application opens the Monocle with its global hot key as one window over the screen;
# its keys change the zoom, the size, the shape, the shade and the badge, Escape closes it, and
# the settings are in the file afterwards.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=true
toolbox.openTools=[]
toolbox.showWelcome=false
INI

fail() { echo "FAIL: $1"; echo "--- settings"; cat "$SOLVANDRA_SETTINGS"; echo "--- stdout"; cat "$work/out"; exit 1; }
wait_for() { for _ in $(seq 1 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }

"$app" >"$work/out" 2>"$work/err" &
pid=$!
wait_for '[ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]' || fail "the palette never showed"

xdotool key ctrl+alt+super+5
wait_for 'grep -q "Opening tool: Monocle" "$work/out"' || fail "the hot key did not open the Monocle"
monocle=""
wait_for 'monocle="$(xdotool search --onlyvisible --name "^Monocle$" 2>/dev/null | head -n1)"; [ -n "$monocle" ]' \
  || fail "no Monocle window"
eval "$(xdotool getwindowgeometry --shell "$monocle")"
read -r screen_width screen_height < <(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
[ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq "$screen_width" ] && [ "$HEIGHT" -eq "$screen_height" ] \
  || fail "the window is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole ${screen_width}x${screen_height} screen"
wait_for '[ "$(xdotool getwindowfocus)" = "$monocle" ]' || fail "the Monocle did not take the keyboard focus"

# Zoom 1 to 3, size 3 to 4, circle to rectangle, the shade and the badge on, then Escape: the
# application takes the keys in order, so the last closes the Monocle after the others acted.
xdotool key equal equal bracketright s d i Escape
wait_for 'grep -q "Closing tool: Monocle" "$work/out"' || fail "Escape did not close the Monocle"
wait_for 'grep -q "^monocle.zoom=3$" "$SOLVANDRA_SETTINGS"' || fail "the zoom was not saved"
grep -q '^monocle.sizeLevel=4$' "$SOLVANDRA_SETTINGS" || fail "the size was not saved"
grep -q '^monocle.shape=.*rectangle' "$SOLVANDRA_SETTINGS" || fail "the shape was not saved"
grep -q '^monocle.hasShade=true$' "$SOLVANDRA_SETTINGS" || fail "the shade was not saved"
grep -q '^monocle.infoVisible=true$' "$SOLVANDRA_SETTINGS" || fail "the badge was not saved"
echo ok
