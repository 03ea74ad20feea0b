#!/usr/bin/env bash
# The global hot key opens a Ruler over the whole screen under the mouse; its keys move it and
# change its unit; quitting saves its settings, and the next launch opens it again where it was.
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
ruler_window() { xdotool search --all --onlyvisible --pid "$pid" --name '^Ruler$' 2>/dev/null | head -n1 || true; }
wait_for_ruler() {
  for _ in $(seq 1 100); do
    [ -n "$(ruler_window)" ] && return 0
    sleep 0.1
  done
  return 1
}

"$app" >"$work/out" 2>"$work/err" &
pid=$!
# The palette shows once start-up, hot keys included, is done.
for _ in $(seq 1 100); do [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break; sleep 0.1; done
[ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] || fail "the application showed no palette"
xdotool mousemove 600 400
xdotool key ctrl+alt+super+2
wait_for_ruler || fail "the hot key opened no Ruler window"
eval "$(xdotool getwindowgeometry --shell "$(ruler_window)")"
screen="$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p')"
[ "${WIDTH}x${HEIGHT}" = "$screen" ] || fail "the Ruler window is ${WIDTH}x${HEIGHT}, the screen $screen"

# The window has the keyboard: Shift+Right moves by 10, U goes from pixels to inches.
for _ in $(seq 1 50); do [ "$(xdotool getwindowfocus)" = "$(ruler_window)" ] && break; sleep 0.1; done
windows_before="$(xdotool search --onlyvisible --pid "$pid" | wc -l)"
xdotool key shift+Right shift+Right u
# The unit notice comes up after the keys before it have been handled.
for _ in $(seq 1 100); do
  [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows_before" ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows_before" ] || fail "no notice of the new unit"
kill -TERM "$pid"
wait "$pid" || fail "the quit did not end cleanly"
pid=""
grep -q '^ruler.location="\[420.0,300.0\]"' "$SOLVANDRA_SETTINGS" || fail "the moved location was not saved"
grep -q '^ruler.unit=.*inch' "$SOLVANDRA_SETTINGS" || fail "the unit was not saved"
grep -q '^toolbox.openTools=.*ruler' "$SOLVANDRA_SETTINGS" || fail "the open Ruler was not recorded"

"$app" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_ruler || fail "the Ruler did not open again at the next launch"
grep -q "Opening tool: Ruler" "$work/out" || fail "no opening line"
echo ok
