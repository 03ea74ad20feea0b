#!/usr/bin/env bash
# The real application shows its tool palette; a click on the palette's Lens button opens a Lens
# (a window titled "Lens" appears) and a second click closes it again.
source "$(dirname "$0")/../support/e2e.sh" "$1"
# The palette prints where its tool buttons lie.
export SOLVANDRA_PRINT_LAYOUT=1

# A known start: no tool reopened from a last session, no tour, and the palette in the vertical
# layout, which is not the default: a fixture the application could not read would show.
write_settings <<'INI'
toolbox.open=true
toolbox.openTools="[]"
toolbox.layout="\"vertical\""
INI

button_line() { grep -m1 "^Palette button Lens: " "$work/out" 2>/dev/null; }

launch
eventually shown "Tool Palette" || fail "no palette window"
eventually button_line >/dev/null || fail "the palette did not say where its Lens button is"
palette="$(window_named "Tool Palette")"
# Out of the way of the tool windows, which open near the middle of the screen.
xdotool windowmove --sync "$palette" 20 20
eval "$(xdotool getwindowgeometry --shell "$palette")"
[ "$HEIGHT" -gt "$WIDTH" ] || fail "the palette is not vertical (${WIDTH}x${HEIGHT}): the settings fixture was not read"

# "Palette button Lens: x,y wxh", in window coordinates.
read -r bx by bw bh <<<"$(button_line | sed 's/^Palette button Lens: \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4/')"
[ -n "${bh:-}" ] || fail "unreadable button line: $(button_line)"
xdotool mousemove "$((X + bx + bw / 2))" "$((Y + by + bh / 2))" click 1
eventually shown Lens || fail "no Lens window after the click"
grep -q "^Opening tool: Lens$" "$work/out" || fail "no opening line"

# The pointer is still over the button.
xdotool click 1
eventually not_shown Lens || fail "the Lens window stayed after the second click"
grep -q "^Closing tool: Lens$" "$work/out" || fail "no closing line"
shown "Tool Palette" || fail "the palette went away"
echo "ok"
