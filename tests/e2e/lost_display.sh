#!/usr/bin/env bash
# When the X server goes away under the application (log-out, a crashed server), the session's
# changes are saved all the same: a tool opened since launch and the running version are in the
# settings file after the server was killed.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
xvfb=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" SOLVANDRA_SETTINGS="$work/settings.conf"
mkdir -m 700 "$work/run"
unset QT_QPA_PLATFORM

# A server of this test's own, to kill: it picks a free display number itself.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb=$!
number="$(timeout 20 head -n 1 "$work/displayfd" || true)"
[ -n "$number" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"

cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=true
toolbox.openTools=[]
toolbox.showWelcome=false
toolbox.previousVersion=1.0
INI

"$app" >"$work/out" 2>"$work/err" &
pid=$!
timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --name "^Tool Palette$" >/dev/null 2>&1 \
  || { echo "FAIL: no palette"; cat "$work/out" "$work/err"; exit 1; }

# A change of this session: the Ruler's hot key opens a Ruler.
xdotool key ctrl+alt+super+2
for _ in $(seq 1 100); do grep -q "Opening tool: Ruler" "$work/out" && break; sleep 0.1; done
grep -q "Opening tool: Ruler" "$work/out" || { echo "FAIL: the hot key opened no Ruler"; cat "$work/out" "$work/err"; exit 1; }
for _ in $(seq 1 100); do
  [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -c .)" -ge 2 ] && break; sleep 0.1
done

kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""
status=0
timeout 20 tail --pid="$pid" -f /dev/null || { echo "FAIL: still running without its X server"; exit 1; }
wait "$pid" || status=$?
pid=""

fail() { echo "FAIL: $1 (exit $status)"; echo "--- settings"; cat "$SOLVANDRA_SETTINGS"; echo "--- stderr"; cat "$work/err"; exit 1; }
grep -q '^toolbox.openTools=.*ruler' "$SOLVANDRA_SETTINGS" || fail "the Ruler opened in this session was not saved"
version="$(sed -n 's/^toolbox.previousVersion=//p' "$SOLVANDRA_SETTINGS")"
[ -n "$version" ] && [ "$version" != "1.0" ] || fail "the running version was not recorded"
grep -q '^theme.mode=' "$SOLVANDRA_SETTINGS" || fail "the theme was not saved"
grep -q '^preferences.showNotifications=' "$SOLVANDRA_SETTINGS" || fail "the preferences were not saved"
echo ok
