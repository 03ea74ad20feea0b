// The Crosshair on a real X server: one overlay per monitor, following the monitors; clicks pass
// its overlays while keys reach them; distances measured below them.
#include "tools/crosshair/CrosshairTool.h"
#include "tools/crosshair/CrosshairWindow.h"

#include "platform/WindowCapture.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TwoMonitors.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QUuid>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

bool exposed(QWidget& window)
{
    return test::runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 3000);
}

QRect onServer(QWidget& window) { return QRect(window.windowHandle()->mapToGlobal(QPoint(0, 0)), window.size()); }

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    ASSERT_TRUE(process.waitForFinished(10000) && process.exitCode() == 0) << arguments.join(' ').toStdString();
}

// Moves the pointer as a mouse does (through XTEST, so motion events go out to every listener).
void movePointer(QPoint to)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(to.x()), int16_t(to.y()), 0);
    xcb_flush(c);
}

// An ordinary application window: a light page with an optional dark block; it counts clicks.
class PageWindow : public QWidget {
public:
    explicit PageWindow(QRect block = {}) : block_(block)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        show();
    }
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(236, 238, 240));
        if (!block_.isEmpty())
            painter.fillRect(block_, QColor(40, 44, 52));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }

private:
    QRect block_;
};

class OpenCrosshair {
public:
    OpenCrosshair() : tool(QUuid::createUuid()) { tool.open(); }
    ~OpenCrosshair() { tool.close(); }
    CrosshairStore& store() { return *tool.store; }
    CrosshairWindow& window(size_t index) { return *dynamic_cast<CrosshairWindow*>(tool.windows().at(index).get()); }

    test::ScopedSettings settings;
    CrosshairTool tool;
};

} // namespace

TEST(CrosshairToolX11, OneOverlayPerMonitorAndUnpluggingOneDropsOnlyItsMeasurements)
{
    if (!test::onTwoMonitors())
        return;
    OpenCrosshair crosshair;
    ASSERT_EQ(crosshair.tool.windows().size(), 2u);
    auto& left = crosshair.window(0);
    auto& right = crosshair.window(1);
    ASSERT_TRUE(exposed(left) && exposed(right));
    EXPECT_EQ(onServer(left), test::leftMonitor);
    EXPECT_EQ(onServer(right), test::rightMonitor);
    const auto leftGroup = left.group();
    DistanceInfo kept;
    kept.pivot = {10, 10};
    leftGroup->distances = {kept};
    right.group()->distances = {kept};

    ASSERT_TRUE(test::xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(test::runUntil([&] { return crosshair.store().groups->size() == 1; }));
    EXPECT_EQ(crosshair.store().groups.get().front(), leftGroup);
    EXPECT_EQ(leftGroup->distances->size(), 1u);
    ASSERT_EQ(crosshair.tool.windows().size(), 1u);
    EXPECT_EQ(onServer(crosshair.window(0)), test::leftMonitor);
}

TEST(CrosshairToolX11, ClicksPassTheOverlayWhileItsKeysArriveExceptForTheBoundingBoxDrag)
{
    PageWindow below;
    ASSERT_TRUE(exposed(below));
    OpenCrosshair crosshair;
    CrosshairWindow& overlay = crosshair.window(0);
    ASSERT_TRUE(exposed(overlay));
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }));
    crosshair.tool.setActive(true);
    ASSERT_EQ(crosshair.store().mode.get(), CrosshairMode::crosshair);

    // M cycles the mode: the key reached the overlay, which has the focus.
    xdotool({"key", "m"});
    ASSERT_TRUE(test::runUntil([&] { return crosshair.store().mode.get() == CrosshairMode::distance; }));
    xdotool({"mousemove", "400", "300", "click", "1"});
    EXPECT_TRUE(test::runUntil([&] { return below.presses == 1; }));

    // In the bounding-box mode the active overlay takes the click (a click shows its help).
    overlay.makeKeyAndOrderFront();
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == overlay.winId(); }));
    xdotool({"key", "m"});
    ASSERT_TRUE(test::runUntil([&] { return crosshair.store().mode.get() == CrosshairMode::boundingBox; }));
    xdotool({"mousemove", "410", "310", "click", "1"});
    EXPECT_TRUE(test::runUntil([&] { return crosshair.store().showHelpMessage.get(); }));
    EXPECT_EQ(below.presses, 1);
}

TEST(CrosshairToolX11, TheDistanceOverADrawnRectangleIsTheRectanglesSize)
{
    ASSERT_TRUE(WindowCapture::shared().isAvailable());
    PageWindow below(QRect(300, 200, 121, 33));
    ASSERT_TRUE(exposed(below));
    OpenCrosshair crosshair;
    ASSERT_TRUE(exposed(crosshair.window(0)));
    crosshair.store().mode = CrosshairMode::distance;

    movePointer({350, 210});
    ASSERT_TRUE(test::runUntil([&] {
        const auto& info = crosshair.store().distanceInfo.get();
        return info && info->pivot == Point{350, 210} && info->sizeText() == "121 x 33 px";
    })) << (crosshair.store().distanceInfo.get() ? crosshair.store().distanceInfo.get()->sizeText().toStdString()
                                                   : std::string("no measurement"));
    const auto& info = *crosshair.store().distanceInfo.get();
    EXPECT_EQ((std::array{info.left, info.right, info.up, info.down}), (std::array{50, 70, 10, 22}));
}
