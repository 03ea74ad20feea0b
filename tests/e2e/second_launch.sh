#!/usr/bin/env bash
# One application per user and display. A second launch hands over to the running application,
# which comes forward with the palette, hidden windows included, and exits 0 without drawing
# anything itself. "Hide" has a way back: the second launch, or a tool's hot key. The same user's
# application on another display never writes the settings file the first one has.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=false
toolbox.openTools="[\"ruler\"]"
preferences.activateOnOpen=false
INI

count_is() { [ "$(window_count)" -eq "$1" ]; }
wait_for_count() {
  eventually count_is "$1" || fail "$2 (expected $1 windows, found $(window_count))"
}
second_launch() {
  local status=0
  timeout 20 "$app" >"$work/second.out" 2>"$work/second.err" || status=$?
  [ "$status" -eq 0 ] || fail "the second launch ended with $status"
  grep -q "already running" "$work/second.out" || fail "the second launch said nothing"
  if grep -q "Opening tool" "$work/second.out"; then fail "the second launch opened tools itself"; fi
}

launch
wait_for_count 1 "the stored Ruler did not open"

# The second launch: the running application shows its palette.
second_launch
wait_for_count 2 "the palette did not come forward"
palette="$(window_named "Tool Palette")"
[ -n "$palette" ] || fail "the window that came is not the palette"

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
all_three() { shown Lens && shown Ruler && shown "Tool Palette"; }
eventually all_three || fail "the hot key did not bring the hidden windows back with the Lens"

# The same user on another display: another application, which must not write the settings
# file the first one has.
start_xvfb
before="$(md5sum <"$SOLVANDRA_SETTINGS")"
DISPLAY="$xvfb_display" "$app" >"$work/other.out" 2>"$work/other.err" &
other=$!
eventually grep -q "Opening tool: Ruler" "$work/other.out" || true
grep -q "will not be saved" "$work/other.err" || fail "no word about the shared settings"
kill -TERM "$other"
wait "$other" || fail "the other display's application did not quit cleanly"
[ "$(md5sum <"$SOLVANDRA_SETTINGS")" = "$before" ] || fail "the other display's application wrote the settings"
echo ok
