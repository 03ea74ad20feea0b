#!/usr/bin/env bash
# Solvandra among other applications, as a user meets it on a desktop: the user works in another
# application, opens each tool with its global hot key, uses one of its keys, clicks beside it into
# the other application, closes it with Escape and is back in the other application, also tool
# after tool with the palette closed. Between our own windows the keyboard comes back the same way,
# and the palette's buttons work while a full-screen tool is open. Runs under whatever window manager the server has
# (none, openbox, xfwm4, mutter, kwin_x11, i3: scripts/with-xvfb --wm). Then each tool again by its hot
# key, with the pointer resting over a Tk application's window.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=true
toolbox.openTools=[]
INI

# The other application covers the screen, so every click beside a tool lands in it.
read -r SCREEN_WIDTH SCREEN_HEIGHT <<<"$(screen_size | tr x ' ')"
"$(dirname "$app")/solvandra_other_app" 0 0 "$SCREEN_WIDTH" "$SCREEN_HEIGHT" "Other Application" >"$work/other.log" &
other_pid=$!
eventually grep -q '^window ' "$work/other.log" || fail "the other application showed no window"
eventually shown_anywhere "Other Application" || fail "the other application's window was not mapped"
other="$(sed -n 's/^window //p' "$work/other.log")"

SOLVANDRA_PRINT_LAYOUT=1 launch
eventually shown "Tool Palette" || fail "the application showed no palette"
eventually grep -q '^Palette button Lens:' "$work/out" || fail "the palette did not say where its buttons are"
lens_button="$(grep -m1 '^Palette button Lens:' "$work/out")"

