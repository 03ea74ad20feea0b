#pragma once

#include "support/RunLoop.h"

#include <QApplication>
#include <QWidget>

namespace solvandra::test {

// Gives a window the keyboard focus and waits until Qt reports it.
inline bool focus(QWidget* window)
{
    window->activateWindow();
    return runUntil([window] { return QApplication::activeWindow() == window; });
}

} // namespace solvandra::test
