#pragma once

#include <QCursor>
#include <QPoint>
#include <QString>

namespace solvandra {

// The application's own mouse cursors, made from bundle images with the hot spot at (9, 9) of
// the image. Users make one current with QWidget::setCursor or QGuiApplication::setOverrideCursor.
class Cursors {
public:
    static constexpr QPoint hotSpot{9, 9};

    // Created at first use and kept for the life of the process.
    static const QCursor& resizeEastWest();
    static const QCursor& move();

    // The bundle image `name` as a cursor for a display of `scale` device pixels per point.
    // X11 cursors are device pixels, so the image and its hot spot are scaled. A missing image
    // gives `fallback`.
    static QCursor named(const QString& name, double scale, Qt::CursorShape fallback = Qt::ArrowCursor);
    // The same for the highest device pixel ratio among the screens.
    static QCursor named(const QString& name, Qt::CursorShape fallback = Qt::ArrowCursor);
};

} // namespace solvandra
