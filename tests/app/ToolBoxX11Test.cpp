// The windows the toolbox opens, as the server shows them over other applications' windows.
#include "app/ToolBox.h"

#include "app/AppDelegateTesting.h"
#include "app/PaletteContainer.h"
#include "app/PaletteView.h"
#include "app/PaletteWindow.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "support/PlainWindows.h"
#include "support/RunLoop.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace solvandra;

namespace {

constexpr uint32_t magenta = 0xff00ff, green = 0x00ff00;

// The application over a desktop filled by one window of a strong colour.
class ToolBoxX11 : public test::AppDelegateFixture {
protected:
    void SetUp() override
    {
        test::storeQuietStart(false);
        PreferencesStore::shared().bringToFront = false;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // An ordinary window, as another application's is: a window manager stacks ours above it.
        backdrop_ = desktop_.create(screen, magenta, true, true);
        // A corner that none of the windows below covers, inside whatever frame the manager adds
        // and above a bar it keeps along the bottom (i3's, 20 pixels).
        corner_ = screen.bottomRight() - QPoint(10, 40);
        ASSERT_TRUE(test::runUntil([this] { return backdropShows(magenta); }));
        launch();
    }
    void TearDown() override
    {
        Theme::shared().setMode(InterfaceMode::light);
        test::AppDelegateFixture::TearDown();
    }

    QImage screen(const QRect& area) const
    {
        test::syncWithServer();
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    }
    bool backdropShows(uint32_t rgb) const
    {
        return (screen(QRect(corner_, QSize(1, 1))).pixel(0, 0) & 0xffffff) == rgb;
    }
    static QRect insideOf(QWidget& window)
    {
        return test::onServer(window).adjusted(Theme::cornerRadius, Theme::cornerRadius, -Theme::cornerRadius,
                                               -Theme::cornerRadius);
    }
    // Whether the screen shows nothing but the bare backdrop in the area: a window closed there is
    // gone from the screen, the manager's closing animation included.
    bool bare(const QRect& area) const
    {
        const QImage image = screen(area);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != magenta)
                    return false;
            }
        }
        return true;
    }

    // Whether what lies behind the window shows through its inside (its rounded corners left
    // out): the window as the screen shows it over the magenta backdrop, then over a green one.
    bool showsThrough(QWidget& window)
    {
        // Whatever lies behind a translucent fill changes the whole of it; a control that changes
        // its look meanwhile (hover, the window turning active) only a few of its pixels.
        const auto mostlyDiffer = [](const QImage& one, const QImage& other) {
            if (one.size() != other.size())
                return true;
            qsizetype differing = 0;
            for (int y = 0; y < one.height(); ++y) {
                for (int x = 0; x < one.width(); ++x)
                    differing += one.pixel(x, y) != other.pixel(x, y);
            }
            return differing * 4 > qsizetype(one.width()) * one.height();
        };
        // Drawn in full on screen, where the manager has put it at last: the screen shows the
        // window as it paints itself, not a window that was there before nor the manager's
        // opening animation, which blend with what lies below whether or not the window is opaque.
        QRect inside;
        QImage overMagenta;
        EXPECT_TRUE(test::runUntil([&] {
            inside = insideOf(window);
            const QImage painted = window.grab(inside.translated(-test::onServer(window).topLeft()))
                                       .toImage()
                                       .convertToFormat(QImage::Format_RGB32);
            overMagenta = screen(inside);
            return !mostlyDiffer(overMagenta, painted);
        })) << "never drawn";
        desktop_.fill(backdrop_, green);
        EXPECT_TRUE(test::runUntil([&] { return backdropShows(green); }));
        const bool changed = !test::runUntil([&] { return !mostlyDiffer(screen(inside), overMagenta); }, 2000);
        desktop_.fill(backdrop_, magenta);
        EXPECT_TRUE(test::runUntil([&] { return backdropShows(magenta); }));
        return changed;
    }

    test::PlainWindows desktop_;
    xcb_window_t backdrop_ = 0;
    QPoint corner_;
};

} // namespace

