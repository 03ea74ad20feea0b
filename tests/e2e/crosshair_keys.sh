#!/usr/bin/env bash
# The real application opens the Crosshair with its global hot key as one overlay over the
# screen; its keys change the mode and the sensitivity, Escape closes it, and both settings are
# in the file afterwards.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
INI

launch
eventually any_window || fail "the palette never showed"

open_by_hot_key Crosshair 6
expect_whole_screen "$window" "the overlay"
eventually has_focus "$window" || fail "the overlay did not take the keyboard focus"

# Two modes on (bounding box) and one sensitivity step (medium to high), then Escape: the
# overlay has the keyboard, so they reach it in this order.
xdotool key m m s Escape
eventually grep -q "Closing tool: Crosshair" "$work/out" || fail "Escape did not close the Crosshair"
eventually grep -q "^crosshair.mode=.*boundingBox" "$SOLVANDRA_SETTINGS" || fail "the mode was not saved"
grep -q '^crosshair.sensitivity=.*high' "$SOLVANDRA_SETTINGS" || fail "the sensitivity was not saved"
echo ok
