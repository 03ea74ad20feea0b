#!/usr/bin/env bash
# Without a compositing manager the full-screen overlays hide the screen while they are open: the
# application says so once, on its standard error and in a notice, when the first of them opens.
# With one (the test server's), it says nothing.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'INI'
toolbox.open=false
toolbox.openTools="[\"ruler\", \"guide\"]"
INI
said() { grep -c "No compositing manager runs" "$work/err" || true; }
# The notice is a window titled with the application's name (xdotool finds it by its process only).
notice_shown() {
  local w
  for w in $(windows); do [ "$(xdotool getwindowname "$w")" = Solvandra ] && return 0; done
  return 1
}
opened_both() { [ "$(grep -c "^Opening tool: " "$work/out" || true)" -eq 2 ]; }

launch
eventually opened_both || fail "the stored Ruler and Guide did not open"
eventually shown Ruler || fail "no Ruler window"
notice_shown && fail "a notice on a display that has a compositing manager"
quit
[ "$(said)" -eq 0 ] || fail "a warning about compositing on a display that has a compositing manager"

start_xvfb
export DISPLAY="$xvfb_display"
launch
eventually opened_both || fail "the stored Ruler and Guide did not open on a server without compositing"
eventually shown Ruler || fail "no Ruler window on a server without compositing"
eventually notice_shown || fail "no notice said that the overlays hide the screen"
[ "$(said)" -eq 1 ] || fail "the warning was given $(said) times, not once: $(cat "$work/err")"
quit
kill "$xvfb" 2>/dev/null
echo ok
