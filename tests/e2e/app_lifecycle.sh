#!/usr/bin/env bash
# The real application starts on the test X server, stays up, and quits cleanly on SIGTERM.
# Also: without a display it refuses to start with one clear line, the -display switch alone names
# the server, and a launch from a menu with startup notification ends the launcher's feedback even
# when the launch shows no window of its own (it hands over to the running application).
source "$(dirname "$0")/../support/e2e.sh" "$1"

if env -u DISPLAY -u WAYLAND_DISPLAY "$app" >"$work/out" 2>"$work/err"; then
  fail "started without a display"
fi
grep -q "needs an X11 display" "$work/err" || fail "no clear message"

launch
# A first launch shows the palette and opens one Lens, the last of its start-up work: the
# application must still run once both are up.
palette_and_lens() { shown "Tool Palette" && shown Lens; }
eventually or_exited palette_and_lens || true
running || fail "exited early"
palette_and_lens || fail "no palette and Lens on a first launch"
quit

# The server named on the command line, with no DISPLAY at all: settings from the run above, so
# the palette comes back.
display="$DISPLAY"
env -u DISPLAY "$app" -display "$display" >"$work/out" 2>"$work/err" &
pid=$!
eventually or_exited shown "Tool Palette" || true
shown "Tool Palette" || fail "no palette with -display $display"
quit

# A second launch hands over to the running application and shows no window itself, so nothing
# of Qt's ends its launcher feedback: it must end it. A monitor on the root window sees the
# startup messages as the desktop does; a property change of its own tells when it listens.
launch
eventually shown "Tool Palette" || fail "no palette for the second launch to hand over to"
xev -root -event property >"$work/monitor" 2>&1 &
monitor=$!
marked() {
  xprop -root -f _SOLVANDRA_TEST_MARK 8s -set _SOLVANDRA_TEST_MARK "$RANDOM"
  grep -q _SOLVANDRA_TEST_MARK "$work/monitor"
}
eventually marked || true
status=0
DESKTOP_STARTUP_ID="solvandra-lifecycle_TIME0" timeout 20 "$app" >"$work/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second launch ended with $status"
eventually_within 5 grep -q _NET_STARTUP_INFO_BEGIN "$work/monitor" || true
xprop -root -remove _SOLVANDRA_TEST_MARK
kill "$monitor"
grep -q _NET_STARTUP_INFO_BEGIN "$work/monitor" || fail "the second launch left its launcher feedback up"
quit
echo "ok"
