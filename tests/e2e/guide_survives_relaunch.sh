#!/usr/bin/env bash
# Guides added with the Guide's keys in the real application are saved when the Guide closes
# (Escape) and come back when it opens again after a quit and relaunch: the quit then saves
# them again from the screen they were restored to.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

cat >"$work/settings.conf" <<'CONF'
[General]
toolbox.openTools="[]"
toolbox.showWelcome=false
CONF

fail() { echo "FAIL: $1"; echo "--- settings"; cat "$work/settings.conf"; echo "--- stdout"; cat "$work/out"* 2>/dev/null; exit 1; }
shown() { [ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null)" ]; }
waitFor() { # condition, what
  for _ in $(seq 1 200); do eval "$1" && return 0; sleep 0.05; done
  fail "$2"
}
launch() {
  "$app" >"$work/out$1" 2>&1 &
  pid=$!
  waitFor 'shown "Tool Palette"' "the palette never showed"
}
openGuide() {
  xdotool key ctrl+alt+super+4
  waitFor 'shown Guide' "the Guide hot key opened no Guide"
}
quit() {
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status"
}
stored() { grep '^guide.groups=' "$work/settings.conf" || true; }

launch 1
openGuide
# A vertical guide at the pointer's x and a horizontal one at its y (the screen's window from
# its top left), then the Guide closes by Escape, which saves.
xdotool mousemove 300 400 key v key h
xdotool key Escape
waitFor '! shown Guide' "Escape did not close the Guide"
waitFor 'stored | grep -q offset' "closing the Guide saved no guides"
stored | grep -q '\\"offset\\":300,\\"selected\\":false,\\"type\\":\\"vertical\\"' || fail "the vertical guide was not saved at 300"
stored | grep -q '\\"offset\\":400,\\"selected\\":false,\\"type\\":\\"horizontal\\"' || fail "the horizontal guide was not saved at 400"
quit

# The quit kept them; the relaunched Guide restores them, and its quit saves them again.
launch 2
openGuide
quit
stored | grep -q '\\"offset\\":300,\\"selected\\":false,\\"type\\":\\"vertical\\"' || fail "the vertical guide did not come back"
stored | grep -q '\\"offset\\":400,\\"selected\\":false,\\"type\\":\\"horizontal\\"' || fail "the horizontal guide did not come back"
grep -q '^toolbox.openTools=.*guide' "$work/settings.conf" || fail "the open Guide was not recorded at quit"
echo ok
