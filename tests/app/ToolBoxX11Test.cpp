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

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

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
        // A corner that none of the windows below covers, inside whatever frame the manager adds.
        corner_ = screen.bottomRight() - QPoint(10, 10);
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

    // Whether what lies behind the window shows through its inside (its rounded corners left
    // out): the window as the screen shows it over the magenta backdrop, then over a green one.
    bool showsThrough(QWidget& window)
    {
        const auto insideOf = [&] {
            return test::onServer(window).adjusted(Theme::cornerRadius, Theme::cornerRadius, -Theme::cornerRadius,
                                                   -Theme::cornerRadius);
        };
        const auto hasMagenta = [](const QImage& image) {
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if ((image.pixel(x, y) & 0xffffff) == magenta)
                        return true;
                }
            }
            return false;
        };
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
        const QRect inside = insideOf();
        // Drawn in full on screen: no bare backdrop is left inside it.
        QImage overMagenta;
        EXPECT_TRUE(test::runUntil([&] {
            overMagenta = screen(inside);
            return !hasMagenta(overMagenta);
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
        std::function<void()> close;
    };
    const auto shown = [](QWidget* window) { return window && window->isVisible() ? window : nullptr; };
    const auto paletteView = [this]() -> PaletteView* {
        auto* palette = dynamic_cast<PaletteWindow*>(toolBox->paletteWindow());
        return palette && palette->isVisible() ? palette->container()->view() : nullptr;
    };
    const std::vector<Case> cases{
        {"palette", [&] { store.isPaletteOpen = true; }, [&] { return shown(toolBox->paletteWindow()); },
         [&] { store.isPaletteOpen = false; }},
        {"palette's colour popover", [&] { store.isPaletteOpen = true; },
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
    // The launch opens the palette (there is no tray): closed first, so each case opens its own.
    ASSERT_TRUE(test::runUntil([&] { return shown(toolBox->paletteWindow()); }));
    store.isPaletteOpen = false;
    ASSERT_TRUE(test::runUntil([&] { return !toolBox->paletteWindow(); }));
    for (InterfaceMode mode : {InterfaceMode::light, InterfaceMode::dark}) {
        Theme::shared().setMode(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == InterfaceMode::dark ? ", dark" : ", light"));
            QWidget* window = nullptr;
            c.open();
            ASSERT_TRUE(test::runUntil([&] { return (window = c.window()) != nullptr; }));
            ASSERT_TRUE(test::exposed(*window));
            EXPECT_FALSE(showsThrough(*window));
            const QPointer<QWidget> closing = window;
            c.close();
            ASSERT_TRUE(test::runUntil([&] { return !closing || !closing->isVisible(); }));
        }
    }
}