# The lines the other application and ours wrote so far, to tell what came since.
other_log="$work/other.log"
count_of() { grep -c "^$1" "$other_log" || true; }
more_than() { [ "$(count_of "$1")" -gt "$2" ]; }
openings() { grep -c "^Opening tool: $1" "$work/out" || true; }
more_openings() { [ "$(openings "$1")" -gt "$2" ]; }
focus_is_ours() { [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$pid" ]; }

# Works in the other application: a click where none of our windows is.
work_in_other() {
  xdotool mousemove $((SCREEN_WIDTH - 30)) $((SCREEN_HEIGHT - 30)) click 1
  eventually has_focus "$other" || fail "a click did not give the other application the focus ($1; the keyboard is in $(xdotool getwindowfocus getwindowname 2>&1))"
  xdotool mousemove $((SCREEN_WIDTH / 2)) $((SCREEN_HEIGHT / 2))
}

# Presses the tool's hot key and waits until it opened.
open_tool() {
  local before
  before="$(openings "$1")"
  xdotool key "ctrl+alt+super+$2"
  eventually more_openings "$1" "$before" || fail "the hot key did not open the $1"
  eventually shown "$1" || fail "no $1 window"
}

# tool, hot-key digit, one of its keys (xdotool's name), whether a click beside it is tried
use_tool() {
  local tool="$1" digit="$2" key="$3" beside="$4" keys clicks
  work_in_other "$tool"
  open_tool "$tool" "$digit"
  eventually focus_is_ours || fail "the $tool opened by its hot key did not get the keyboard"
  keys="$(count_of key)"
  xdotool key "$key"
  # Escape goes to the tool too: it closes, and the keyboard goes back where the user was.
  xdotool key Escape
  eventually not_shown "$tool" || fail "Escape did not close the $tool"
  [ "$(count_of key)" -eq "$keys" ] || fail "keys meant for the $tool reached the other application"
  eventually has_focus "$other" || fail "closing the $tool did not give the keyboard back to the other application"

  if [ "$beside" = yes ]; then
    # A click beside the tool (near the top right corner of the other application's content, below
    # any title bar the window manager put above it) reaches the other application.
    open_tool "$tool" "$digit"
    clicks="$(count_of click)"
    local left top width
    left="$(xwininfo -id "$other" | sed -n 's/.*Absolute upper-left X: *//p')"
    top="$(xwininfo -id "$other" | sed -n 's/.*Absolute upper-left Y: *//p')"
    width="$(xwininfo -id "$other" | sed -n 's/.*Width: *//p')"
    xdotool mousemove $((left + width - 40)) $((top + 40)) click 1
    eventually more_than click "$clicks" || fail "a click beside the $tool did not reach the other application"
    xdotool mousemove $((SCREEN_WIDTH / 2)) $((SCREEN_HEIGHT / 2)) key "ctrl+alt+super+$digit"
    eventually not_shown "$tool" || fail "the hot key did not close the $tool"
  fi
}

eval "$(xdotool getwindowgeometry --shell "$(window_named "Tool Palette")")"
read -r bx by bw bh <<<"$(sed -n 's/.*Lens: \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\).*/\1 \2 \3 \4/p' <<<"$lens_button")"
click_lens_button() { xdotool mousemove $((X + bx + bw / 2)) $((Y + by + bh / 2)) click 1; }

# Between our own windows: the palette has the keyboard after the launch; the Ruler opened by its
# hot key takes it and gives it back to the palette when Escape closes it. A tool opened by the
# palette's button gets the keyboard.
palette="$(window_named "Tool Palette")"
eventually has_focus "$palette" || fail "the palette did not get the keyboard at launch"
open_tool Ruler 2
eventually focus_is_ours || fail "the Ruler opened over the palette did not get the keyboard"
has_focus "$palette" && fail "the Ruler opened over the palette did not take the keyboard from it"
xdotool key Escape
eventually not_shown Ruler || fail "Escape did not close the Ruler opened over the palette"
eventually has_focus "$palette" || fail "closing the Ruler did not give the keyboard back to the palette"
click_lens_button
eventually shown Lens || fail "the palette's Lens button opened no Lens"
eventually has_focus "$(window_named Lens)" || fail "the Lens opened from the palette did not get the keyboard"
xdotool key Escape
eventually not_shown Lens || fail "Escape did not close the Lens opened from the palette"

# The palette's Lens button, clicked while a full-screen Ruler lies over everything. Then both
# close by their hot keys, and Escape closes the palette: the tools are used without it from here.
open_tool Ruler 2
before="$(openings Lens)"
click_lens_button
eventually more_openings Lens "$before" || fail "the palette's Lens button did nothing while the Ruler was open"
xdotool key ctrl+alt+super+1
eventually not_shown Lens || fail "the hot key did not close the Lens"
xdotool key ctrl+alt+super+2
eventually not_shown Ruler || fail "the hot key did not close the Ruler"
eventually has_focus "$palette" || fail "the palette did not get the keyboard back when the Lens and the Ruler closed"
xdotool key Escape
eventually not_shown "Tool Palette" || fail "Escape did not close the palette"

use_tool Lens 1 g yes
use_tool Ruler 2 u yes
use_tool Frame 3 b yes
use_tool Guide 4 v yes
use_tool Monocle 5 d no  # it follows the pointer: a click is always on it
use_tool Crosshair 6 m yes

# One tool after another with no click between: each gives the keyboard back to the other
# application, which the keyboard reached last by our hand (with no window of ours on
# screen, xfwm4 kept every other one).
work_in_other "tools one after another"
for tool in "Guide 4" "Crosshair 6" "Frame 3" "Ruler 2"; do
  read -r name digit <<<"$tool"
  open_tool "$name" "$digit"
  eventually focus_is_ours || fail "the $name opened after another tool did not get the keyboard"
  xdotool key Escape
  eventually not_shown "$name" || fail "Escape did not close the $name opened after another tool"
  eventually has_focus "$other" || fail "closing the $name opened after another tool did not give the keyboard back"
done

quit
grep -q '^lens.pixelGrid=false' "$SOLVANDRA_SETTINGS" || fail "the Lens's G did not turn its grid off"
grep -q '^ruler.unit=.*inch' "$SOLVANDRA_SETTINGS" || fail "the Ruler's U did not change its unit"
grep -q '^frame.thickBorder=true' "$SOLVANDRA_SETTINGS" || fail "the Frame's B did not thicken its border"
grep '^guide.groups=' "$SOLVANDRA_SETTINGS" | grep -q offset || fail "the Guide's V added no guide"
grep -q '^monocle.hasShade=true' "$SOLVANDRA_SETTINGS" || fail "the Monocle's D did not shade it"
grep -q '^crosshair.mode=.*distance' "$SOLVANDRA_SETTINGS" || fail "the Crosshair's M did not change its mode"

# Again with the pointer resting over a Tk application's window while the other application has
# the keyboard. The hot key's grab passes the focus through the windows below the pointer for its
# while; Tk takes that for a focus of its own and, when our tool then opens over the pointer, drops
# the focus to nowhere, and the window manager hands it back to the window it focused last.
setting_of() { grep "^$1=" "$SOLVANDRA_SETTINGS" || true; }
before_tk=()
for key in lens.pixelGrid ruler.unit frame.thickBorder guide.groups monocle.hasShade crosshair.mode; do
  before_tk+=("$(setting_of "$key")")
done
/usr/bin/python3 -c '
import tkinter
root = tkinter.Tk()
root.title("Tk Application")
root.geometry("400x300+0+0")
root.resizable(False, False)  # a fixed size, so that tiling managers float it where it asks
root.configure(bg="#3366cc")
root.bind_all("<Key>", lambda event: print("key", event.keysym, flush=True))
root.bind("<Leave>", lambda event: print("leave", flush=True) if event.widget is root else None)
root.mainloop()' >"$work/tk.log" 2>&1 &
eventually shown_anywhere "Tk Application" || fail "the Tk application showed no window"
tk_window="$(xdotool search --onlyvisible --name '^Tk Application$' | head -n1)"
# The other application, again, beside the Tk window: a click into it then does not raise it over
# the Tk window (a tiling manager floats the Tk window above it anyway).
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
other_log="$work/other-beside-tk.log"
"$(dirname "$app")/solvandra_other_app" 420 0 $((SCREEN_WIDTH - 420)) "$SCREEN_HEIGHT" "Other Application" >"$other_log" &
eventually grep -q '^window ' "$other_log" || fail "the other application showed no window beside the Tk window"
other="$(sed -n 's/^window //p' "$other_log")"
eventually shown_anywhere "Other Application" || fail "the other application's window beside the Tk window was not mapped"
# Whether the top-level window below the pointer (a window manager's frame, or the window itself)
# holds the Tk window.
pointer_on_tk() {
  local X Y SCREEN WINDOW WIDTH HEIGHT
  # Its middle, wherever the window manager put it (i3 centres a floating window).
  eval "$(xdotool getwindowgeometry --shell "$tk_window")"
  eval "$(xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) getmouselocation --shell)"
  [ "$WINDOW" = "$tk_window" ] && return 0
  # No window named: without a window manager no window carries WM_STATE for xdotool to find, and
  # none is raised over the Tk window (xwininfo would wait for a click if asked about window 0).
  [ "$WINDOW" = 0 ] && return 0
  xwininfo -tree -id "$WINDOW" | grep -q "^ *$(printf '0x%x' "$tk_window") "
}
sed -i 's/^toolbox.open=.*/toolbox.open=true/' "$SOLVANDRA_SETTINGS"
# The pointer stays off the Tk window except while a hot key is pressed over it: there Tk takes any
# passing focus (a closing window's) for its own, and drops it when the pointer leaves.
xdotool mousemove $((SCREEN_WIDTH - 30)) $((SCREEN_HEIGHT - 30))
launch
eventually shown "Tool Palette" || fail "the application showed no palette on its second launch"
# The palette goes (it may lie over the Tk window: i3 centres both): Escape, as it has the keyboard.
eventually has_focus "$(window_named "Tool Palette")" || fail "the palette did not get the keyboard at the second launch"
xdotool key Escape
eventually not_shown "Tool Palette" || fail "Escape did not close the palette at the second launch"

over_tk() {
  local tool="$1" digit="$2" key="$3" keys tk_keys
  work_in_other "$tool over Tk"
  eventually pointer_on_tk || fail "the pointer did not rest over the Tk window"
  open_tool "$tool" "$digit"
  keys="$(count_of key)"
  tk_keys="$(grep -c '^key' "$work/tk.log" || true)"
  eventually focus_is_ours || fail "the $tool opened by its hot key over the Tk window did not get the keyboard"
  xdotool key "$key"
  xdotool key Escape
  eventually not_shown "$tool" || fail "Escape did not close the $tool opened over the Tk window"
  [ "$(count_of key)" -eq "$keys" ] || fail "keys meant for the $tool opened over the Tk window reached the other application"
  [ "$(grep -c '^key' "$work/tk.log" || true)" -eq "$tk_keys" ] || fail "keys meant for the $tool reached the Tk window"
  eventually has_focus "$other" || fail "closing the $tool opened over the Tk window did not give the keyboard back (it is in $(xdotool getwindowfocus getwindowname 2>&1))"
  # The pointer leaves the Tk window before the next click into the other application: Tk then
  # drops the focus it thinks it has (the hot key's grab passed it through Tk, for any
  # application's hot key), and mutter leaves the keyboard nowhere if that comes just after a
  # click. Tk's own doing, not the tools'.
  leaves="$(grep -c '^leave' "$work/tk.log" || true)"
  xdotool mousemove $((SCREEN_WIDTH - 30)) $((SCREEN_HEIGHT - 30))
  eventually tk_left "$leaves" || fail "the pointer did not leave the Tk window"
}
tk_left() { [ "$(grep -c '^leave' "$work/tk.log" || true)" -gt "$1" ]; }
over_tk Lens 1 g
over_tk Ruler 2 u
over_tk Frame 3 b
over_tk Guide 4 v
over_tk Monocle 5 d
over_tk Crosshair 6 m
quit
index=0
for key in lens.pixelGrid ruler.unit frame.thickBorder guide.groups monocle.hasShade crosshair.mode; do
  [ "$(setting_of "$key")" != "${before_tk[$index]}" ] || fail "the key given to the tool over the Tk window did not change $key"
  index=$((index + 1))
done
echo ok
