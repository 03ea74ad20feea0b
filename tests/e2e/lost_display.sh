#!/usr/bin/env bash
# When the X server goes away under the application (log-out, a crashed server), the session's
# changes are saved all the same: a tool opened since launch and the running version are in the
# settings file after the server was killed. A write to a peer that went away (the server's
# socket, or here first a standard output nobody reads any more) never ends it before it saves.
source "$(dirname "$0")/../support/e2e.sh" "$1"

# A server of this test's own, to kill.
start_xvfb
export DISPLAY="$xvfb_display"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
toolbox.previousVersion=1.0
INI

# Standard output goes to a reader that leaves once the application has started (the terminal it
# was started from closed).
mkfifo "$work/stdout"
cat "$work/stdout" >"$work/out" &
reader=$!
"$app" >"$work/stdout" 2>"$work/err" &
pid=$!
eventually shown "Tool Palette" || fail "no palette"
kill "$reader" 2>/dev/null || true
wait "$reader" 2>/dev/null || true

# A change of this session: the Ruler's hot key opens a Ruler, and says so on standard output.
xdotool key ctrl+alt+super+2
# The Ruler by its title: the palette and the welcome tour (shown after an update) are open too.
eventually or_exited shown Ruler || true
running || { wait "$pid" || fail "ended with $? writing to a standard output nobody reads"; }
eventually shown Ruler || fail "the hot key opened no Ruler"

kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null || true
timeout 20 tail --pid="$pid" -f /dev/null || fail "still running without its X server"
status=0
wait "$pid" || status=$?
pid=""

grep -q '^toolbox.openTools=.*ruler' "$SOLVANDRA_SETTINGS" || fail "the Ruler opened in this session was not saved (exit $status)"
version="$(sed -n 's/^toolbox.previousVersion=//p' "$SOLVANDRA_SETTINGS")"
[ -n "$version" ] && [ "$version" != "1.0" ] || fail "the running version was not recorded (exit $status)"
grep -q '^theme.mode=' "$SOLVANDRA_SETTINGS" || fail "the theme was not saved (exit $status)"
grep -q '^preferences.showNotifications=' "$SOLVANDRA_SETTINGS" || fail "the preferences were not saved (exit $status)"
echo ok
