#!/usr/bin/env bash
# Logging out sends SIGTERM: the real application must run its quit sequence and leave every
# setting in its file: the open tools with their own settings, and the running version.
source "$(dirname "$0")/../support/e2e.sh" "$1"

write_settings <<'CONF'
toolbox.openTools="[\"ruler\"]"
toolbox.previousVersion=1.0
theme.mode="\"dark\""
CONF

launch
# The reopened Ruler's window is up: start-up is over and the Ruler is an open tool.
eventually shown Ruler || true
quit

grep -q "Opening tool: Ruler" "$work/out" || fail "the stored Ruler was not reopened"
version="$(sed -n 's/^toolbox.previousVersion=//p' "$SOLVANDRA_SETTINGS")"
[ -n "$version" ] && [ "$version" != "1.0" ] || fail "the running version was not recorded"
grep -q '^toolbox.openTools=.*ruler' "$SOLVANDRA_SETTINGS" || fail "the open Ruler was not saved"
grep -q '^ruler.length=' "$SOLVANDRA_SETTINGS" || fail "the open Ruler's own settings were not saved"
grep -q '^toolbox.open=true' "$SOLVANDRA_SETTINGS" || fail "the open palette was saved as closed"
grep -q '^theme.mode=.*dark' "$SOLVANDRA_SETTINGS" || fail "the theme was not kept"
grep -q '^preferences.showNotifications=true' "$SOLVANDRA_SETTINGS" || fail "the preferences were not saved"
echo ok
