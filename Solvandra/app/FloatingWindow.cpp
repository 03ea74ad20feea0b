/*
 * Sets up the frameless, translucent, always-on-top tool windows and offers two ways to bring one
 * forward: with or without the keyboard focus.
 */
#include "app/FloatingWindow.h"

#include "platform/Diagnostics.h"
#include "platform/ScreenCoordinates.h"

namespace solvandra {

FloatingWindow::FloatingWindow(const Rect& frame)
    : QWidget(nullptr)
{
    // The frame arrives in screen points with a bottom-left origin. It is converted to Qt's
    // top-left space, then rounded to whole pixels.
    setGeometry(ScreenCoordinates::current().toQt(frame).toRect());
    setup();
}

FloatingWindow::~FloatingWindow() { printDeinit(typeid(*this)); }

void FloatingWindow::setup()
{
    // The owner keeps and releases the window; closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void FloatingWindow::orderFront()
{
    // The no-activate attribute is set only around show() and raise(), then cleared, so a later
    // makeKeyAndOrderFront still activates the window.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void FloatingWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}

} // namespace solvandra
