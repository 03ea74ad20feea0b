#!/usr/bin/env bash
# The application installs like a desktop application and runs from its installed place: the
# build's install step fills a temporary prefix (with a space in its path, which the desktop entry
# must quote) with the executable, the bundle resources, the desktop entry, the hicolor icons and
# the AppStream metadata, which pass the desktop's own validators; the installed executable,
# started from another folder, takes its resources from the prefix, shows its palette and quits
# cleanly on SIGTERM.
source "$(dirname "$0")/../support/e2e.sh" "$1"
build="$(cd "$(dirname "$app")/.." && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
id="org.solvandra.Solvandra"
# The install writes the build's install_manifest.txt, the list that uninstalls the user's own
# last install: it comes back as it was.
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest"
e2e_cleanup_hook() {
  if [ -f "$work/manifest" ]; then cp -p "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
}

prefix="$work/Solvandra Test/usr"
[ -f "$build/cmake_install.cmake" ] || fail "no install script in $build"
cmake --install "$build" --prefix "$prefix" >"$work/out" 2>"$work/err" || fail "cmake --install failed"

# What the install put in place.
[ -x "$prefix/bin/solvandra" ] || fail "no executable in bin/"
diff -r -x 'tour-*.png' "$root/Resources" "$prefix/share/solvandra" >"$work/out" || fail "the installed resources differ from Resources/"
# Beside them the tour's slide pictures, which the build draws.
slides=0
for drawn in "$build"/share/solvandra/tour-*.png; do
  cmp -s "$drawn" "$prefix/share/solvandra/$(basename "$drawn")" || fail "$(basename "$drawn") is not installed as drawn"
  slides=$((slides + 1))
done
[ "$slides" -eq 11 ] || fail "$slides tour slides drawn, not 11"
# The movie writer, the only part that links FFmpeg, is a module beside the executable's tree.
module="$(find "$prefix" -name movie-writer.so)"
[ -n "$module" ] || fail "no movie writer module installed"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry $id.desktop"
[ -f "$metainfo" ] || fail "no AppStream metadata $id.metainfo.xml"
cmp -s "$root/Resources/solvandra.svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # Width and height from the PNG header.
  read -r w h <<<"$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')"
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$id" ] || fail "the desktop entry names icon '$(entry Icon)'"
# One main category, so menus list it once; the others are additional ones.
[ "$(entry Categories)" = "Graphics;Viewer;" ] || fail "categories '$(entry Categories)'"
[ "$(entry StartupNotify)" = true ] || fail "no startup notification"
# The menu starts the installed executable by its full, quoted path.
[ "$(entry Exec)" = "\"$prefix/bin/solvandra\"" ] || fail "the desktop entry starts '$(entry Exec)'"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata has another id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata launches another entry"
# The metadata names this build's version as its release.
version="$("$prefix/bin/solvandra" --version | sed -n 's/^Solvandra //p')"
[ -n "$version" ] || fail "the installed executable names no version"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$metainfo" || fail "the metadata has no release $version"
# The desktop's own validators, where installed, without a remark: desktop-file-validate's hints
# (two main categories) and appstreamcli's pedantic notes count, except the application id's
# capitals, which the installed names carry.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" >"$work/out" 2>&1 || fail "desktop-file-validate"
  [ ! -s "$work/out" ] || fail "desktop-file-validate remarks on the entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net "$metainfo" >"$work/out" 2>&1 || fail "appstreamcli validate"
  if grep '^[EWIP]:' "$work/out" | grep -v 'cid-contains-uppercase-letter' | grep -q .; then
    fail "appstreamcli remarks on the metadata"
  fi
  # The tree as a whole: the metadata's desktop entry is where it says.
  appstreamcli validate-tree --no-net "$prefix" >"$work/out" 2>&1 || fail "appstreamcli validate-tree"
fi

# A plain red icon in the installed resources and the installed icon theme's bitmaps only (drawn
# by the build's own helper): the window icon shows which folder the application read them from.
cat >"$prefix/share/solvandra/solvandra.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64"><rect width="64" height="64" fill="#ff0000"/></svg>
SVG
"$build/bin/solvandra_render_icon" "$prefix/share/solvandra/solvandra.svg" "$prefix/share/icons/hicolor" "$id" \
  16 22 24 32 48 64 128 256 >"$work/out" 2>&1 || fail "the red icon's bitmaps could not be drawn: $(cat "$work/out")"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
unset SOLVANDRA_RESOURCES
app="$prefix/bin/solvandra"
launch
eventually or_exited shown "Tool Palette" || true
running || fail "the installed application exited early"
palette="$(window_named "Tool Palette")"
[ -n "$palette" ] || fail "the installed application shows no palette"
# FFmpeg waits for the first recording.
if grep -E 'movie-writer|libavcodec|libavformat|libswscale' "/proc/$pid/maps" >"$work/maps"; then
  fail "FFmpeg is mapped at start-up: $(head -n 3 "$work/maps")"
fi

# _NET_WM_ICON = width, height, then ARGB pixels: the first one is opaque red. The icon follows
# once the palette is on screen.
first_icon_pixel() {
  xprop -id "$palette" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon"
  first="$(sed -n '1s/^_NET_WM_ICON = [0-9]*, [0-9]*, \([0-9]*\).*/\1/p' "$work/icon")"
  [ -n "$first" ]
}
eventually first_icon_pixel || true
icon="$(head -c 200 "$work/icon")"
[ "$first" = 4294901760 ] || fail "the window icon is not the installed one: ${icon:0:80}"

quit
echo "ok"
