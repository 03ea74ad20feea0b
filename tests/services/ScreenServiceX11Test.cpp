// Captures of real windows on the test's X server (Xvfb with a compositing manager).
#include "services/ScreenService.h"

#include "platform/WindowCapture.h"
#include "services/ColorTexts.h"
#include "support/PlainWindows.h"
#include "support/RunLoop.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace solvandra;

namespace {

// A top-level window that paints one image (or colour) over its whole area. Out of the window
// manager's hands, exactly where and as small as the test puts it (i3 floats a managed window
// no smaller than 75 x 50 and offsets an undecorated one): every window here is the test's own.
class PaintedWindow : public QWidget {
public:
    PaintedWindow(QRect geometry, QImage contents, bool translucent = false, Qt::WindowFlags more = {})
        : contents_(std::move(contents))
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window | Qt::BypassWindowManagerHint | more);
        if (translucent)
            setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(geometry);
        test::standInForOtherApplication(*this);
        show();
    }
    PaintedWindow(QRect geometry, QColor colour, bool translucent = false, Qt::WindowFlags more = {})
        : PaintedWindow(geometry, solid(colour), translucent, more)
    {
    }
    std::uint32_t id() const { return static_cast<std::uint32_t>(winId()); }

    static QImage solid(QColor colour)
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(rect(), contents_);
    }

private:
    QImage contents_;
};

// What a capture gives where nothing readable lies.
constexpr QRgb unknown = qRgba(0, 0, 0, 0);

// Capture coordinates are Qt's global coordinates on this single-screen server.
QImage captureBelow(std::uint32_t windowId, QRect area)
{
    return WindowCapture::shared().capture(Rect(area.x(), area.y(), area.width(), area.height()), windowId, 1,
                                           WindowListOption::onScreenBelowWindow,
                                           WindowImageOption::shouldBeOpaque | WindowImageOption::nominalResolution);
}

bool isUniform(const QImage& image, QRgb colour)
{
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

// Windows appear once their clients have painted and the server has their pixmaps: wait for it.
bool eventuallyUniform(std::uint32_t below, QRect area, QRgb colour)
{
    return test::runUntil([&] { return isUniform(captureBelow(below, area), colour); });
}

// 9 x 9 pixels, no two alike.
QImage ninePixelPattern()
{
    QImage pattern(9, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x)
            pattern.setPixel(x, y, qRgb(x * 28, y * 28, (x + y) % 2 ? 255 : 0));
    }
    return pattern;
}

class ScreenServiceX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WindowCapture::shared().isAvailable()) << "no Composite/Render on this display";
    }
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
};

} // namespace

TEST_F(ScreenServiceX11Test, AWindowCoveredByOursIsCapturedBelowOursButNothingAboveItAppears)
{
    PaintedWindow red(QRect(100, 100, 300, 200), QColor(255, 0, 0));
    PaintedWindow ours(QRect(80, 80, 340, 240), QColor(0, 0, 255));
    const QRect area(150, 150, 100, 80);
    ASSERT_TRUE(eventuallyUniform(0, area, qRgb(0, 0, 255))) << "our window never showed";
    EXPECT_TRUE(isUniform(captureBelow(ours.id(), area), qRgb(255, 0, 0)));

    // A window mapped above ours shows on screen, never below ours.
    PaintedWindow above(QRect(120, 120, 200, 150), QColor(0, 255, 0));
    ASSERT_TRUE(eventuallyUniform(0, QRect(150, 150, 50, 50), qRgb(0, 255, 0))) << "the upper window never showed";
    EXPECT_TRUE(isUniform(captureBelow(ours.id(), area), qRgb(255, 0, 0)));

    // Through the service, in screen points, around the red window's centre.
    CaptureConfig config;
    config.center = {250, static_cast<double>(screenHeight - 200)};
    config.size = {40, 40};
    config.zoom = 4;
    config.windowId = ours.id();
    const auto image = ScreenService::shared().captureImage(config);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{44, 44}));
    EXPECT_TRUE(isUniform(image->render(), qRgb(255, 0, 0)));

    // Where no window lies below ours there is only the desktop, and it publishes no wallpaper:
    // nothing readable, unknown pixels.
    EXPECT_TRUE(isUniform(captureBelow(ours.id(), QRect(85, 85, 10, 10)), unknown));
}

