#!/usr/bin/env bash
# The real application shows its tool palette; a click on the palette's Lens button opens a Lens
# (a window titled "Lens" appears) and a second click closes it again.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
# The palette prints where its tool buttons lie.
export SOLVANDRA_PRINT_LAYOUT=1
unset QT_QPA_PLATFORM

# A known start: no tool reopened from a last session, no tour, and the palette in the vertical
# layout, which is not the default: a fixture the application could not read would show.
cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=true
toolbox.openTools="[]"
toolbox.showWelcome=false
toolbox.layout="\"vertical\""
INI

fail() { echo "FAIL: $1"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }
# The application's visible windows whose title is exactly $1.
windows_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null || true; }
has_window() { [ -n "$(windows_named "$1")" ]; }
no_window() { [ -z "$(windows_named "$1")" ]; }
# Checks a condition every 50 ms, for at most 10 seconds.
eventually() {
  for _ in $(seq 1 200); do "$@" && return 0; sleep 0.05; done
  return 1
}
button_line() { grep -m1 "^Palette button Lens: " "$work/out" 2>/dev/null; }

"$app" >"$work/out" 2>"$work/err" &
pid=$!
eventually has_window "Tool Palette" || fail "no palette window"
eventually button_line >/dev/null || fail "the palette did not say where its Lens button is"
palette="$(windows_named "Tool Palette" | head -n1)"
# Out of the way of the tool windows, which open near the middle of the screen.
xdotool windowmove --sync "$palette" 20 20
eval "$(xdotool getwindowgeometry --shell "$palette")"
[ "$HEIGHT" -gt "$WIDTH" ] || fail "the palette is not vertical (${WIDTH}x${HEIGHT}): the settings fixture was not read"

# "Palette button Lens: x,y wxh", in window coordinates.
read -r bx by bw bh <<<"$(button_line | sed 's/^Palette button Lens: \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/')"
[ -n "${bh:-}" ] || fail "unreadable button line: $(button_line)"
xdotool mousemove "$((X + bx + bw / 2))" "$((Y + by + bh / 2))" click 1
eventually has_window Lens || fail "no Lens window after the click"
grep -q "^Opening tool: Lens$" "$work/out" || fail "no opening line"

# The pointer is still over the button.
xdotool click 1
eventually no_window Lens || fail "the Lens window stayed after the second click"
grep -q "^Closing tool: Lens$" "$work/out" || fail "no closing line"
has_window "Tool Palette" || fail "the palette went away"
echo "ok"
