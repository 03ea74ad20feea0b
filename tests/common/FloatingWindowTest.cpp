#include "app/PaletteWindow.h"
#include "app/ToolBoxStore.h"
#include "common/AttachedWindow.h"
#include "common/FloatingWindow.h"
#include "common/HostingView.h"
#include "support/TestSettings.h"

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(FloatingWindow, IsConfiguredAsABorderlessClearWindowAtTheFloatingLevel)
{
    FloatingWindow window(Rect{100, 100, 200, 150}, WindowStyleMask::titled | WindowStyleMask::closable);
    // The titled mask given to the constructor does not survive the configuration.
    EXPECT_EQ(window.styleMask(), 8u);
    EXPECT_EQ(window.windowLevel(), 1000);
    EXPECT_EQ(window.collectionBehavior(), 0x125u);
    EXPECT_FALSE(window.isOpaque());
    EXPECT_FALSE(window.hasShadow());
    EXPECT_FALSE(window.isReleasedWhenClosed());
    EXPECT_FALSE(window.isRestorable());
    EXPECT_TRUE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.canBecomeMainWindow());
    EXPECT_TRUE(window.acceptsFirstResponder());
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window.frame(), (Rect{100, 100, 200, 150}));
}

TEST(FloatingWindow, SetupRestoresTheLevelAndBehaviourWhateverWasSetBefore)
{
    FloatingWindow window(Rect{0, 0, 10, 10});
    window.setWindowLevel(3);
    window.setCollectionBehavior(0);
    window.setStyleMask(WindowStyleMask::titled);
    window.setHasShadow(true);
    window.setup();
    EXPECT_EQ(window.windowLevel(), 1000);
    EXPECT_EQ(window.collectionBehavior(), 0x125u);
    EXPECT_EQ(window.styleMask(), WindowStyleMask::resizable);
    EXPECT_FALSE(window.hasShadow());
}

TEST(FloatingWindow, FramesAreInScreenPointsWithTheOriginAtTheBottomLeft)
{
    FloatingWindow window(Rect{10, 20, 300, 200});
    window.setFrameOrigin(Point{50, 60});
    EXPECT_EQ(window.frame(), (Rect{50, 60, 300, 200}));
    window.setFrame(Rect{5, 400, 120, 80});
    EXPECT_EQ(window.frame(), (Rect{5, 400, 120, 80}));
}

TEST(FloatingWindow, ChildWindowsKnowTheirParentAndLeaveWithIt)
{
    FloatingWindow child(Rect{0, 0, 10, 10});
    {
        FloatingWindow parent(Rect{0, 0, 100, 100});
        parent.addChildWindow(&child);
        EXPECT_EQ(child.parentWindow(), &parent);
        EXPECT_EQ(parent.childWindows(), std::vector<FloatingWindow*>{&child});
    }
    EXPECT_EQ(child.parentWindow(), nullptr);
}

namespace {

// A window class of a later subsystem that writes nothing of its own.
class SampleToolWindow final : public AttachedWindow {
public:
    SampleToolWindow() : AttachedWindow(Rect{0, 0, 50, 50}) {}
};

} // namespace

TEST(FloatingWindow, EachReleaseWritesOneDeinitLineNamingTheMostDerivedClass)
{
    test::ScopedSettings settings;
    ToolBoxStore store;
    struct Case {
        std::function<QWidget*()> make;
        std::string line;
    };
    const std::vector<Case> cases{
        {[] { return new FloatingWindow(Rect{0, 0, 10, 10}); }, "deinit: solvandra::FloatingWindow\n"},
        {[&store] { return PaletteWindow::make(store).release(); }, "deinit: solvandra::PaletteWindow\n"},
        {[] { return new SampleToolWindow; }, "deinit: (anonymous namespace)::SampleToolWindow\n"},
    };
    for (const auto& [make, line] : cases) {
        // Released the ways the owners release them: through the base class and through QWidget.
        QWidget* widget = make();
        testing::internal::CaptureStdout();
        delete widget;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
        auto* window = dynamic_cast<FloatingWindow*>(make());
        testing::internal::CaptureStdout();
        std::shared_ptr<FloatingWindow>(window).reset();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
}

namespace {

void sendSwipe(QWidget& view, QPointF delta)
{
    QNativeGestureEvent swipe(Qt::SwipeNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(5, 5),
                              QPointF(5, 5), QPointF(5, 5), 0, delta);
    QCoreApplication::sendEvent(&view, &swipe);
}

} // namespace

TEST(ImmediatelyRespondingHostingView, HandsSwipesToItsHandlerHorizontalDeltaFirst)
{
    ImmediatelyRespondingHostingView view;
    EXPECT_TRUE(view.acceptsFirstMouse());
    sendSwipe(view, QPointF(-1, 0)); // no handler: nothing happens

    std::vector<std::pair<double, double>> swipes;
    view.onSwipe = [&](double dx, double dy) { swipes.emplace_back(dx, dy); };
    sendSwipe(view, QPointF(-1, 0.5));
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], std::make_pair(-1.0, 0.5));
}
