# The set-up every end-to-end script shares. Sourced, with the application's path, as
#
#     source "$(dirname "$0")/../support/e2e.sh" "$1"
#
# It lives outside tests/e2e, where every script is a test of its own.
#
# After it: `app` is the executable, `work` a folder of the script's own (removed at the end),
# HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and SOLVANDRA_SETTINGS point into it, and Qt picks the
# X server in DISPLAY. The runtime folder of its own keeps the application's single-instance
# socket apart from every other script and run. At the end, failed or not, every process the
# script started in the background (the application, a server of its own) is killed.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""

# Scripts with more to undo define e2e_cleanup_hook; it runs before the work folder goes.
e2e_cleanup() {
  local started
  started="$(jobs -p)"
  [ -z "$started" ] || kill -KILL $started 2>/dev/null || true
  wait 2>/dev/null || true
  if declare -F e2e_cleanup_hook >/dev/null; then e2e_cleanup_hook; fi
  rm -rf "$work"
}
trap e2e_cleanup EXIT

export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" SOLVANDRA_SETTINGS="$work/settings.conf"
mkdir -m 700 "$work/run"
unset QT_QPA_PLATFORM

# Writes the settings file the application starts with: the [General] group, the tour already
# seen, and the lines on standard input.
write_settings() {
  { echo "[General]"; echo "toolbox.showWelcome=false"; cat; } >"$SOLVANDRA_SETTINGS"
}

# Ends the script as failed: the reason, then the settings file and what the applications and
# servers of this script wrote.
fail() {
  echo "FAIL: $*"
  if [ -f "$SOLVANDRA_SETTINGS" ]; then echo "--- settings"; cat "$SOLVANDRA_SETTINGS"; fi
  local file
  for file in "$work"/out* "$work"/err* "$work"/*.out "$work"/*.err "$work"/*.log; do
    [ -f "$file" ] && { echo "--- ${file#"$work"/}"; cat "$file"; }
  done
  exit 1
}

# Runs a command every 50 ms until it succeeds, for at most the given seconds; fails (returns 1)
# when the time is up.
eventually_within() {
  local seconds="$1" _
  shift
  for _ in $(seq 1 $((seconds * 20))); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
eventually() { eventually_within 10 "$@"; }

# Starts the application in the background with the given arguments: `pid` is its process,
# $work/out and $work/err what it writes (started afresh on each launch).
launch() {
  "$app" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
}

# Ends the application as logging out does (SIGTERM); it must exit with 0.
quit() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after SIGTERM"
}

running() { kill -0 "$pid" 2>/dev/null; }
exited() { ! running; }
# Succeeds when the command does or once the application has exited: a wait that ends early.
or_exited() { ! running || "$@"; }

# The application's visible windows whose title is exactly $1, one id a line. With --pid and
# --name together xdotool needs --all, or it matches windows that meet either.
windows_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null || true; }
window_named() { windows_named "$1" | head -n1; }
shown() { [ -n "$(windows_named "$1")" ]; }
not_shown() { [ -z "$(windows_named "$1")" ]; }
# All of the application's visible windows, whatever their titles.
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true; }
window_count() { windows | grep -c . || true; }
any_window() { [ -n "$(windows)" ]; }
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
# Whether any client's visible window is titled exactly $1.
shown_anywhere() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ]; }

# Presses the global hot key Ctrl+Alt+Super+$2 of the tool named $1 and waits for the
# application's line that opens it and for its window: `window` is that window.
open_by_hot_key() {
  xdotool key "ctrl+alt+super+$2"
  eventually grep -q "Opening tool: $1" "$work/out" || fail "the hot key did not open the $1"
  eventually shown "$1" || fail "no $1 window"
  window="$(window_named "$1")"
}

# The screen's size, as WIDTHxHEIGHT.
screen_size() { xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p'; }

# Fails unless the window covers the whole screen from its top left; $2 names it in the message.
expect_whole_screen() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "${WIDTH}x${HEIGHT}" = "$(screen_size)" ] \
    || fail "$2 is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole $(screen_size) screen"
}

# Starts an X server of the script's own, on a free display it picks itself; extra arguments go
# to Xvfb. Sets `xvfb` (its process) and `xvfb_display` (":N").
start_xvfb() {
  # A server that another one is just leaving can lose its socket to the old one's clean-up and be
  # unreachable although it started: such a server is replaced by a new one.
  local attempt number
  for attempt in 1 2 3; do
    rm -f "$work/displayfd"
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    number="$(timeout 20 head -n 1 "$work/displayfd" || true)"
    [ -n "$number" ] || fail "Xvfb did not start"
    xvfb_display=":$number"
    DISPLAY="$xvfb_display" xdpyinfo >/dev/null 2>&1 && return 0
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
  done
  fail "Xvfb started but could not be reached"
}
