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
echo "ok"
