#!/usr/bin/env bash
# The real application opens the Frame with its global hot key, the Frame's own keys switch it to
# the golden grid and thicken its border, and quitting keeps its settings, never its place.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

cat >"$work/settings.conf" <<'INI'
[General]
toolbox.open=false
toolbox.openTools=[]
toolbox.showWelcome=false
toolbox.previousVersion=2.1
INI

fail() { echo "FAIL: $1"; echo "--- settings"; cat "$work/settings.conf"; echo "--- stdout"; cat "$work/out"; exit 1; }
frame_window() { xdotool search --all --onlyvisible --pid "$pid" --name '^Frame$' 2>/dev/null | head -n1 || true; }

"$app" >"$work/out" 2>"$work/err" &
pid=$!
# The hot keys are grabbed during start-up: press again until a Frame shows, a few times at most.
window=""
for _ in $(seq 1 5); do
  sleep 1
  xdotool key ctrl+alt+super+3
  for _ in $(seq 1 20); do window="$(frame_window)"; [ -n "$window" ] && break; sleep 0.1; done
  [ -n "$window" ] && break
done
[ -n "$window" ] || fail "the hot key opened no Frame"
grep -q "Opening tool: Frame" "$work/out" || fail "no opening line"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 400 ] && [ "$HEIGHT" -eq 300 ] || fail "a first Frame is not 400 x 300 (${WIDTH}x${HEIGHT})"

# The Frame window has the keyboard: golden grid, thick border, one point to the right.
xdotool key m b Right
for _ in $(seq 1 50); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq 485 ] && break
  sleep 0.1
done
[ "$WIDTH" -eq 485 ] && [ "$HEIGHT" -eq 300 ] || fail "golden grid did not give 485 x 300 (${WIDTH}x${HEIGHT})"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q '^frame.mode=.*goldenGrid' "$work/settings.conf" || fail "the mode was not kept"
grep -q '^frame.thickBorder=true' "$work/settings.conf" || fail "the border was not kept"
grep -q '^frame.size=.*\[485,300\]' "$work/settings.conf" || fail "the size was not kept"
grep -q '^frame.goldenGridCorner=.*topLeft' "$work/settings.conf" || fail "the corner was not stored"
if grep -q '^frame.origin' "$work/settings.conf"; then fail "the origin was stored"; fi
grep -q '^toolbox.openTools=.*frame' "$work/settings.conf" || fail "the open Frame was not saved"
echo ok
