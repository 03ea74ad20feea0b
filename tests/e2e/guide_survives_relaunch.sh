#!/usr/bin/env bash
# Guides added with the Guide's keys in the real application are saved when the Guide closes
# (Escape) and come back when it opens again after a quit and relaunch: the quit then saves
# them again from the screen they were restored to.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'CONF'
toolbox.openTools="[]"
CONF

start() {
  launch
  eventually shown "Tool Palette" || fail "the palette never showed"
}
open_guide() {
  xdotool key ctrl+alt+super+4
  eventually shown Guide || fail "the Guide hot key opened no Guide"
  # Keys typed before the Guide has the keyboard would reach the palette.
  guide_has_focus() { windows_named Guide | grep -qx "$(xdotool getwindowfocus)"; }
  eventually guide_has_focus || fail "the new Guide did not get the keyboard focus"
}
stored() { grep '^guide.groups=' "$SOLVANDRA_SETTINGS" || true; }
stored_offset() { stored | grep -q offset; }

start
open_guide
# A vertical guide at the pointer's x and a horizontal one at its y (the screen's window from
# its top left), then the Guide closes by Escape, which saves.
xdotool mousemove 300 400 key v key h
xdotool key Escape
eventually not_shown Guide || fail "Escape did not close the Guide"
eventually stored_offset || fail "closing the Guide saved no guides"
stored | grep -q '\\"offset\\":300,\\"selected\\":false,\\"type\\":\\"vertical\\"' || fail "the vertical guide was not saved at 300"
stored | grep -q '\\"offset\\":400,\\"selected\\":false,\\"type\\":\\"horizontal\\"' || fail "the horizontal guide was not saved at 400"
quit

# The quit kept them; the relaunched Guide restores them, and its quit saves them again.
start
open_guide
quit
stored | grep -q '\\"offset\\":300,\\"selected\\":false,\\"type\\":\\"vertical\\"' || fail "the vertical guide did not come back"
stored | grep -q '\\"offset\\":400,\\"selected\\":false,\\"type\\":\\"horizontal\\"' || fail "the horizontal guide did not come back"
grep -q '^toolbox.openTools=.*guide' "$SOLVANDRA_SETTINGS" || fail "the open Guide was not recorded at quit"
echo ok
