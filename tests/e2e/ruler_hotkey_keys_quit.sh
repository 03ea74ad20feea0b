#!/usr/bin/env bash
# The global hot key opens a Ruler over the whole screen under the mouse; its keys move it and
# change its unit; quitting saves its settings, and the next launch opens it again where it was.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
INI

launch
# The palette shows once start-up, hot keys included, is done.
eventually any_window || fail "the application showed no palette"
# Clear of the palette (centred on the screen): a tooltip of its buttons would come and go.
xdotool mousemove 100 100
xdotool key ctrl+alt+super+2
eventually shown Ruler || fail "the hot key opened no Ruler window"
eval "$(xdotool getwindowgeometry --shell "$(window_named Ruler)")"
[ "${WIDTH}x${HEIGHT}" = "$(screen_size)" ] || fail "the Ruler window is ${WIDTH}x${HEIGHT}, the screen $(screen_size)"

# The window has the keyboard: Shift+Right moves by 10, U goes from pixels to inches.
# Keys typed before it has the keyboard would go elsewhere and be lost.
eventually has_focus "$(window_named Ruler)" || fail "the Ruler did not get the keyboard"
windows_before="$(windows | sort)"
more_windows() { [ -n "$(comm -13 <(echo "$windows_before") <(windows | sort))" ]; }
xdotool key shift+Right shift+Right u
# The unit notice comes up after the keys before it have been handled.
eventually more_windows || fail "no notice of the new unit"
quit
grep -q '^ruler.location="\[420,300\]"' "$SOLVANDRA_SETTINGS" || fail "the moved location was not saved"
grep -q '^ruler.unit=.*inch' "$SOLVANDRA_SETTINGS" || fail "the unit was not saved"
grep -q '^toolbox.openTools=.*ruler' "$SOLVANDRA_SETTINGS" || fail "the open Ruler was not recorded"

launch
eventually shown Ruler || fail "the Ruler did not open again at the next launch"
grep -q "Opening tool: Ruler" "$work/out" || fail "no opening line"
echo ok
