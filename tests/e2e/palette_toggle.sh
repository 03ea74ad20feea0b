#!/usr/bin/env bash
# The real application shows its tool palette; a click on the palette's Lens button opens a Lens
# (a window titled "Lens" appears) and a second click closes it again, its panels with it.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

# A known start: no tool reopened from a last session, no tour, the palette shown horizontally.
cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=true
toolbox.openTools=[]
toolbox.showWelcome=false
toolbox.layout=horizontal
INI

visible_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort -u || true; }
count_windows() { visible_windows | grep -c . || true; }
wait_for_count() {
  local want="$1"
  for _ in $(seq 1 100); do
    [ "$(count_windows)" -eq "$want" ] && return 0
    sleep 0.1
  done
  return 1
}
# The Lens's own window, by its title (its panels travel with it under other titles).
count_lens_windows() { xdotool search --all --onlyvisible --pid "$pid" --name '^Lens$' 2>/dev/null | grep -c . || true; }
wait_for_lens_count() {
  local want="$1"
  for _ in $(seq 1 100); do
    [ "$(count_lens_windows)" -eq "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

"$app" >"$work/out" 2>"$work/err" &
pid=$!
if ! wait_for_count 1; then
  echo "FAIL: expected the palette as the one window, found $(count_windows)"; cat "$work/out" "$work/err"; exit 1
fi
palette="$(visible_windows | head -n1)"
# Out of the way of the tool windows, which open near the middle of the screen.
xdotool windowmove --sync "$palette" 20 20
eval "$(xdotool getwindowgeometry --shell "$palette")"
if [ "$WIDTH" -le "$HEIGHT" ]; then
  echo "FAIL: the palette is not horizontal (${WIDTH}x${HEIGHT})"; exit 1
fi

# The Lens button is the first tool button, right of the close, layout, colour and mode controls.
lens_x=$((X + 118))
lens_y=$((Y + 24))
xdotool mousemove --sync "$lens_x" "$lens_y" click 1
if ! wait_for_lens_count 1; then
  echo "FAIL: no Lens window after the click ($(count_windows) windows)"; cat "$work/out"; exit 1
fi
grep -q "Opening tool: Lens" "$work/out" || { echo "FAIL: no opening line"; cat "$work/out"; exit 1; }

xdotool mousemove --sync "$lens_x" "$lens_y" click 1
if ! wait_for_lens_count 0 || ! wait_for_count 1; then
  echo "FAIL: the Lens windows stayed after the second click ($(count_windows) windows)"; cat "$work/out"; exit 1
fi
grep -q "Closing tool: Lens" "$work/out" || { echo "FAIL: no closing line"; cat "$work/out"; exit 1; }
echo "ok"