TEST_F(ScreenServiceX11Test, MagnifiedImageShowsEveryCapturedPixelAsASharpBlock)
{
    const QImage pattern = ninePixelPattern();
    PaintedWindow below(QRect(300, 300, 9, 9), pattern);
    PaintedWindow ours(QRect(250, 250, 100, 100), QColor(0, 0, 255));
    ASSERT_TRUE(test::runUntil([&] { return captureBelow(ours.id(), QRect(300, 300, 9, 9)) == pattern; }));

    CaptureConfig config;
    config.center = {304, static_cast<double>(screenHeight - 304)}; // the pattern's middle pixel
    config.size = {36, 36};
    config.zoom = 4;
    config.windowId = ours.id();
    const auto image = ScreenService::shared().captureImage(config);
    ASSERT_TRUE(image);
    const QImage big = image->render();
    ASSERT_EQ(big.size(), QSize(36, 36));
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 36; ++x)
            ASSERT_EQ(big.pixel(x, y), pattern.pixel(x / 4, y / 4)) << x << "," << y;
    }
}

TEST_F(ScreenServiceX11Test, TranslucentWindowsBlendOverWhatLiesBelowThem)
{
    PaintedWindow red(QRect(500, 100, 100, 100), QColor(255, 0, 0));
    PaintedWindow veil(QRect(500, 100, 100, 100), QColor(0, 0, 255, 128), true);
    PaintedWindow ours(QRect(480, 80, 140, 140), QColor(0, 255, 0));
    const QRect area(520, 120, 20, 20);
    // Half-transparent blue over red: both at half strength.
    QImage image;
    const bool blended = test::runUntil([&] {
        image = captureBelow(ours.id(), area);
        const QRgb p = image.isNull() ? 0 : image.pixel(0, 0);
        return isUniform(image, p) && std::abs(qRed(p) - 127) <= 1 && qGreen(p) == 0 && std::abs(qBlue(p) - 128) <= 1;
    });
    EXPECT_TRUE(blended) << std::hex << (image.isNull() ? 0 : image.pixel(0, 0));
}

