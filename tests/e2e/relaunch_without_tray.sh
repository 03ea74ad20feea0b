#!/usr/bin/env bash
# On a desktop without a tray there is no status item: a launch that has no palette and no tool
# to restore must still show something, the palette, or only a global hot key could bring the
# application back.
source "$(dirname "$0")/../support/e2e.sh" "$1"

# What the last session left: the palette and every tool closed, the tour seen.
write_settings <<'INI'
toolbox.open=false
toolbox.openTools=[]
INI

launch
eventually shown "Tool Palette" || fail "no window at all after the launch"
grep -q "No system tray on this desktop yet" "$work/out" || fail "this test needs a desktop without a tray"
echo ok
