#pragma once

// Using a window with the keyboard as the window system delivers the keys: to the window, which
// hands them to its focused control.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <initializer_list>

namespace solvandra::test {

// Presses and releases a key in the window of `widget`.
inline void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* handle = widget->window()->windowHandle();
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(handle, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(handle, &release);
}

inline void pressKeys(QWidget* widget, std::initializer_list<int> keys)
{
    for (int key : keys)
        pressKey(widget, key);
}

// The control of the widget's window that has the keyboard focus there.
inline QWidget* focused(QWidget* widget) { return widget->window()->focusWidget(); }

} // namespace solvandra::test
