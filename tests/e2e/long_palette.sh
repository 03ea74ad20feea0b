#!/usr/bin/env bash
# A palette of 100,000 colours (a colour file imported whole, or a settings file that holds one):
# the Lens opens with it beside it, and logging out (SIGTERM) still ends the application in time
# and saves the palette whole.
source "$(dirname "$0")/../support/e2e.sh" "$1"

colors="$(seq 0 99999 | awk '{ printf "%s\\\"#%06X\\\"", (NR > 1 ? "," : ""), $1 * 97 }')"
write_settings <<CONF
toolbox.openTools="[\"lens\"]"
lens.palettes="[{\"name\":\"Long\",\"colors\":[$colors]}]"
CONF

launch
eventually_within 60 shown Lens || fail "the Lens did not open with its long palette"
eventually_within 60 grep -q "Opening tool: Lens" "$work/out" || fail "the Lens was not reopened"

# A session manager waits a few seconds after SIGTERM before it kills; 20 leaves room for a slow
# (sanitized, busy) build, where a widget per colour took over a minute.
kill -TERM "$pid"
eventually_within 20 exited || fail "SIGTERM was not answered within 20 s"
wait "$pid" || fail "exit code $? after SIGTERM"
pid=""

saved="$(sed -n 's/^lens.palettes=//p' "$SOLVANDRA_SETTINGS" | grep -o '#[0-9A-F]\{6\}' | wc -l)"
[ "$saved" -eq 100000 ] || fail "the palette was saved with $saved colours, not 100000"
grep -q '^lens.palettes=.*#000061' "$SOLVANDRA_SETTINGS" || fail "the palette's colours were not saved as they were"
echo ok
