#!/usr/bin/env bash
# The real application opens the Monocle with its global hot key as one window around the pointer;
# its keys change the zoom, the size, the shape, the shade and the badge, Escape closes it, and
# the settings are in the file afterwards.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
INI

launch
eventually any_window || fail "the palette never showed"

open_by_hot_key Monocle 5
# Only as large as the magnifier it draws, around the pointer and on the screen.
eval "$(xdotool getmouselocation --shell | sed 's/^/POINTER_/')"
eval "$(xdotool getwindowgeometry --shell "$window")"
IFS=x read -r screen_width screen_height <<<"$(screen_size)"
[ "$X" -le "$POINTER_X" ] && [ "$POINTER_X" -lt $((X + WIDTH)) ] && [ "$Y" -le "$POINTER_Y" ] \
  && [ "$POINTER_Y" -lt $((Y + HEIGHT)) ] || fail "the window ${WIDTH}x${HEIGHT}+${X}+${Y} is not around the pointer at $POINTER_X,$POINTER_Y"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] && [ $((Y + HEIGHT)) -le "$screen_height" ] \
  && [ "$WIDTH" -lt "$screen_width" ] || fail "the window ${WIDTH}x${HEIGHT}+${X}+${Y} is not a part of the $(screen_size) screen"
eventually has_focus "$window" || fail "the Monocle did not take the keyboard focus"

# Zoom 1 to 3, size 3 to 4, circle to rectangle, the shade and the badge on, then Escape: the
# application takes the keys in order, so the last closes the Monocle after the others acted.
xdotool key equal equal bracketright s d i Escape
eventually grep -q "Closing tool: Monocle" "$work/out" || fail "Escape did not close the Monocle"
eventually grep -q "^monocle.zoom=3$" "$SOLVANDRA_SETTINGS" || fail "the zoom was not saved"
grep -q '^monocle.sizeLevel=4$' "$SOLVANDRA_SETTINGS" || fail "the size was not saved"
grep -q '^monocle.shape=.*rectangle' "$SOLVANDRA_SETTINGS" || fail "the shape was not saved"
grep -q '^monocle.hasShade=true$' "$SOLVANDRA_SETTINGS" || fail "the shade was not saved"
grep -q '^monocle.infoVisible=true$' "$SOLVANDRA_SETTINGS" || fail "the badge was not saved"
echo ok
