#pragma once

// Follows the window manager coming and going (the WM_Sn selection of the screen changing hands),
// on a connection of its own. The header is free of xcb types so that the window system layer can
// use it.
#include <functional>

namespace solvandra::x11 {

// Calls changed on the main loop each time a window manager takes the screen or leaves it, with
// whether one runs then: after a manager took the selection, once it names its check window; after
// one left, at once. A manager killed leaves its hints on the root window (_NET_SUPPORTED among
// them, which tells every client to ask it for the focus): they are removed once it is gone. The
// last call replaces the callback; false when the server cannot be watched.
bool watchWindowManager(std::function<void(bool runs)> changed);

} // namespace solvandra::x11