TEST_F(ScreenServiceX11Test, ResizedAndRemappedWindowsAreCapturedWithTheirNewContents)
{
    auto window = std::make_unique<PaintedWindow>(QRect(700, 100, 50, 50), QColor(255, 255, 0));
    // Kept above, as our tools are.
    PaintedWindow ours(QRect(680, 80, 300, 300), QColor(0, 0, 255), false, Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(eventuallyUniform(ours.id(), QRect(700, 100, 50, 50), qRgb(255, 255, 0)));
    window->setFixedSize(200, 200);
    EXPECT_TRUE(eventuallyUniform(ours.id(), QRect(700, 100, 200, 200), qRgb(255, 255, 0)));
    window->hide();
    EXPECT_TRUE(eventuallyUniform(ours.id(), QRect(700, 100, 200, 200), unknown));
    window->show();
    EXPECT_TRUE(eventuallyUniform(ours.id(), QRect(700, 100, 200, 200), qRgb(255, 255, 0)));
}

TEST_F(ScreenServiceX11Test, AWindowThatNoLongerExistsGivesNoImage)
{
    std::uint32_t gone = 0;
    {
        PaintedWindow window(QRect(10, 10, 20, 20), QColor(255, 0, 0));
        gone = window.id();
        ASSERT_TRUE(test::exposed(window));
    }
    QGuiApplication::sync();
    EXPECT_TRUE(captureBelow(gone, QRect(0, 0, 50, 50)).isNull());
    EXPECT_TRUE(captureBelow(0x7fffff0, QRect(0, 0, 50, 50)).isNull());
    // The capture still works afterwards.
    PaintedWindow ours(QRect(10, 10, 20, 20), QColor(0, 0, 255));
    EXPECT_TRUE(eventuallyUniform(0, QRect(15, 15, 5, 5), qRgb(0, 0, 255)));
}

TEST_F(ScreenServiceX11Test, RectanglesPartlyOffTheRootAreUnknownThereAndWhollyOffGiveNothing)
{
    PaintedWindow ours(QRect(0, 0, 20, 20), QColor(0, 0, 255));
    ASSERT_TRUE(eventuallyUniform(0, QRect(0, 0, 20, 20), qRgb(0, 0, 255)));
    const QImage partly = captureBelow(0, QRect(-10, -10, 20, 20));
    ASSERT_EQ(partly.size(), QSize(20, 20));
    EXPECT_TRUE(isUnknownPixel(partly.pixel(2, 2)));
    EXPECT_EQ(partly.pixel(15, 15), qRgb(0, 0, 255));
    EXPECT_TRUE(captureBelow(0, QRect(5000, 5000, 20, 20)).isNull());
}

TEST_F(ScreenServiceX11Test, PixelColourOfAWindowBelowOursReadsItsExactComponents)
{
    PaintedWindow painted(QRect(900, 500, 40, 40), QColor(0x33, 0x66, 0x99));
    PaintedWindow ours(QRect(880, 480, 80, 80), QColor(255, 255, 255));
    ASSERT_TRUE(eventuallyUniform(ours.id(), QRect(900, 500, 40, 40), qRgb(0x33, 0x66, 0x99)));
    const auto colour = ScreenService::shared().pixelColor({920, static_cast<double>(screenHeight - 520)}, ours.id());
    ASSERT_TRUE(colour);
    EXPECT_EQ(std::lround(colour->redComponent() * 255), 0x33);
    EXPECT_EQ(std::lround(colour->greenComponent() * 255), 0x66);
    EXPECT_EQ(std::lround(colour->blueComponent() * 255), 0x99);
    // The pixel whose top-left corner is the point: the window's first column, and the bare
    // desktop just left of it, which has no colour to read.
    const double top = screenHeight - 500;
    EXPECT_EQ(std::lround(ScreenService::shared().pixelColor({900, top}, ours.id())->redComponent() * 255), 0x33);
    EXPECT_FALSE(ScreenService::shared().pixelColor({899, top}, ours.id()));
}

TEST_F(ScreenServiceX11Test, ALensFramesImageAndCentreColourAreThoseOfTheirSeparateCaptures)
{
    const QImage pattern = ninePixelPattern();
    PaintedWindow below(QRect(300, 500, 9, 9), pattern);
    PaintedWindow ours(QRect(250, 450, 100, 100), QColor(0, 0, 255));
    ASSERT_TRUE(test::runUntil([&] { return captureBelow(ours.id(), QRect(300, 500, 9, 9)) == pattern; }));

    const Point centres[] = {
        {304, double(screenHeight - 504)}, {300, double(screenHeight - 500)}, {306.5, double(screenHeight - 502.25)}};
    for (const Point centre : centres) {
        for (std::int64_t zoom : {1, 2, 3, 4, 16}) {
            SCOPED_TRACE(testing::Message() << centre.x << "," << centre.y << " zoom " << zoom);
            CaptureConfig config;
            config.center = centre;
            config.size = {36, 28};
            config.zoom = zoom;
            config.windowId = ours.id();
            const auto frame = ScreenService::shared().captureImageAndColor(config, ColorSpaceType::srgb);
            const auto image = ScreenService::shared().captureImage(config);
            const auto colour = ScreenService::shared().pixelColor(centre, ours.id(), ColorSpaceType::srgb);
            ASSERT_TRUE(frame.image && image && frame.centerColor && colour);
            EXPECT_EQ(frame.image->captured(), image->captured());
            EXPECT_EQ(*frame.centerColor, *colour);
        }
    }
}

// The wallpaper a desktop publishes on the root window is what lies below where no window is; a
// root without one has no pixels we can read (a compositing manager paints its own there).
TEST_F(ScreenServiceX11Test, TheDesktopShowsThePublishedWallpaperAndElseUnknownPixels)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const char name[] = "_XROOTPMAP_ID";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
    ASSERT_TRUE(atom);
    // A 2 x 2 tile: teal, and an orange pixel at its bottom right.
    const xcb_pixmap_t tile = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, tile, screen->root, 2, 2);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    std::uint32_t pixel = 0x008080;
    xcb_create_gc(c, gc, tile, XCB_GC_FOREGROUND, &pixel);
    const xcb_rectangle_t whole{0, 0, 2, 2};
    xcb_poly_fill_rectangle(c, tile, gc, 1, &whole);
    pixel = 0xff8000;
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &pixel);
    const xcb_rectangle_t corner{1, 1, 1, 1};
    xcb_poly_fill_rectangle(c, tile, gc, 1, &corner);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom->atom, XCB_ATOM_PIXMAP, 32, 1, &tile);
    test::syncWithServer();

    PaintedWindow ours(QRect(400, 600, 60, 60), QColor(0, 0, 255));
    const QRect area(420, 620, 4, 4); // even coordinates: the tile repeats from the root's origin
    QImage image;
    EXPECT_TRUE(test::runUntil([&] {
        image = captureBelow(ours.id(), area);
        return !image.isNull() && image.pixel(0, 0) == qRgb(0, 0x80, 0x80) && image.pixel(1, 1) == qRgb(0xff, 0x80, 0)
            && image.pixel(2, 3) == qRgb(0, 0x80, 0x80);
    })) << std::hex
        << (image.isNull() ? 0 : image.pixel(0, 0));
    const auto colour = ScreenService::shared().pixelColor({421, double(screenHeight - 621)}, ours.id());
    ASSERT_TRUE(colour);
    EXPECT_EQ(hexString(*colour), "FF8000");

    // The desktop takes its wallpaper back: nothing readable there any more.
    xcb_delete_property(c, screen->root, atom->atom);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, tile);
    test::syncWithServer();
    EXPECT_TRUE(eventuallyUniform(ours.id(), area, unknown));
    EXPECT_FALSE(ScreenService::shared().pixelColor({421, double(screenHeight - 621)}, ours.id()));
}

