#!/usr/bin/env bash
# One application per user and display. A second launch hands over to the running application,
# which comes forward with the palette, hidden windows included, and exits 0 without drawing
# anything itself. "Hide" has a way back: the second launch, or a tool's hot key. The same user's
# application on another display never writes the settings file the first one has.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
other=""
xvfb=""
cleanup() {
  for p in $other $pid; do kill -KILL "$p" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" SOLVANDRA_SETTINGS="$work/settings.conf"
mkdir -m 700 "$work/run"
unset QT_QPA_PLATFORM

cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=false
toolbox.openTools="[\"ruler\"]"
toolbox.showWelcome=false
preferences.activateOnOpen=false
INI

count_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -c . || true; }
wait_for_count() {
  for _ in $(seq 1 100); do [ "$(count_windows)" -eq "$1" ] && return 0; sleep 0.1; done
  echo "FAIL: $2 (expected $1 windows, found $(count_windows))"; cat "$work/out" "$work/err"; exit 1
}
second_launch() {
  local status=0
  timeout 20 "$app" >"$work/second.out" 2>"$work/second.err" || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: the second launch ended with $status"; cat "$work/second.out" "$work/second.err"; exit 1; }
  grep -q "already running" "$work/second.out" || { echo "FAIL: the second launch said nothing"; cat "$work/second.out"; exit 1; }
  if grep -q "Opening tool" "$work/second.out"; then echo "FAIL: the second launch opened tools itself"; exit 1; fi
}

"$app" >"$work/out" 2>"$work/err" &
pid=$!
wait_for_count 1 "the stored Ruler did not open"

# The second launch: the running application shows its palette.
second_launch
wait_for_count 2 "the palette did not come forward"
palette="$(xdotool search --all --onlyvisible --pid "$pid" --name "^Tool Palette$" | head -n1)"
[ -n "$palette" ] || { echo "FAIL: the window that came is not the palette"; exit 1; }

# Hide, then a second launch: everything hidden comes back.
xdotool windowactivate --sync "$palette" 2>/dev/null || xdotool windowfocus --sync "$palette"
xdotool key ctrl+h
wait_for_count 0 "Hide left windows on screen"
second_launch
wait_for_count 2 "the hidden windows did not come back on a second launch"

# Hide, then the Lens's hot key: the Lens opens and the hidden windows come back with it, also
# when opening a tool does not bring the application to the front (as set above).
xdotool windowfocus --sync "$palette"
xdotool key ctrl+h
wait_for_count 0 "Hide left windows on screen"
xdotool key ctrl+alt+super+1
# The Lens brings panels of its own: look for the three windows by their titles.
shown() { [ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null)" ]; }
for _ in $(seq 1 100); do shown Lens && shown Ruler && shown "Tool Palette" && break; sleep 0.1; done
shown Lens && shown Ruler && shown "Tool Palette" \
  || { echo "FAIL: the hot key did not bring the hidden windows back with the Lens"; cat "$work/out" "$work/err"; exit 1; }

# The same user on another display: another application, which must not write the settings
# file the first one has.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb=$!
number="$(timeout 20 head -n 1 "$work/displayfd" || true)"
[ -n "$number" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
before="$(md5sum <"$SOLVANDRA_SETTINGS")"
DISPLAY=":$number" "$app" >"$work/other.out" 2>"$work/other.err" &
other=$!
for _ in $(seq 1 100); do grep -q "Opening tool: Ruler" "$work/other.out" && break; sleep 0.1; done
grep -q "will not be saved" "$work/other.err" || { echo "FAIL: no word about the shared settings"; cat "$work/other.err"; exit 1; }
kill -TERM "$other"
wait "$other" || { echo "FAIL: the other display's application did not quit cleanly"; exit 1; }
other=""
[ "$(md5sum <"$SOLVANDRA_SETTINGS")" = "$before" ] || { echo "FAIL: the other display's application wrote the settings"; exit 1; }
echo ok
