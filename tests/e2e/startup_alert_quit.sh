#!/usr/bin/env bash
# On an X server without Composite the application alerts at start-up that it cannot see other
# windows. Logging out while that alert waits (SIGTERM) must still end the application cleanly.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
xvfb=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

# A server of its own, without Composite; it picks a free display number itself.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -extension Composite -nolisten tcp -noreset 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
number="$(timeout 20 head -n 1 "$work/displayfd" || true)"
[ -n "$number" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"

"$app" >"$work/out" 2>"$work/err" &
pid=$!
shown=""
for _ in $(seq 1 100); do
  if xdotool search --onlyvisible --name '^Solvandra$' >/dev/null 2>&1; then shown=yes; break; fi
  sleep 0.1
done
[ -n "$shown" ] || { echo "FAIL: no start-up alert"; cat "$work/err"; exit 1; }

kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: still running 10 s after SIGTERM while the alert was up"; exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status after SIGTERM"; cat "$work/err"; exit 1; }
echo "ok"
