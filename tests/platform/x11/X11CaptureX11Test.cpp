// The X11 window capture's way from capture coordinates to the server's pixels, on screen
// layouts that the shared test server does not have.
#include "platform/WindowCapture.h"
#include "services/ScreenService.h"
#include "support/PlainWindows.h"
#include "support/PrivateXServer.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

constexpr char childFlag[] = "SOLVANDRA_HIDPI_CHILD";

} // namespace

// Runs inside the test below, on its server; skipped everywhere else.
TEST(X11CaptureX11, ChildCapturesAcrossTheLeftEdgeOfAPrimaryScreenAtTwiceTheScale)
{
    if (!qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP() << "runs only inside X11CaptureX11.RectanglesStartingLeftOfAScreenNotAtZeroReadThatScreensPixels";
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_EQ(primary->geometry(), QRect(1200, 0, 800, 600)) << "Qt keeps each screen's top-left and halves its size";
    ASSERT_EQ(primary->devicePixelRatio(), 2);

    // Root pixels: a blue window in the gap between the screens, a red one at the primary's
    // left edge, a green one further in.
    test::PlainWindows windows;
    windows.create({1100, 100, 100, 100}, 0x0000ff);
    windows.create({1200, 100, 200, 100}, 0xff0000);
    windows.create({1400, 100, 100, 100}, 0x00ff00);

    // 40 x 20 points from 10 points left of the primary: its top-left corner lies in the gap,
    // its centre on the primary, whose origin and scale apply.
    const QImage image =
        WindowCapture::shared().capture(Rect(-10, 60, 40, 20), 0, 2, 0, WindowImageOption::bestResolution);
    ASSERT_EQ(image.size(), QSize(80, 40));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xffffffu, x < 20 ? 0x0000ffu : 0xff0000u) << x << "," << y;
    }
    // A rectangle that starts on the other screen, its centre in the gap and nearest the primary.
    const QImage wide =
        WindowCapture::shared().capture(Rect(-400, 60, 560, 10), 0, 2, 0, WindowImageOption::nominalResolution);
    ASSERT_EQ(wide.size(), QSize(560, 10));
    EXPECT_EQ(wide.pixel(540, 5) & 0xffffffu, 0x00ff00u);
    EXPECT_EQ(wide.pixel(450, 5) & 0xffffffu, 0xff0000u);
    EXPECT_EQ(wide.pixel(399, 5) & 0xffffffu, 0x0000ffu);

    // The service: a Lens around the primary's left edge, and its centre colour.
    CaptureConfig config;
    config.center = {0, 600 - 75};
    config.size = {40, 40};
    config.zoom = 4;
    config.windowId = 0;
    config.windowOptions = WindowListOption::onScreenBelowWindow;
    const auto lens = ScreenService::shared().captureImageAndColor(config, ColorSpaceType::native);
    ASSERT_TRUE(lens.image);
    ASSERT_TRUE(lens.centerColor);
    EXPECT_EQ(lens.centerColor->redComponent(), 1.0);
    EXPECT_EQ(lens.centerColor->blueComponent(), 0.0);
}

// With a device pixel ratio of 2 each screen keeps its top-left corner: a capture rectangle whose
// top-left corner lies in a gap or on another screen is placed by the screen under its centre.
TEST(X11CaptureX11, RectanglesStartingLeftOfAScreenNotAtZeroReadThatScreensPixels)
{
    if (qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP();
    test::PrivateXServer server(
        {{"-screen", "0", "3000x1200x24", "+extension", "Composite", "+extension", "RANDR", "-noreset"}});
    if (!server.isReady())
        GTEST_SKIP() << server.failure().toStdString();
    // The primary at x = 1200, 200 pixels right of the other screen's edge.
    ASSERT_TRUE(server.run("xrandr", {"--setmonitor", "Left", "1000/264x1200/317+0+0", "none"}));
    ASSERT_TRUE(server.run("xrandr", {"--setmonitor", "*Primary", "1600/423x1200/317+1200+0", "screen"}));
    QProcessEnvironment environment;
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_SCALE_FACTOR", "2");
    const auto child = server.runChildTest(
        "X11CaptureX11.ChildCapturesAcrossTheLeftEdgeOfAPrimaryScreenAtTwiceTheScale", childFlag, environment);
    EXPECT_TRUE(child.passed) << child.output.toStdString();
}