// Nothing blurs what lies behind a window on X11: the palette, the content windows and the
// popovers are opaque, or the windows behind would show sharply through their text.
TEST_F(ToolBoxX11, NothingBehindShowsThroughThePaletteTheContentWindowsAndThePopovers)
{
    auto& store = toolBox->store;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> window; // once it is shown
        std::function<void()> close; // none: the window stays open for the next case
    };
    const auto shown = [](QWidget* window) { return window && window->isVisible() ? window : nullptr; };
    const auto paletteView = [this]() -> PaletteView* {
        auto* palette = dynamic_cast<PaletteWindow*>(toolBox->paletteWindow());
        return palette && palette->isVisible() ? palette->container()->view() : nullptr;
    };
    // The popover opens on the palette the case before left standing, as a user opens it: right
    // after the palette appears, the manager's focus still moves to it, and Qt closes every
    // popover at any deactivation, however brief.
    const std::vector<Case> cases{
        {"palette", [&] { store.isPaletteOpen = true; }, [&] { return shown(toolBox->paletteWindow()); }, nullptr},
        {"palette's colour popover", [] {},
         [&]() -> QWidget* {
             if (!paletteView())
                 return nullptr;
             paletteView()->setColorPopupVisible(true);
             return shown(paletteView()->colorThemePopover());
         },
         [&] {
             paletteView()->setColorPopupVisible(false);
             store.isPaletteOpen = false;
         }},
        {"tour", [&] { store.isTourOpen = true; }, [&] { return shown(toolBox->tourWindow()); },
         [&] { store.isTourOpen = false; }},
        {"preferences", [&] { store.isPreferencesOpen = true; }, [&] { return shown(toolBox->preferencesWindow()); },
         [&] { store.isPreferencesOpen = false; }},
        {"shortcut viewer", [&] { store.isShortcutViewerOpen = true; },
         [&] { return shown(toolBox->shortcutsWindow()); }, [&] { store.isShortcutViewerOpen = false; }},
    };
    // Closes the case's window (with the palette, when it stands) and waits until they are gone
    // from the screen, a manager's closing animation included, so the next case sees its own only.
    const auto closeAndWait = [&](const std::function<void()>& close, QWidget* window) {
        std::vector<std::pair<QPointer<QWidget>, QRect>> closing;
        for (QWidget* widget : {window, toolBox->paletteWindow()}) {
            if (widget && widget->isVisible())
                closing.emplace_back(widget, insideOf(*widget));
        }
        close();
        return test::runUntil([&] {
            return std::all_of(closing.begin(), closing.end(), [&](const auto& closed) {
                return (!closed.first || !closed.first->isVisible()) && bare(closed.second);
            });
        });
    };
    // The launch opens the palette where there is no tray (i3's bar has one): closed first, so
    // each case opens its own.
    test::runOnePass();
    if (store.isPaletteOpen.get()) {
        ASSERT_TRUE(test::runUntil([&] { return shown(toolBox->paletteWindow()); }));
        ASSERT_TRUE(closeAndWait([&] { store.isPaletteOpen = false; }, nullptr));
    }
    for (InterfaceMode mode : {InterfaceMode::light, InterfaceMode::dark}) {
        Theme::shared().setMode(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == InterfaceMode::dark ? ", dark" : ", light"));
            // A popover is freed once it closes: never held by a plain pointer across the run loop.
            QPointer<QWidget> window;
            c.open();
            ASSERT_TRUE(test::runUntil([&] { return (window = c.window()) != nullptr; }));
            ASSERT_TRUE(test::exposed(*window));
            EXPECT_FALSE(showsThrough(*window));
            ASSERT_TRUE(window && window->isVisible()) << "closed while it was looked at";
            if (c.close)
                ASSERT_TRUE(closeAndWait(c.close, window));
        }
    }
}
