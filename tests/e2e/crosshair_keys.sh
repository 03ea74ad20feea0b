#!/usr/bin/env bash
# The real application opens the Crosshair with its global hot key as one overlay over the
# screen; its keys change the mode and the sensitivity, Escape closes it, and both settings are
# in the file afterwards.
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

xdotool key ctrl+alt+super+6
wait_for 'grep -q "Opening tool: Crosshair" "$work/out"' || fail "the hot key did not open the Crosshair"
overlay=""
wait_for 'overlay="$(xdotool search --onlyvisible --name "^Crosshair$" 2>/dev/null | head -n1)"; [ -n "$overlay" ]' \
  || fail "no Crosshair overlay window"
eval "$(xdotool getwindowgeometry --shell "$overlay")"
read -r screen_width screen_height < <(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
[ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq "$screen_width" ] && [ "$HEIGHT" -eq "$screen_height" ] \
  || fail "the overlay is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole ${screen_width}x${screen_height} screen"
wait_for '[ "$(xdotool getwindowfocus)" = "$overlay" ]' || fail "the overlay did not take the keyboard focus"

# Two modes on (bounding box) and one sensitivity step (medium to high), then Escape.
xdotool key m m s
sleep 0.5
xdotool key Escape
wait_for 'grep -q "Closing tool: Crosshair" "$work/out"' || fail "Escape did not close the Crosshair"
wait_for 'grep -q "^crosshair.mode=.*boundingBox" "$SOLVANDRA_SETTINGS"' || fail "the mode was not saved"
grep -q '^crosshair.sensitivity=.*high' "$SOLVANDRA_SETTINGS" || fail "the sensitivity was not saved"
echo ok
