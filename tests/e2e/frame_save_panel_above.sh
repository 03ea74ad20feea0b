#!/usr/bin/env bash
# The Frame's Save panel (Alt+S) stands above the Frame and its information panel, and stays there:
# looked at again and again while it is open, the order never turns (a window manager may put the
# panel back below the Frame each time the Frame goes below it).
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
toolbox.showWelcome=false
INI

launch
eventually any_window || fail "the application showed no palette"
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
echo ok
