#!/usr/bin/env bash
# The Frame's Save panel (Alt+S) stands above the Frame and its information panel, and stays there:
# looked at again and again while it is open, the order never turns (a window manager may put the
# panel back below the Frame each time the Frame goes below it). Once the panel and then the Frame
# closed, the keyboard is back in the application that had it before the Frame opened.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
toolbox.showWelcome=false
INI

# Another application has the keyboard when the Frame opens, and gets it back when the Frame
# closes, its Save panel or not (KWin activated the palette as the panel closed).
read -r SCREEN_WIDTH SCREEN_HEIGHT <<<"$(screen_size | tr x ' ')"
"$(dirname "$app")/solvandra_other_app" $((SCREEN_WIDTH - 320)) $((SCREEN_HEIGHT - 220)) 300 200 >"$work/other.log" &
eventually grep -q '^window ' "$work/other.log" || fail "the other application showed no window"
other="$(sed -n 's/^window //p' "$work/other.log")"

launch
eventually any_window || fail "the application showed no palette"
eventually shown_anywhere "Other Application" || fail "the other application's window was not mapped"
xdotool mousemove $((SCREEN_WIDTH - 170)) $((SCREEN_HEIGHT - 120)) click 1
eventually has_focus "$other" || fail "a click did not give the other application the keyboard"
xdotool mousemove 600 400
xdotool key ctrl+alt+super+3
eventually shown Frame || fail "the hot key opened no Frame"
eventually has_focus "$(window_named Frame)" || fail "the Frame did not get the keyboard"
xdotool key alt+s
eventually shown "Save As" || fail "Alt+S opened no Save panel"
panel="$(window_named "Save As")"
frame="$(window_named Frame)"
# Whether the first window stands above the second among the root's children (a framed window by
# its frame), as the server stacks them now.
above() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
from Xlib import display
d = display.Display()
root = d.screen().root
def top(wid):
    w = d.create_resource_object("window", wid)
    while True:
        parent = w.query_tree().parent
        if parent.id == root.id:
            return w.id
        w = parent
order = [w.id for w in root.query_tree().children]
sys.exit(0 if order.index(top(int(sys.argv[1]))) > order.index(top(int(sys.argv[2]))) else 1)
PY
}
eventually above "$panel" "$frame" || fail "the Save panel opened below the Frame"
for look in $(seq 1 30); do
  above "$panel" "$frame" || fail "the Save panel went below the Frame again (look $look)"
  sleep 0.05
done
xdotool key Escape
eventually not_shown "Save As" || fail "Escape did not close the Save panel"
eventually above "$frame" "$(window_named "Tool Palette")" || fail "the Frame did not come back above the palette"
eventually has_focus "$frame" || fail "the Frame did not get the keyboard back from its Save panel"
xdotool key Escape
eventually not_shown Frame || fail "Escape did not close the Frame"
eventually has_focus "$other" || fail "closing the Frame did not give the keyboard back to the other application (it is in $(xdotool getwindowfocus getwindowname 2>&1))"
echo ok