// Another application's window as the window manager frames it: its title bar reads as the
// screen shows it, or as unknown where the manager draws its decorations in its compositor (KWin
// does, leaving the frame window itself black), never as the frame window's unpainted black. The
// client's own pixels read right either way.
TEST_F(ScreenServiceX11Test, AnotherApplicationsTitleBarReadsAsShownOrUnknownNeverBlack)
{
    test::PlainWindows other;
    const QRect asked(300, 200, 400, 200);
    const xcb_window_t client = other.create(asked, 0x3366cc, false, true);
    xcb_connection_t* c = other.get();
    const char title[] = " "; // no title text in the bar
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1,
                        title);
    xcb_map_window(c, client);
    other.sync();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The top-level window that holds the client: the manager's frame once it has reparented it.
    auto topLevel = [&] {
        xcb_window_t window = client;
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
            if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
                return window;
            window = tree->parent;
        }
    };
    const bool framed = test::windowManager() != "none";
    if (framed)
        ASSERT_TRUE(test::runUntil([&] { return topLevel() != client; })) << "the manager never framed the window";
    auto placeOf = [&](xcb_window_t window) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr), &std::free);
        return geometry && at ? QRect(at->dst_x, at->dst_y, geometry->width, geometry->height) : QRect();
    };
    // Managers place and size it as they like (i3 tiles it over the screen): ask where it went.
    QRect inside;
    QRect frame;
    ASSERT_TRUE(test::runUntil([&] {
        const QRect wasInside = inside;
        const QRect wasFrame = frame;
        inside = placeOf(client);
        frame = placeOf(topLevel());
        // Settled: in its frame, and where it was at the last look.
        if (!inside.isValid() || !frame.contains(inside) || inside != wasInside || frame != wasFrame)
            return false;
        const auto centre = ScreenService::shared().pixelColor(
            {double(inside.center().x()), double(screenHeight - inside.center().y())}, 0);
        return centre && hexString(*centre) == "3366CC";
    })) << "the client's own pixels never read right";
    if (!framed || inside.top() == frame.top())
        return; // no title bar above the client

    // The middle third of every row above the client (away from the bar's buttons and edges,
    // and through the invisible border that some managers keep around the bar), and the Lens's
    // reading at the bar's centre, once the manager has drawn it.
    const QRect band(inside.left() + inside.width() / 3, frame.top(), inside.width() / 3, inside.top() - frame.top());
    const int row = (frame.top() + inside.top()) / 2;
    QImage image;
    std::optional<Color> colour;
    QPoint black(-1, -1);
    const bool readable = test::runUntil([&] {
        black = {-1, -1};
        image = captureBelow(0, band);
        colour = ScreenService::shared().pixelColor({double(band.center().x()), double(screenHeight - row)}, 0);
        if (image.isNull())
            return false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                    black = band.topLeft() + QPoint(x, y);
                    return false;
                }
            }
        }
        return !colour || hexString(*colour) != "000000";
    });
    EXPECT_TRUE(readable) << test::windowManager() << ": the title bar reads "
                          << (colour ? hexString(*colour).toStdString() : std::string("unknown")) << ", black at "
                          << black.x() << "," << black.y() << " (frame top " << frame.top() << ", client top "
                          << inside.top() << ")";
    other.destroy(client);
}
