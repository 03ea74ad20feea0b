#!/usr/bin/env bash
# The real application starts on the test X server, stays up, and quits cleanly on SIGTERM.
# Also: without a display it refuses to start with one clear line.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

if env -u DISPLAY -u WAYLAND_DISPLAY "$app" >"$work/out" 2>"$work/err"; then
  echo "FAIL: started without a display"; exit 1
fi
grep -q "needs an X11 display" "$work/err" || { echo "FAIL: no clear message:"; cat "$work/err"; exit 1; }

"$app" >"$work/out" 2>"$work/err" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: exited early"; cat "$work/err"; exit 1
fi
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit code $status after SIGTERM"; cat "$work/err"; exit 1
fi
echo "ok"
