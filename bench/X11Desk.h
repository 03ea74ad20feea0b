#pragma once

// What the benchmarks that capture a real X server share: the checks that there is something to
// measure, and a desk of overlapping application windows with some detail in them.
#include "platform/WindowCapture.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace solvandra::bench {

// Before the application object: whether there is an X display, which Qt is then told to use.
// Without one the program says so and measures nothing.
inline bool useX11Display(const char* program)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("%s: no X display (DISPLAY is not set); nothing measured.\n", program);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

// After the application object: whether the display can capture windows.
inline bool canCapture(const char* program)
{
    if (!WindowCapture::shared().isAvailable()) {
        std::printf("%s: this display has no Composite/Render; nothing measured.\n", program);
        return false;
    }
    return true;
}

// A frameless application window of one colour, crossed by lines so its pixmap is not flat.
class StripedWindow : public QWidget {
public:
    StripedWindow(QRect geometry, QColor colour) : colour_(colour)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(geometry);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
        painter.setPen(Qt::black);
        for (int x = 0; x < width(); x += 7)
            painter.drawLine(x, 0, width() - x, height());
    }

private:
    QColor colour_;
};

// Ten overlapping windows across the primary screen, each in a colour of its own.
inline std::vector<std::unique_ptr<StripedWindow>> overlappingWindows()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::vector<std::unique_ptr<StripedWindow>> windows;
    for (int i = 0; i < 10; ++i) {
        const QRect frame(screen.width() * i / 14, screen.height() * (i % 4) / 8, screen.width() / 3,
                          screen.height() / 2);
        windows.push_back(std::make_unique<StripedWindow>(frame, QColor::fromHsv(i * 36, 160, 220)));
    }
    return windows;
}

} // namespace solvandra::bench
