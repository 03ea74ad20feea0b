#pragma once

#include <QWindow>

namespace solvandra {

// The focus as another application holds it: what to give back when our window lets go.
struct ForeignFocus {
    WId client = 0; // the managed window that holds it (0 without a window manager)
    WId focus = 0; // the window the server gives the keys to
    explicit operator bool() const { return focus != 0; }
};

} // namespace solvandra
