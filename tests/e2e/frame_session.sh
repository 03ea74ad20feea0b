#!/usr/bin/env bash
# The real application opens the Frame with its global hot key, the Frame's own keys switch it to
# the golden grid and thicken its border, and quitting keeps its settings, never its place.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
toolbox.previousVersion=2.1
INI

launch
# The palette shows once start-up, which grabs the hot keys, is over.
eventually any_window || fail "the palette never showed"
open_by_hot_key Frame 3
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 400 ] && [ "$HEIGHT" -eq 300 ] || fail "a first Frame is not 400 x 300 (${WIDTH}x${HEIGHT})"

# The Frame window has the keyboard: golden grid, thick border, one point to the right.
eventually has_focus "$window" || fail "the Frame did not take the keyboard focus"
xdotool key m b Right
widened() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq 485 ]
}
eventually_within 5 widened || true
[ "$WIDTH" -eq 485 ] && [ "$HEIGHT" -eq 300 ] || fail "golden grid did not give 485 x 300 (${WIDTH}x${HEIGHT})"

quit
grep -q '^frame.mode=.*goldenGrid' "$SOLVANDRA_SETTINGS" || fail "the mode was not kept"
grep -q '^frame.thickBorder=true' "$SOLVANDRA_SETTINGS" || fail "the border was not kept"
grep -q '^frame.size=.*\[485,300\]' "$SOLVANDRA_SETTINGS" || fail "the size was not kept"
grep -q '^frame.goldenGridCorner=.*topLeft' "$SOLVANDRA_SETTINGS" || fail "the corner was not stored"
if grep -q '^frame.origin' "$SOLVANDRA_SETTINGS"; then fail "the origin was stored"; fi
grep -q '^toolbox.openTools=.*frame' "$SOLVANDRA_SETTINGS" || fail "the open Frame was not saved"
echo ok
