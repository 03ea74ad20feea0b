#pragma once

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace solvandra::test {

// A top-level window on a plain white background that holds one view, laid out at its size hint
// a few points in from the window's edges, so the parts of a view's look that fall outside its
// bounds show up too.
class ViewHost {
public:
    static constexpr int margin = 12;
    static inline const QColor background = Qt::white;

    explicit ViewHost(QWidget* view) : window_(std::make_unique<QWidget>()), view_(view)
    {
        window_->setAutoFillBackground(true);
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, background);
        window_->setPalette(palette);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->addWidget(view);
        // As in the application's windows, no control has the focus until Tab gives it.
        window_->setFocus();
        window_->show();
        layout->activate();
        QApplication::processEvents();
    }

    QWidget* window() const { return window_.get(); }
    QImage grab() const { return window_->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // The colour at a point given in the view's coordinates.
    QColor pixel(QPoint inView) const { return grab().pixelColor(view_->mapTo(window_.get(), inView)); }

private:
    std::unique_ptr<QWidget> window_;
    QWidget* view_;
};

// What a widget was asked to paint, from the moment it is made: the paint events it received and
// the union of their regions (widget coordinates).
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    int count = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            ++count;
            painted |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

// Lets the repaints that are due happen: asks for a one-pixel repaint of `sentinel` at its top-left
// corner and runs the event loop until it is painted. Whatever else was due by then is painted
// in the same pass.
inline bool repaintsDone(QWidget* sentinel)
{
    bool done = false;
    struct Watch : QObject {
        QWidget* target;
        bool* done;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == target && event->type() == QEvent::Paint
                && static_cast<QPaintEvent*>(event)->region().contains(QPoint(0, 0)))
                *done = true;
            return false;
        }
    } watch;
    watch.target = sentinel;
    watch.done = &done;
    sentinel->installEventFilter(&watch);
    sentinel->update(QRect(0, 0, 1, 1));
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sentinel->removeEventFilter(&watch);
    return done;
}

// `over` drawn at `opacity` on `under`.
inline QColor blend(QColor over, QColor under, double opacity)
{
    const double a = over.alphaF() * opacity;
    return QColor::fromRgbF(over.redF() * a + under.redF() * (1 - a), over.greenF() * a + under.greenF() * (1 - a),
                            over.blueF() * a + under.blueF() * (1 - a));
}

inline ::testing::AssertionResult sameColor(QColor actual, QColor expected, int tolerance = 4)
{
    const QColor a = actual.toRgb();
    const QColor e = expected.toRgb();
    if (std::abs(a.red() - e.red()) <= tolerance && std::abs(a.green() - e.green()) <= tolerance
        && std::abs(a.blue() - e.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << a.name().toStdString() << " is not " << e.name().toStdString();
}

inline void hover(QWidget* widget, bool inside)
{
    if (inside) {
        QEnterEvent event(QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

// Presses and releases the left button at `point` (in the widget's coordinates), delivered to the
// widget's window as the window system delivers a click: Qt picks the widget that lies there
// (skipping those transparent for the mouse), passes the press up to the first parent that
// accepts it, and gives the release to the widget that took the press. The pointer does not move
// first, so no enter or hover event comes with it. The window must exist (shown, or its handle made).
inline void click(QWidget* widget, QPoint point)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "click on a widget whose window has no handle yet";
        return;
    }
    const QPointF inWindow = widget->mapTo(window, QPointF(point));
    const QPointF global = window->mapToGlobal(inWindow);
    QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

} // namespace solvandra::test
