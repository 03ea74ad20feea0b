#!/usr/bin/env bash
# On a desktop without a tray there is no status item: a launch that has no palette and no tool
# to restore must still show something, the palette, or only a global hot key could bring the
# application back.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" SOLVANDRA_SETTINGS="$work/settings.conf"
mkdir -m 700 "$work/run"
unset QT_QPA_PLATFORM

# What the last session left: the palette and every tool closed, the tour seen.
cat >"$SOLVANDRA_SETTINGS" <<'INI'
[General]
toolbox.open=false
toolbox.openTools=[]
toolbox.showWelcome=false
INI

"$app" >"$work/out" 2>"$work/err" &
pid=$!
if ! timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --name "^Tool Palette$" >/dev/null 2>&1; then
  echo "FAIL: no window at all after the launch"; cat "$work/out" "$work/err"; exit 1
fi
grep -q "No system tray" "$work/out" || { echo "FAIL: this test needs a desktop without a tray"; exit 1; }
echo ok
