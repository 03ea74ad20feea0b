#!/usr/bin/env bash
# The real application starts on the test X server, stays up, and quits cleanly on SIGTERM.
# Also: without a display it refuses to start with one clear line, the -display switch alone names
# the server, and a launch from a menu with startup notification ends the launcher's feedback even
# when the launch shows no window of its own (it hands over to the running application).
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'kill -KILL "${pid:-}" "${monitor:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

if env -u DISPLAY -u WAYLAND_DISPLAY "$app" >"$work/out" 2>"$work/err"; then
  echo "FAIL: started without a display"; exit 1
fi
grep -q "needs an X11 display" "$work/err" || { echo "FAIL: no clear message:"; cat "$work/err"; exit 1; }

"$app" >"$work/out" 2>"$work/err" &
pid=$!
# A first launch shows the palette and opens one Lens, the last of its start-up work: the
# application must still run once both are up.
shown() { [ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null)" ]; }
for _ in $(seq 1 200); do
  shown "Tool Palette" && shown Lens && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if ! kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: exited early"; cat "$work/err"; exit 1
fi
shown "Tool Palette" && shown Lens || { echo "FAIL: no palette and Lens on a first launch"; cat "$work/out" "$work/err"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit code $status after SIGTERM"; cat "$work/err"; exit 1
fi

# The server named on the command line, with no DISPLAY at all: settings from the run above, so
# the palette comes back.
display="$DISPLAY"
env -u DISPLAY "$app" -display "$display" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 1 200); do
  shown "Tool Palette" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
shown "Tool Palette" || { echo "FAIL: no palette with -display $display"; cat "$work/out" "$work/err"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status after SIGTERM (-display)"; cat "$work/err"; exit 1; }

# A second launch hands over to the running application and shows no window itself, so nothing
# of Qt's ends its launcher feedback: it must end it. A monitor on the root window sees the
# startup messages as the desktop does; a property change of its own tells when it listens.
"$app" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 1 200); do shown "Tool Palette" && break; sleep 0.05; done
shown "Tool Palette" || { echo "FAIL: no palette for the second launch to hand over to"; cat "$work/err"; exit 1; }
xev -root -event property >"$work/monitor" 2>&1 &
monitor=$!
for i in $(seq 1 200); do
  xprop -root -f _SOLVANDRA_TEST_MARK 8s -set _SOLVANDRA_TEST_MARK "$i"
  grep -q _SOLVANDRA_TEST_MARK "$work/monitor" && break
  sleep 0.05
done
status=0
DESKTOP_STARTUP_ID="solvandra-lifecycle_TIME0" timeout 20 "$app" >"$work/second" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the second launch ended with $status"; cat "$work/second"; exit 1; }
for _ in $(seq 1 100); do grep -q _NET_STARTUP_INFO_BEGIN "$work/monitor" && break; sleep 0.05; done
xprop -root -remove _SOLVANDRA_TEST_MARK
kill "$monitor"
grep -q _NET_STARTUP_INFO_BEGIN "$work/monitor" || { echo "FAIL: the second launch left its launcher feedback up"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status after SIGTERM"; cat "$work/err"; exit 1; }
echo "ok"
