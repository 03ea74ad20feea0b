#!/usr/bin/env bash
# scripts/check-floors on a small tree of its own: each case plants one include (or folder) and
# expects the check to pass or to name the offending line.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-floors"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

plant() { # tree of four floors, then the case's extra file: path and content
    rm -rf "$tree"/* && mkdir -p "$tree"/Solvandra/{low,mid,side,top,tools/a,tools/b,tools/a/parts,platform/x11,platform/ffmpeg}
    cat > "$tree/README.md" <<'TABLE'
| folder | floor | holds | may include, of its own floor |
|---|---|---|---|
| `Solvandra/platform/` | 0 | the desktop layer | `platform/x11/`, `platform/ffmpeg/` |
| `Solvandra/platform/x11/` | 0 | its X11 back end | |
| `Solvandra/platform/ffmpeg/` | 0 | the movie writer | |
| `Solvandra/low/` | 0 | base | |
| `Solvandra/mid/` | 1 | middle | `side/` |
| `Solvandra/side/` | 1 | beside the middle | |
| `Solvandra/tools/<tool>/` | 2 | tools | its own subfolders |
| `Solvandra/tools/a/parts/` | 2 | a's parts | `tools/a/` |
| `Solvandra/top/` | 3 | top | |
TABLE
    for folder in low mid side top tools/a tools/b tools/a/parts platform platform/x11 platform/ffmpeg; do
        echo "#pragma once" > "$tree/Solvandra/$folder/$(basename "$folder").h"
    done
    if [ $# -eq 2 ]; then mkdir -p "$(dirname "$tree/$1")"; printf '%s\n' "$2" > "$tree/$1"; fi
}

expect() { # expected outcome (pass, or the text a failure line holds), case name, plant arguments
    local want=$1 name=$2
    shift 2
    plant "$@"
    local output
    output=$("$check" "$tree" 2>&1)
    local rc=$?
    if [ "$want" = pass ]; then
        [ $rc -eq 0 ] || { echo "FAIL $name: expected a pass, got: $output"; failures=$((failures + 1)); }
    elif [ $rc -eq 0 ] || ! grep -qF -- "$want" <<<"$output"; then
        echo "FAIL $name: expected a failure naming '$want', got (rc $rc): $output"
        failures=$((failures + 1))
    fi
}

expect pass "a clean tree"
expect pass "an include of a lower floor" Solvandra/top/t.cpp '#include "low/low.h"'
expect pass "an allowed sibling" Solvandra/mid/m.cpp '#include "side/side.h"'
expect pass "a folder's own part" Solvandra/tools/a/a.cpp '#include "tools/a/parts/parts.h"'
expect pass "a part's own folder" Solvandra/tools/a/parts/p.cpp '#include "tools/a/a.h"'
expect pass "a generated header" Solvandra/low/l.cpp '#include "BuildInfo.h"'
expect "Solvandra/low/l.cpp:2: includes top/top.h, floor 3 above its own floor 0" \
    "an upward include" Solvandra/low/l.cpp $'// first line\n#include "top/top.h"'
expect "Solvandra/side/s.h:1: includes mid/mid.h, a sibling folder of floor 1" \
    "a sibling the table does not allow" Solvandra/side/s.h '#include "mid/mid.h"'
expect "Solvandra/tools/b/b.cpp:1: includes tools/a/a.h, a sibling folder" \
    "one tool including another" Solvandra/tools/b/b.cpp '#  include "tools/a/a.h"'
expect "Solvandra/low/l.cpp:1: includes top/top.h, floor 3 above" \
    "an upward include written relative to the file" Solvandra/low/l.cpp '#include "../top/top.h"'
expect "Solvandra/low/l.cpp:1: includes top/top.h, floor 3 above" \
    "an upward include in angle brackets" Solvandra/low/l.cpp '#include <top/top.h>'
expect "Solvandra/tools/a/parts/p.cpp:1: includes tools/b/b.h, a sibling folder" \
    "another tool reached from a part, relatively" Solvandra/tools/a/parts/p.cpp '#include "../../b/b.h"'
expect pass "the loader including the back end" Solvandra/platform/PlatformLoader.cpp '#include "platform/x11/x11.h"'
expect "Solvandra/platform/p.cpp:1: includes platform/x11/x11.h: only platform/PlatformLoader.cpp includes platform/x11/" \
    "the desktop layer reaching the back end past the loader" Solvandra/platform/p.cpp '#include "platform/x11/x11.h"'
expect pass "the back end including its own headers and xcb" Solvandra/platform/x11/x.cpp $'#include <xcb/xcb.h>\n#include "x11.h"'
expect "Solvandra/tools/a/a.cpp:1: includes platform/x11/x11.h: only platform/PlatformLoader.cpp includes platform/x11/" \
    "a tool reaching the back end past the layer" Solvandra/tools/a/a.cpp '#include "platform/x11/x11.h"'
expect "Solvandra/tools/a/a.cpp:1: includes xcb/xcb.h: only platform/x11/ includes X11 headers" \
    "xcb outside the back end" Solvandra/tools/a/a.cpp '#include <xcb/xcb.h>'
expect "Solvandra/platform/p.cpp:1: includes X11/Xlib.h: only platform/x11/ includes X11 headers" \
    "Xlib in the layer itself" Solvandra/platform/p.cpp '#include <X11/Xlib.h>'
expect "Solvandra/mid/m.cpp:1: includes libavcodec/avcodec.h: only platform/ffmpeg/ includes FFmpeg headers" \
    "FFmpeg outside the movie writer" Solvandra/mid/m.cpp '#include <libavcodec/avcodec.h>'
expect pass "FFmpeg inside the movie writer" Solvandra/platform/ffmpeg/f.cpp '#include <libavformat/avformat.h>'
expect "Solvandra/extra/: folder missing from the README's floor table" \
    "a folder the table leaves out" Solvandra/extra/e.cpp '#include "low/low.h"'

[ $failures -eq 0 ] && echo "check-floors: every case as expected"
exit $(( failures > 0 ))
