#!/usr/bin/env bash
# One application per user and display. A second launch hands over to the running application,
# which comes forward with the palette, hidden windows included, and exits 0 without drawing
# anything itself. "Hide" has a way back: the second launch, or a tool's hot key. The same user's
# application on another display never writes the settings file the first one has. Another
# process of the same user that floods the application's socket, or an application that hangs,
# never leaves a later launch waiting for ever nor the session unsaved.
source "$(dirname "$0")/../support/e2e.sh" "$1"

# The descriptors most desktops give a process.
ulimit -Sn 1024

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

# Another process of the same user opens connections to the application's socket as fast as
# they are taken, up to $1, and keeps them: `flood` is that process, $work/flood.log says how many
# it made.
start_flood() {
  local log="$work/flood.log"
  rm -f "$log"
  /usr/bin/python3 - "$(echo "$XDG_RUNTIME_DIR"/*.socket)" "$1" >"$log" 2>&1 <<'PY' &
import errno, resource, socket, sys, time
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
held, refused = [], 0
while len(held) < int(sys.argv[2]) and refused < 200:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(sys.argv[1])
        held.append(s)
        refused = 0
    except OSError as e:
        s.close()
        if e.errno != errno.EAGAIN:
            raise
        refused += 1
        time.sleep(0.005)
print("connected", len(held), flush=True)
time.sleep(600)
PY
  flood=$!
  eventually_within 60 grep -q connected "$log" || fail "the flood did not finish"
}

# A thousand connections that say nothing: a later launch still gets through.
start_flood 1100
second_launch
kill "$flood"

# A running application that hangs, its queue of connections full: a later launch gives up after
# a few seconds with a line that says so.
kill -STOP "$pid"
start_flood 100
status=0
timeout 30 "$app" >"$work/hung.out" 2>"$work/hung.err" || status=$?
kill -CONT "$pid"
kill "$flood"
[ "$status" -eq 1 ] || fail "a launch beside a hung application ended with $status"
grep -q "did not answer within" "$work/hung.err" || fail "a launch beside a hung application did not say why it ended"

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

# After all that the application still saves the session: the Lens opened above.
quit
grep -q '^toolbox.openTools=.*lens' "$SOLVANDRA_SETTINGS" || fail "the session was not saved"
echo ok
