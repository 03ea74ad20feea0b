#include "platform/AppActivation.h"

#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// An overlay of ours: a window the window manager never sees, which takes the keys only when the
// application hands them to it.
struct Overlay {
    explicit Overlay(QRect geometry) : widget(nullptr, Qt::BypassWindowManagerHint | Qt::FramelessWindowHint)
    {
        widget.setGeometry(geometry);
        widget.setAttribute(Qt::WA_ShowWithoutActivating);
        widget.winId();
    }
    QWindow* handle() const { return widget.windowHandle(); }
    bool hasFocus() const { return QGuiApplication::focusWindow() == handle(); }

    QWidget widget;
};

} // namespace

// An overlay both asks for the keys before it is on screen and takes them on a click: each of the
// two helpers it gets, whichever came first, does its part.
TEST(AppActivationOverlayX11, AnOverlayTakesTheKeysOnceShownAndAgainWhenClicked)
{
    test::OtherApplication other(QRect(500, 100, 200, 150));
    other.takeFocus();

    // Clicks take it first, then it asks for the keys before it is shown.
    Overlay clickedFirst(QRect(50, 50, 200, 150));
    AppActivation::activateOnPress(clickedFirst.handle());
    AppActivation::activateWindow(clickedFirst.handle());
    clickedFirst.widget.show();
    ASSERT_TRUE(test::exposed(clickedFirst.widget));
    EXPECT_TRUE(test::runUntil([&] { return clickedFirst.hasFocus(); })) << "the overlay shown did not get the keys";
    clickedFirst.widget.hide();

    // It asks for the keys before it is shown, then clicks take it.
    Overlay askedFirst(QRect(50, 300, 200, 150));
    AppActivation::activateWindow(askedFirst.handle());
    AppActivation::activateOnPress(askedFirst.handle());
    askedFirst.widget.show();
    ASSERT_TRUE(test::exposed(askedFirst.widget));
    EXPECT_TRUE(test::runUntil([&] { return askedFirst.hasFocus(); })) << "the overlay shown did not get the keys";

    other.takeFocus();
    ASSERT_TRUE(test::runUntil([] { return QGuiApplication::focusWindow() == nullptr; }));
    test::clickAt(QPoint(150, 375));
    EXPECT_TRUE(test::runUntil([&] { return askedFirst.hasFocus(); }))
        << "a click on the overlay did not give it the keys";
}
