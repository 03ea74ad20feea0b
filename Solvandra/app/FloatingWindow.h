#pragma once

#include "platform/Geometry.h"

#include <QWidget>

namespace solvandra {

// The base of every window the application shows: frameless, translucent, above ordinary
// windows, without a taskbar entry, and still able to take the keyboard focus.
class FloatingWindow : public QWidget {
public:
    // frame: the content rectangle in screen points (origin bottom left of the primary screen).
    explicit FloatingWindow(const Rect& frame);
    ~FloatingWindow() override;

    // Configures the window; the constructor runs it. A subclass that adjusts it calls this first.
    void setup();

    // Shows the window above the others without giving it the keyboard focus.
    void orderFront();
    // Shows the window above the others and gives it the keyboard focus.
    void makeKeyAndOrderFront();
};

} // namespace solvandra
