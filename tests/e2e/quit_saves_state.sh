#!/usr/bin/env bash
# Logging out sends SIGTERM: the real application must run its quit sequence and leave every
# setting in its file: the open tools with their own settings, and the running version.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" SOLVANDRA_SETTINGS="$work/settings.conf"
unset QT_QPA_PLATFORM

cat >"$work/settings.conf" <<'CONF'
[General]
toolbox.openTools="[\"ruler\"]"
toolbox.showWelcome=false
toolbox.previousVersion=1.0
theme.mode="\"dark\""
CONF

"$app" >"$work/out" 2>"$work/err" &
pid=$!
# The reopened Ruler's window is up: start-up is over and the Ruler is an open tool.
for _ in $(seq 1 200); do
  [ -n "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Ruler$' 2>/dev/null)" ] && break
  sleep 0.05
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; cat "$work/err"; exit 1; }

fail() { echo "FAIL: $1"; echo "--- settings"; cat "$work/settings.conf"; echo "--- stdout"; cat "$work/out"; exit 1; }
grep -q "Opening tool: Ruler" "$work/out" || fail "the stored Ruler was not reopened"
version="$(sed -n 's/^toolbox.previousVersion=//p' "$work/settings.conf")"
[ -n "$version" ] && [ "$version" != "1.0" ] || fail "the running version was not recorded"
grep -q '^toolbox.openTools=.*ruler' "$work/settings.conf" || fail "the open Ruler was not saved"
grep -q '^ruler.length=' "$work/settings.conf" || fail "the open Ruler's own settings were not saved"
grep -q '^toolbox.open=true' "$work/settings.conf" || fail "the open palette was saved as closed"
grep -q '^theme.mode=.*dark' "$work/settings.conf" || fail "the theme was not kept"
grep -q '^preferences.showNotifications=true' "$work/settings.conf" || fail "the preferences were not saved"
echo ok
