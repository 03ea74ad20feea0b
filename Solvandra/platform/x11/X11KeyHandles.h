#pragma once

// RAII handles of xcb and xkbcommon, for the X11 keyboard code only.

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <optional>
#include <string>

namespace solvandra::x11 {

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct XkbContextUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct XkbKeymapUnref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct XkbStateUnref {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;
using XkbContext = std::unique_ptr<xkb_context, XkbContextUnref>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbKeymapUnref>;
using XkbState = std::unique_ptr<xkb_state, XkbStateUnref>;

// The core keyboard's keymap and its current state, read from the X server of DISPLAY.
struct CoreKeymap {
    XkbContext context;
    XkbKeymap keymap;
    XkbState state;
};

// None, with a one-line reason in *error, when the server or its XKB extension is unavailable.
std::optional<CoreKeymap> loadCoreKeymap(std::string* error);

} // namespace solvandra::x11
