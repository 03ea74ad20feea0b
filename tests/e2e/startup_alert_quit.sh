#!/usr/bin/env bash
# On an X server without Composite the application alerts at start-up that it cannot see other
# windows. Logging out while that alert waits (SIGTERM) must still end the application cleanly.
source "$(dirname "$0")/../support/e2e.sh" "$1"

# A server of its own, without Composite.
start_xvfb -extension Composite -noreset
export DISPLAY="$xvfb_display"

launch
eventually shown Solvandra || fail "no start-up alert"

kill -TERM "$pid"
eventually exited || fail "still running 10 s after SIGTERM while the alert was up"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after SIGTERM"
echo "ok"
