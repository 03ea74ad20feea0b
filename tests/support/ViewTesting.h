#pragma once

#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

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

// Presses and releases the left button at `point` of the widget that lies there (as the window
// system would deliver it, passing the click up to the first parent that takes it).
inline void click(QWidget* widget, QPoint point)
{
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, point);
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            target = w->parentWidget();
    }
    const QPointF local = target->mapFrom(window, inWindow);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace solvandra::test
