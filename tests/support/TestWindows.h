#pragma once

// Windows that tests put on screen beside ours: an ordinary application window of known pixels
// below our floating windows, and a floating window that counts what reaches it.
#include "common/FloatingWindow.h"
#include "platform/WindowCapture.h"
#include "support/RunLoop.h"

#include <QColor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <vector>

namespace solvandra::test {

// Makes a plain window of the test stand for another application's window below our tools:
// captures show it (they leave out every other window of this process), and its size is fixed,
// so a tiling window manager (i3) floats it where the test put it instead of tiling it.
inline void standInForOtherApplication(QWidget& window)
{
    window.setFixedSize(window.size());
    window.winId();
    WindowCapture::showInCaptures(window.windowHandle());
}

// Shows a window of the test where the test put it: a window manager that manages it may put it
// elsewhere (i3 floats a window of fixed size, but offsets an undecorated one by the title bar
// and border it would have had), and is asked again once the window is on screen, as a client
// may ask to move its window. False when the window never got there.
inline bool showWhereAsked(QWidget& window)
{
    const QRect asked = window.geometry();
    window.show();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    if (!runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 3000))
        return false;
    return runUntil(
        [&] {
            if (window.geometry() == asked)
                return true;
            window.setGeometry(asked);
            return false;
        },
        3000);
}

// A frameless top-level window of the application, painted in one colour with an optional block
// (in window coordinates) of another; it counts the presses it gets and keeps where they were.
class PaintedWindow : public QWidget {
public:
    // The dark of a drawn control on a light page.
    static inline const QColor dark{40, 44, 52};

    PaintedWindow(QRect geometry, QColor colour, QRect block = {}, QColor blockColour = dark)
        : colour_(colour), block_(block), blockColour_(blockColour)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(geometry);
        standInForOtherApplication(*this);
        placed = showWhereAsked(*this);
    }
    // Over the whole primary screen.
    explicit PaintedWindow(QColor colour = Qt::white, QRect block = {}, QColor blockColour = dark)
        : PaintedWindow(QGuiApplication::primaryScreen()->geometry(), colour, block, blockColour)
    {
    }

    std::uint32_t id() const { return static_cast<std::uint32_t>(winId()); }
    // Paints the window anew in another colour.
    void setColour(QColor colour)
    {
        colour_ = colour;
        update();
    }

    int presses = 0;
    std::vector<QPoint> pressedAt; // in the window
    bool placed = false; // on screen where it was asked to be

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
        if (!block_.isEmpty())
            painter.fillRect(block_, blockColour_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        pressedAt.push_back(event->position().toPoint());
        event->accept();
    }

private:
    QColor colour_;
    QRect block_;
    QColor blockColour_;
};

// A floating window that counts the mouse presses and the key presses its own handling sees.
class CountingWindow : public FloatingWindow {
public:
    using FloatingWindow::FloatingWindow;
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

} // namespace solvandra::test
