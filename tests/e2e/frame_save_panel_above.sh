#!/usr/bin/env bash
# The Frame's Save panel (Alt+S) shows above every window of ours, the Frame and its information
# panel (which no window manager stacks) included, and stays so: looked at again and again while
# it is open, the screen shows the panel all over, whatever order the server holds the windows in
# (a compositing manager may paint the windows it does not stack above its own whatever that
# order) and whatever a window manager does each time our windows go below it. Once the panel
# closed, the Frame is back above the palette with the keyboard; once the Frame closed, the
# keyboard is back in the application that had it before the Frame opened.
# Twice: with only the palette about, as a user opens it from the keyboard, and with another
# application holding the keys.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
INI

# What the screen shows over the panel ($1), looked at $2 times a tenth of a second apart (with
# "until": until it shows the panel, for at most 10 seconds), with our windows the rest of the
# arguments: "covered by NAME": a window of ours drawn across the
# panel (stacked above it with a part of its shape where the panel is); "differs": the screen's
# pixels there are not the panel's own; "ok" when every look saw the panel. The screen is read
# through the compositing manager (from the root, where it paints); the panel's own picture from
# its window (which it paints into).
look_at_panel() {
  /usr/bin/python3 - "$@" <<'PY'
import sys, time
from Xlib import X, display
from Xlib.ext import shape

d = display.Display()
root = d.screen().root
panel = d.create_resource_object("window", int(sys.argv[1]))
until = sys.argv[2] == "until"
looks = 1 if until else int(sys.argv[2])

def top(w):
    while True:
        parent = w.query_tree().parent
        if parent.id == root.id:
            return w
        w = parent

# Our top-level windows (a window within one shows only within its shape).
ours = {}
for wid in sys.argv[3:]:
    window = top(d.create_resource_object("window", int(wid)))
    if window.id != top(panel).id:
        ours[window.id] = window

def root_rect(w):
    g = w.get_geometry()
    t = root.translate_coords(w, 0, 0)
    return (t.x, t.y, g.width, g.height)

def intersects(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

def rgb(image):
    data = bytearray(image.data)
    del data[3::4]
    return bytes(data)

def look():
    # The panel as shown: with its window manager's visible borders, else its frame window.
    x, y, w, h = root_rect(panel)
    extents = panel.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
    if extents and len(extents.value) == 4:
        left, right, up, down = extents.value
        shown = (x - left, y - up, w + left + right, h + up + down)
    else:
        shown = root_rect(top(panel))
    order = [c.id for c in root.query_tree().children]
    panel_at = order.index(top(panel).id)
    for window in ours.values():
        if window.get_attributes().map_state != X.IsViewable or order.index(window.id) < panel_at:
            continue
        wx, wy, ww, wh = root_rect(window)
        rects = [(r.x, r.y, r.width, r.height) for r in window.shape_get_rectangles(shape.SK.Bounding).rectangles]
        for rx, ry, rw, rh in rects:
            # The server clips the shape to the window.
            left, upper = max(rx, 0), max(ry, 0)
            part = (wx + left, wy + upper, min(rx + rw, ww) - left, min(ry + rh, wh) - upper)
            if part[2] > 0 and part[3] > 0 and intersects(part, shown):
                return "covered by %s (%#x)" % (window.get_wm_name(), window.id)
    # The panel's client area, which its own window holds (a blinking text cursor may change
    # between the two reads: a few tries).
    for _ in range(3):
        screen = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        own = panel.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF)
        if rgb(screen) == rgb(own):
            return "ok"
    return "differs"

if until:
    end = time.monotonic() + 10
    while look() != "ok" and time.monotonic() < end:
        time.sleep(0.05)
for n in range(1, looks + 1):
    seen = look()
    if seen != "ok":
        print(seen if looks == 1 else "%s (look %d)" % (seen, n))
        sys.exit(0)
    time.sleep(0.1)
print("ok")
PY
}

# Whether the first window's rectangle meets the second's.
overlaps() {
  local X Y WIDTH HEIGHT SCREEN x1 y1 w1 h1
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x1=$X y1=$Y w1=$WIDTH h1=$HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$2")"
  [ "$x1" -lt $((X + WIDTH)) ] && [ "$X" -lt $((x1 + w1)) ] && [ "$y1" -lt $((Y + HEIGHT)) ] && [ "$Y" -lt $((y1 + h1)) ]
}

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

# Opens the Frame by its hot key with the pointer at $1,$2, then its Save panel, and looks at the
# panel while it is open; then closes the panel with Escape. Sets `frame`.
save_panel_over_the_frame() {
  xdotool mousemove "$1" "$2"
  xdotool key ctrl+alt+super+3
  eventually shown Frame || fail "the hot key opened no Frame"
  frame="$(window_named Frame)"
  eventually has_focus "$frame" || fail "the Frame did not get the keyboard"
  eventually shown "Frame Information" || fail "the Frame showed no information panel"
  xdotool key alt+s
  eventually shown "Save As" || fail "Alt+S opened no Save panel"
  panel="$(window_named "Save As")"
  overlaps "$panel" "$frame" || overlaps "$panel" "$(window_named "Frame Information")" \
    || fail "the Save panel opened clear of the Frame and its information panel: nothing to look at"
  local seen
  seen="$(look_at_panel "$panel" until $(windows))"
  [ "$seen" = ok ] || fail "the Save panel did not show above our windows: $seen"
  seen="$(look_at_panel "$panel" 20 $(windows))"
  [ "$seen" = ok ] || fail "the Save panel did not stay shown above our windows: $seen"
  xdotool key Escape
  eventually not_shown "Save As" || fail "Escape did not close the Save panel"
  eventually above "$frame" "$(window_named "Tool Palette")" || fail "the Frame did not come back above the palette"
  eventually has_focus "$frame" || fail "the Frame did not get the keyboard back from its Save panel"
}

read -r SCREEN_WIDTH SCREEN_HEIGHT <<<"$(screen_size | tr x ' ')"
launch
eventually any_window || fail "the application showed no palette"

# As a user opens it: the pointer in the middle of the screen, nothing else about.
save_panel_over_the_frame $((SCREEN_WIDTH * 15 / 32)) $((SCREEN_HEIGHT * 15 / 32))
xdotool key Escape
eventually not_shown Frame || fail "Escape did not close the Frame (opened with nothing else about)"

# Another application has the keyboard when the Frame opens, and gets it back when the Frame
# closes, its Save panel or not (KWin activated the palette as the panel closed).
"$(dirname "$app")/solvandra_other_app" $((SCREEN_WIDTH - 320)) $((SCREEN_HEIGHT - 220)) 300 200 >"$work/other.log" &
eventually grep -q '^window ' "$work/other.log" || fail "the other application showed no window"
other="$(sed -n 's/^window //p' "$work/other.log")"
eventually shown_anywhere "Other Application" || fail "the other application's window was not mapped"
xdotool mousemove $((SCREEN_WIDTH - 170)) $((SCREEN_HEIGHT - 120)) click 1
eventually has_focus "$other" || fail "a click did not give the other application the keyboard"
save_panel_over_the_frame 600 400
xdotool key Escape
eventually not_shown Frame || fail "Escape did not close the Frame"
eventually has_focus "$other" || fail "closing the Frame did not give the keyboard back to the other application (it is in $(xdotool getwindowfocus getwindowname 2>&1))"
echo ok
