// The automatic palette on the test's X server: the real selection window, a real capture below
// it, the pointer and the keys sent through XTEST.
#include "tools/lens/palettes/AutoPalette.h"

#include "app/KeyboardMonitor.h"
#include "tools/lens/palettes/AutoPaletteWindow.h"
#include "services/ColorTexts.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"
#include "platform/x11/X11WindowHints.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

using namespace solvandra;

namespace {

const QColor bandColours[] = {QColor(0xDC, 0x28, 0x28), QColor(0x28, 0xA0, 0x3C), QColor(0x28, 0x50, 0xDC),
                              QColor(0xF0, 0xC8, 0x28)};

// A plain window of four solid vertical bands, below our floating windows.
class BandsWindow : public QWidget {
public:
    explicit BandsWindow(QRect geometry)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setGeometry(geometry);
        test::standInForOtherApplication(*this);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int band = width() / 4;
        for (int i = 0; i < 4; ++i)
            painter.fillRect(i * band, 0, i == 3 ? width() - 3 * band : band, height(), bandColours[i]);
    }
};

struct Selection {
    test::SharedSettings shared;
    AutoPalette& controller = AutoPalette::shared();
    std::optional<AutoPalette::Colors> delivered;
    int starts = 0;

    void start(std::optional<ColorSpaceType> space)
    {
        controller.start(
            space, [this] { ++starts; }, [this](AutoPalette::Colors colors) { delivered = std::move(colors); });
    }
    // Shown, exposed and holding the keyboard focus: on the server, where the keys go, as well as
    // in Qt. A window manager that hands the focus over (WM_TAKE_FOCUS) names the window active,
    // and Qt takes it for focused, while the server's focus is still in the manager's own window:
    // keys typed then went there.
    bool ready()
    {
        AutoPaletteWindow* window = controller.window();
        return window && test::exposed(*window) && test::runUntil([&] {
                   return QGuiApplication::focusWindow() == window->windowHandle()
                       && x11::inputFocusWindow() == window->winId();
               });
    }
    ~Selection()
    {
        if (controller.window()) {
            test::XTestInput keys;
            keys.tap({}, "ESC");
        }
        test::runUntil([&] { return !controller.isActive.get(); });
    }
};

} // namespace

TEST(AutoPaletteX11, FourSolidBandsGiveExactlyTheirFourColours)
{
    BandsWindow bands(QRect(100, 100, 400, 200));
    ASSERT_TRUE(test::exposed(bands));
    test::XTestInput input;
    input.moveTo({640, 400});
    Selection selection;
    selection.start(ColorSpaceType::srgb);
    ASSERT_TRUE(selection.ready());

    input.moveTo({110, 110});
    input.press(1);
    input.moveTo({200, 150});
    input.moveTo({400, 250});
    input.moveTo({489, 289});
    input.release(1);
    ASSERT_TRUE(test::runUntil([&] { return selection.delivered.has_value(); }));
    EXPECT_EQ(selection.starts, 1);
    EXPECT_FALSE(selection.controller.window());
    std::set<QString> found;
    for (const Color& color : *selection.delivered)
        found.insert(hexString(color));
    EXPECT_EQ(found, (std::set<QString>{"DC2828", "28A03C", "2850DC", "F0C828"}));
    EXPECT_EQ(selection.delivered->size(), 4u);
}

TEST(AutoPaletteX11, EscapeCancelsTheSelectionAndANewOneStartsAtOnce)
{
    int closedByMonitor = 0;
    KeyboardMonitor::start([&] { ++closedByMonitor; });
    test::XTestInput input;
    input.moveTo({640, 400});
    Selection selection;
    selection.start(std::nullopt);
    ASSERT_TRUE(selection.ready());
    input.moveTo({300, 300});
    input.press(1);
    input.moveTo({400, 380});

    input.tap({}, "ESC");
    ASSERT_TRUE(test::runUntil([&] { return !selection.controller.isActive.get(); }));
    input.release(1);
    EXPECT_FALSE(selection.controller.window());
    EXPECT_EQ(selection.starts, 0);
    // The selection window kept its Escape: the application's Escape did not close anything.
    EXPECT_EQ(closedByMonitor, 0);

    selection.start(std::nullopt);
    ASSERT_TRUE(selection.ready());
    EXPECT_TRUE(selection.controller.isActive.get());
    input.tap({}, "ESC");
    ASSERT_TRUE(test::runUntil([&] { return !selection.controller.isActive.get(); }));
    EXPECT_EQ(closedByMonitor, 0);
    KeyboardMonitor::start({});
}
