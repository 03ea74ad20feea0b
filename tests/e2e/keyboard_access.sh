#!/usr/bin/env bash
# The preferences and the tour with the keyboard alone, as the X server delivers the keys to the
# focused window: Tab goes from control to control in reading order, the arrow keys along a
# group (the tab bar, the modes), Space and Return press the focused control, and what changes is
# what the mouse would change (the settings file shows it after the quit, the tour's window shows
# another slide and then closes).
source "$(dirname "$0")/../support/e2e.sh" "$1"

version="$("$app" --version | sed -n 's/^Solvandra //p')"
[ -n "$version" ] || fail "no version"
write_settings <<INI
toolbox.open=true
toolbox.openTools="[]"
toolbox.previousVersion=$version
INI

launch
eventually or_exited shown "Tool Palette" || true
palette="$(window_named "Tool Palette")"
[ -n "$palette" ] || fail "no palette"
xdotool windowactivate --sync "$palette" 2>/dev/null || xdotool windowfocus --sync "$palette"
eventually has_focus "$palette" || fail "the palette did not take the keyboard"

# The preferences, from the palette's menu shortcut.
xdotool key ctrl+comma
eventually shown Preferences || fail "Ctrl+, showed no preferences"
preferences="$(window_named Preferences)"
eventually has_focus "$preferences" || fail "the preferences did not take the keyboard"
# The stops: the close dot, the tab bar, the colour themes, the modes. The arrow goes from Light
# to Dark, Space chooses it.
xdotool key Tab Tab Tab Tab Right space
# Back to the tab bar, along it to Advanced, Return shows it; three Tabs reach "Show
# notifications" (after "Show in Menubar" and "Show in Dock"), Space turns it off.
xdotool key shift+Tab shift+Tab Right Right Return Tab Tab Tab space
# Tab goes on to the reset button, Return asks whether to reset; Escape answers Cancel.
xdotool key Tab Tab Return
eventually shown Solvandra || fail "Return on the reset button asked nothing"
alert="$(window_named Solvandra)"
eventually has_focus "$alert" || fail "the question did not take the keyboard"
xdotool key Escape
eventually not_shown Solvandra || fail "Escape did not cancel the reset"
# Whether the window system gives the keyboard back to the window that asked depends on the
# question being transient for it, which is the dialogs' own work: the preferences are
# activated here so the rest checks the keyboard, not the hand-over.
has_focus "$preferences" || xdotool windowactivate --sync "$preferences" 2>/dev/null || xdotool windowfocus --sync "$preferences"
eventually has_focus "$preferences" || fail "the preferences did not take the keyboard again"
# Escape closes the preferences.
xdotool key Escape
eventually not_shown Preferences || fail "Escape did not close the preferences"
quit
grep -q '^theme.mode=.*dark' "$SOLVANDRA_SETTINGS" || fail "Space on Dark did not switch the theme"
grep -q '^preferences.showNotifications=false' "$SOLVANDRA_SETTINGS" || fail "Space did not turn the notifications off"
grep -q '^preferences.showInMenubar=true' "$SOLVANDRA_SETTINGS" || fail "a switch that Tab only passed changed"

# The tour, as the next launch opens it, on its first slide.
sed -i 's/^toolbox.showWelcome=.*/toolbox.showWelcome=true/' "$SOLVANDRA_SETTINGS"
launch
eventually or_exited shown "Welcome Tour" || true
tour="$(window_named "Welcome Tour")"
[ -n "$tour" ] || fail "the tour did not open"
eventually has_focus "$tour" || fail "the tour did not take the keyboard"
shot() { import -window "$tour" "$1" 2>/dev/null; }
steady() { # the window drawn the same twice in a row: the slide stands still
  shot "$work/a.png" && shot "$work/b.png" && cmp -s "$work/a.png" "$work/b.png"
}
eventually steady || fail "the tour never stood still"
cp "$work/b.png" "$work/first.png"
# Shift+Tab goes round to Next; Return shows the next slide.
xdotool key shift+Tab Return
moved() { steady && ! cmp -s "$work/b.png" "$work/first.png"; }
eventually moved || fail "Return on Next did not move the slides"
# Tab wraps round to the close dot; Space closes the tour.
xdotool key Tab space
eventually not_shown "Welcome Tour" || fail "Space on the close dot did not close the tour"
running || fail "the application ended with the tour"
quit
grep -q '^toolbox.showWelcome=false' "$SOLVANDRA_SETTINGS" || fail "the tour closed from the keyboard comes back"
echo ok
