#!/usr/bin/env bash
# The command line a Linux user tries first: --help and -h print the usage and exit 0, --version
# prints the version, and a switch that neither Solvandra nor Qt knows ends with one line on
# standard error and exit status 2. None of them opens a window (a monitor on the root window sees
# every window the server creates) or writes the settings; --help needs no display at all. Qt's
# own switches still start the application.
source "$(dirname "$0")/../support/e2e.sh" "$1"

xev -root -event substructure -event property >>"$work/monitor" 2>&1 &
monitor=$!
# A property change of the script's own on the root window: once the monitor reports it, it has
# reported everything the server did before it. Set again until then: the monitor may not listen yet.
marked() {
  xprop -root -f _SOLVANDRA_TEST_MARK 8s -set _SOLVANDRA_TEST_MARK "$RANDOM"
  grep -q "_SOLVANDRA_TEST_MARK" "$work/monitor"
}
mark() { eventually marked || fail "the root window's monitor does not answer"; }
mark
: >"$work/monitor"

# Runs the application with the given arguments: `status`, $work/out and $work/err.
run() {
  status=0
  timeout 20 "$app" "$@" >"$work/out" 2>"$work/err" || status=$?
}

for help in --help -h; do
  run "$help"
  [ "$status" -eq 0 ] || fail "$help ended with $status"
  head -n1 "$work/out" | grep -qx 'Usage: solvandra \[OPTION\]\.\.\.' || fail "$help printed no usage line"
  for word in --version --touch-bar -display SOLVANDRA_SETTINGS SOLVANDRA_RESOURCES SOLVANDRA_TOUCH_BAR XDG_CONFIG_HOME; do
    grep -q -- "$word" "$work/out" || fail "$help does not mention $word"
  done
  [ ! -s "$work/err" ] || fail "$help wrote to standard error"
done

# Without any display: the usage still comes, and nothing about a missing display.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$app" --help >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "--help without a display ended with $status"
grep -q '^Usage: solvandra' "$work/out" || fail "--help without a display printed no usage"

run --version
[ "$status" -eq 0 ] || fail "--version ended with $status"
grep -qx 'Solvandra [0-9][0-9.]*' "$work/out" || fail "--version printed '$(cat "$work/out")'"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "--version printed more than one line"

for unknown in --bogus -x "--touch-bar=yes"; do
  run "$unknown"
  [ "$status" -eq 2 ] || fail "$unknown ended with $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$unknown wrote more than one line of error"
  grep -q "^solvandra: unknown option '$unknown'" "$work/err" || fail "$unknown gave '$(cat "$work/err")'"
  [ ! -s "$work/out" ] || fail "$unknown wrote to standard output"
done
run -display
[ "$status" -eq 2 ] || fail "-display without a value ended with $status"
grep -q "needs a value" "$work/err" || fail "-display without a value gave '$(cat "$work/err")'"

# A back end nobody has: one line, before any window.
status=0
SOLVANDRA_PLATFORM=wayland timeout 20 "$app" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "SOLVANDRA_PLATFORM=wayland ended with $status, not 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "SOLVANDRA_PLATFORM=wayland wrote more than one line of error"
grep -q '^solvandra: SOLVANDRA_PLATFORM is "wayland"' "$work/err" || fail "SOLVANDRA_PLATFORM=wayland gave '$(cat "$work/err")'"

# None of these runs made a window or settings; the mark comes after all of them.
mark
kill "$monitor"
xprop -root -remove _SOLVANDRA_TEST_MARK
if grep -q 'CreateNotify\|MapNotify' "$work/monitor"; then
  fail "a window was made: $(grep -m1 'CreateNotify\|MapNotify' "$work/monitor")"
fi
[ ! -e "$SOLVANDRA_SETTINGS" ] || fail "the settings were written"

# Qt's own switches (with a value, with "=", without a value) and --touch-bar still start it.
write_settings </dev/null
launch -display "$DISPLAY" -style=Fusion -reverse --touch-bar
eventually or_exited shown "Tool Palette" || true
running || fail "Qt's switches stopped the application: $(cat "$work/err")"
quit
echo "ok"
