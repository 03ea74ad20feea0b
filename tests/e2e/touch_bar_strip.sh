#!/usr/bin/env bash
# With --touch-bar the application shows its stand-in Touch Bar strip at the bottom of the screen.
# Using the strip never moves the keyboard focus: a popover opens and closes with the palette, and
# then the Ruler, keeping the key; a click on the strip's Ruler toggle opens a Ruler, whose own
# items then follow the application's, and a unit picked there is the Ruler's.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
# The strip prints where its controls lie and what it shows after every change.
export SOLVANDRA_PRINT_LAYOUT=1
unset QT_QPA_PLATFORM SOLVANDRA_TOUCH_BAR

cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=true
toolbox.openTools="[]"
toolbox.showWelcome=false
INI

fail() { echo "FAIL: $1"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }
windows_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null || true; }
has_window() { [ -n "$(windows_named "$1")" ]; }
# Checks a condition every 50 ms, for at most 10 seconds.
eventually() {
  for _ in $(seq 1 200); do "$@" && return 0; sleep 0.05; done
  return 1
}
# The strip's last report of what it shows, and the number of reports so far.
shows() { grep "^Touch Bar shows: " "$work/out" | tail -n1 | sed 's/^Touch Bar shows: //'; }
reports() { grep -c "^Touch Bar shows: " "$work/out" || true; }
shows_now() { [ "$(shows)" = "$1" ]; }
# Clicks the middle of the strip control with this name, as the strip last reported it.
control_line() { grep "^Touch Bar control $1: " "$work/out" | tail -n1 || true; }
has_control() { [ -n "$(control_line "$1")" ]; }
# The strip reports where its controls lie once it has laid them out, which may come a little later.
click_control() {
  local line x y w h
  eventually has_control "$1" || fail "the strip shows no control named '$1'"
  line="$(control_line "$1")"
  read -r x y w h <<<"$(echo "$line" | sed 's/^.*: \(-\?[0-9]*\),\(-\?[0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/')"
  eval "$(xdotool getwindowgeometry --shell "$strip")"
  xdotool mousemove "$((X + x + w / 2))" "$((Y + y + h / 2))" click 1
}
focus_is() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

"$app" --touch-bar >"$work/out" 2>"$work/err" &
pid=$!
eventually has_window "Touch Bar" || fail "no strip window"
strip="$(windows_named "Touch Bar" | head -n1)"
eval "$(xdotool getwindowgeometry --shell "$strip")"
screen_height="$(xdpyinfo | sed -n 's/^ *dimensions: *[0-9]*x\([0-9]*\) pixels.*/\1/p')"
[ "$HEIGHT" = 30 ] || fail "the strip is $HEIGHT pixels high"
[ "$((Y + HEIGHT))" = "$screen_height" ] || fail "the strip does not lie on the bottom of the screen (y $Y)"
eventually shows_now "app.toolbar app.toolbar.theme" || fail "the strip shows '$(shows)', not the tool row and theme button"

eventually has_window "Tool Palette" || fail "no palette window"
palette="$(windows_named "Tool Palette" | head -n1)"
eventually focus_is "$palette" || fail "the palette did not get the keyboard focus"

# A popover opens and closes on the strip; the palette keeps the focus throughout.
click_control Theme
eventually shows_now "popover app.toolbar.theme.expanded" || fail "the theme button opened no popover"
focus_is "$palette" || fail "a click on the strip moved the keyboard focus"
click_control Close
eventually shows_now "app.toolbar app.toolbar.theme" || fail "the popover did not close"
focus_is "$palette" || fail "closing the popover moved the keyboard focus"

# The Ruler toggle opens a Ruler, which becomes key: the strip folds the tool row and shows the Ruler's items.
click_control Ruler
eventually has_window Ruler || fail "no Ruler window after the click on the strip"
grep -q "^Opening tool: Ruler$" "$work/out" || fail "no opening line"
ruler="$(windows_named Ruler | head -n1)"
eventually focus_is "$ruler" || fail "the new Ruler did not get the keyboard focus"
eventually shows_now "app.toolbar ruler.actions" || fail "the strip shows '$(shows)' while the Ruler is key"

# Picking a unit and opening the folded tool row leave the Ruler key (its items would go otherwise).
click_control "Unit/in"
before="$(reports)"
click_control app.toolbar
eventually shows_now "popover app.toolbar.expanded" || fail "the folded tool row did not open"
focus_is "$ruler" || fail "a click on the strip took the keyboard focus from the Ruler"
click_control Close
eventually shows_now "app.toolbar ruler.actions" || fail "the strip shows '$(shows)' after the popover closed"
[ "$(reports)" -gt "$before" ] || fail "the strip did not report its changes"
focus_is "$ruler" || fail "the Ruler lost the keyboard focus"

kill -TERM "$pid"
wait "$pid" || fail "the quit did not end cleanly"
pid=""
grep -q '^ruler.unit=.*inch' "$SOLVANDRA_SETTINGS" || fail "the unit picked on the strip was not the Ruler's"
echo ok
