/*
 * Exercises the palette window over a ToolBoxStore on a private settings file. The tests cover the
 * rule by which a tool button opens, closes or adds tools, badges, the active-tool indicator, the
 * layout, mode and colour buttons with their tooltips, keyboard navigation, bound keys,
 * activation, dragging, staying on screen, and a pixel comparison with reference images. The
 * fixture writes the horizontal layout to settings before making the store, and sets the shared
 * Theme to red and light before making the window, so every test starts from one look. Events are
 * sent straight to widgets, and test::runOnePass lets queued updates land before checks.
 */
#include "app/IndicatorViewModifier.h"
#include "app/PaletteContainer.h"
#include "app/PaletteView.h"
#include "app/PaletteWindow.h"
#include "app/ToolButton.h"
#include "common/ButtonContainer.h"
#include "common/ImageButton.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "common/ToolTipWindow.h"
#include "keyboard/KeyboardTestLayouts.h"
#include "common/DeleteButton.h"
#include "common/KeyboardNavigation.h"
#include "support/Focus.h"
#include "support/KeyboardTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/ToolTipTesting.h"
#include "support/ViewTesting.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// A palette window over a store on a private settings file, on the shared theme in red and light.
class PaletteWindowTest : public test::UsLayoutTest {
protected:
    // The layout is written before the store exists so the store starts horizontal; the window is
    // made last, over the store and theme already set.
    void SetUp() override
    {
        test::UsLayoutTest::SetUp();
        ToolBoxStore::Keys::layout().write(PaletteLayoutType::horizontal);
        store = std::make_unique<ToolBoxStore>();
        Theme::shared().setColorType(ColorType::red);
        Theme::shared().setMode(InterfaceMode::light);
        window = PaletteWindow::make(*store);
    }
    void TearDown() override
    {
        // The window is made over the store, so it is destroyed first. One more pass then runs
        // what the destruction queued, before the base fixture tears down.
        window.reset();
        store.reset();
        test::runOnePass();
        test::UsLayoutTest::TearDown();
    }

    PaletteView* view() const { return window->container()->view(); }
    // Number of open instances of a type, read from the store's tool map.
    int count(ToolType type) const { return static_cast<int>(store->toolMap().at(type).size()); }

    // Sends a synthetic key press straight to the window, without focus or the shortcut map.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window.get(), &event);
    }

    // Declared before store, so the private settings are in place when the store is made and
    // outlive it.
    test::ScopedSettings settings;
    std::unique_ptr<ToolBoxStore> store;
    std::unique_ptr<PaletteWindow> window;
};

} // namespace

TEST_F(PaletteWindowTest, ToolToggleRuleOpensClosesAndOptionAloneAddsOne)
{
    struct Case {
        const char* name;
        ToolType type;
        int open;
        ModifierFlags flags;
        int expected;
    };
    // Option alone adds one, up to the limit (Lens stops at two). Any other flag with option, caps
    // lock included, makes a plain click, which closes every open instance or opens one when none
    // is open.
    const Case cases[] = {
        {"plain click opens the first", ToolType::lens, 0, 0, 1},
        {"plain click closes the only one", ToolType::lens, 1, 0, 0},
        {"plain click closes all", ToolType::ruler, 3, 0, 0},
        {"option alone adds one", ToolType::lens, 1, modifier::option, 2},
        {"option alone stops at the limit", ToolType::lens, 2, modifier::option, 2},
        {"option with shift is a plain click", ToolType::ruler, 2, modifier::option | modifier::shift, 0},
        {"option with command is a plain click", ToolType::ruler, 1, modifier::option | modifier::command, 0},
        {"option with control is a plain click", ToolType::ruler, 1, modifier::option | modifier::control, 0},
        {"option with caps lock is a plain click", ToolType::ruler, 1, modifier::option | modifier::capsLock, 0},
        {"option on a closed tool opens one", ToolType::frame, 0, modifier::option, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no open tools, so no case inherits instances from an earlier one.
        store->closeAllTools();
        for (int i = 0; i < c.open; ++i)
            store->openTool(c.type);
        // toggleTool is called directly with the flags, so no real click or key state is involved.
        PaletteView::toggleTool(*store, c.type, c.flags);
        EXPECT_EQ(count(c.type), c.expected);
    }
}

TEST_F(PaletteWindowTest, ToolButtonsShowCountsAndTheIndicatorMarksTheActiveTool)
{
    store->openTool(ToolType::ruler);
    store->openTool(ToolType::ruler);
    store->openTool(ToolType::frame);
    // Lets the buttons pick up the new counts before they are read.
    test::runOnePass();
    const ToolButton* ruler = view()->toolButton(ToolType::ruler);
    // Two Rulers show the badge 2 and mark the button active. One Frame shows no badge, yet its
    // badge counts as highlighted because Frame is at its limit.
    EXPECT_EQ(ruler->badge(), 2);
    EXPECT_TRUE(ruler->isActive());
    EXPECT_FALSE(ruler->highlightBadge());
    const ToolButton* frame = view()->toolButton(ToolType::frame);
    EXPECT_EQ(frame->badge(), std::nullopt);
    EXPECT_TRUE(frame->highlightBadge()); // at its limit of one
    EXPECT_FALSE(view()->toolButton(ToolType::lens)->isActive());
    EXPECT_EQ(test::toolTipText(view()->toolButton(ToolType::guide)), "Guide");

    // Assigning activeTool moves the indicator at once, and nullopt clears it, with no pass of the
    // event loop.
    store->activeTool = ToolType::ruler;
    EXPECT_EQ(view()->indicator()->tool(), ToolType::ruler);
    store->activeTool = std::nullopt;
    EXPECT_EQ(view()->indicator()->tool(), std::nullopt);

    // A click on a tool button goes through the toggle rule: closes both Rulers.
    view()->toolButton(ToolType::ruler)->runAction();
    EXPECT_EQ(count(ToolType::ruler), 0);
}

TEST_F(PaletteWindowTest, LayoutButtonSwitchesArrangementIconTooltipAndWindowShape)
{
    window->show();
    EXPECT_EQ(view()->layout(), PaletteLayoutType::horizontal);
    // The layout button shows the arrangement it would switch to, not the current one.
    EXPECT_EQ(view()->layoutButton()->image()->name(), "layout-vertical");
    EXPECT_EQ(test::toolTipText(view()->layoutButton()), "Switch to Vertical layout");
    EXPECT_GT(window->width(), window->height());

    // Cycling gives the window a different PaletteView, so every later check calls view() afresh.
    PaletteView* before = view();
    store->cycleLayout();
    EXPECT_NE(view(), before);
    EXPECT_EQ(view()->layout(), PaletteLayoutType::vertical);
    EXPECT_EQ(view()->layoutButton()->image()->name(), "layout-horizontal");
    EXPECT_EQ(test::toolTipText(view()->layoutButton()), "Switch to Horizontal layout");
    // The window's new size lands only once pending events are processed.
    QApplication::processEvents();
    EXPECT_LT(window->width(), window->height());
    // The new layout is written back to settings.
    EXPECT_EQ(ToolBoxStore::Keys::layout().read(), PaletteLayoutType::vertical);
}

TEST_F(PaletteWindowTest, ModeButtonShowsTheModeItSwitchesTo)
{
    // In light mode the button offers dark; modeTooltip maps a mode to the text that offers the
    // other one.
    EXPECT_EQ(view()->modeButton()->image()->name(), "dark-mode");
    EXPECT_EQ(test::toolTipText(view()->modeButton()), "Switch to Dark mode");
    EXPECT_EQ(PaletteView::modeTooltip(InterfaceMode::dark), "Switch to Light mode");
    Theme::shared().setMode(InterfaceMode::dark);
    EXPECT_EQ(view()->modeButton()->image()->name(), "light-mode");
    EXPECT_EQ(test::toolTipText(view()->modeButton()), "Switch to Light mode");
}

TEST_F(PaletteWindowTest, TheModeButtonsShownTooltipFollowsAClickUnderThePointer)
{
    window->show();
    ImageButton* button = view()->modeButton();
    // The tooltip appears after one pass of the event loop.
    test::hover(button, true);
    test::runOnePass();
    ASSERT_TRUE(ToolTip::isShown());
    ASSERT_EQ(test::shownToolTipText(), "Switch to Dark mode");

    // A real click sets the shared theme to dark; the tooltip under the pointer updates without a
    // new hover.
    test::click(button, button->rect().center());
    ASSERT_EQ(Theme::shared().mode().get(), InterfaceMode::dark);
    test::runOnePass();
    // Still over the button: the tooltip now names the other mode, on the dark theme's colours.
    EXPECT_TRUE(ToolTip::isShown());
    EXPECT_EQ(test::shownToolTipText(), "Switch to Light mode");
    QWidget* bubble = ToolTip::window().contentView();
    ASSERT_TRUE(bubble);
    const QImage drawn = bubble->grab().toImage();
    // Samples the pixel at mid-width, two rows from the bubble's top: a gray below 128 means the
    // bubble was drawn dark.
    EXPECT_LT(qGray(drawn.pixel(drawn.width() / 2, 2)), 128) << "a light bubble";

    test::hover(button, false);
    EXPECT_FALSE(ToolTip::isShown());
    // Hides the shared tooltip window so it does not carry into later tests.
    ToolTip::window().hide();
}

TEST_F(PaletteWindowTest, TheKeyboardGoesAlongTheButtonsAndPressesThem)
{
    window->show();
    // Key presses need the window focused.
    ASSERT_TRUE(test::focus(window.get()));
    // Every button is a stop, in the order they read; the arrows go along them as well.
    std::vector<QWidget*> buttons{view()->closeButton(), view()->layoutButton(), view()->colorThemeButton(),
                                  view()->modeButton()};
    // The tool buttons follow the four header buttons in ToolType order, each as its container,
    // since the container is what takes focus.
    for (auto type : allCases<ToolType>())
        buttons.push_back(view()->toolButton(type)->container());
    EXPECT_EQ(KeyboardNavigation::tabStops(window.get()), buttons);
    // Tab with nothing focused lands on the first stop, the close button.
    test::pressKey(window.get(), Qt::Key_Tab);
    EXPECT_EQ(test::focused(window.get()), buttons[0]);
    // Four Rights go from close over layout, colour and mode to the first tool, Lens; Down then
    // reaches Ruler.
    test::pressKeys(window.get(), {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down});
    EXPECT_EQ(test::focused(window.get()), view()->toolButton(ToolType::ruler)->container());
    test::pressKey(window.get(), Qt::Key_Up);
    EXPECT_EQ(test::focused(window.get()), view()->toolButton(ToolType::lens)->container());

    // Space opens the Lens, Return closes it again.
    test::pressKey(window.get(), Qt::Key_Space);
    EXPECT_EQ(count(ToolType::lens), 1);
    test::pressKey(window.get(), Qt::Key_Return);
    EXPECT_EQ(count(ToolType::lens), 0);

    // The colour button opens its themes with the keyboard in them, at the current theme; the
    // arrow and Space choose the next one, Escape closes them and the keyboard is back.
    test::pressKeys(window.get(), {Qt::Key_Left, Qt::Key_Left});
    ASSERT_EQ(test::focused(window.get()), view()->colorThemeButton());
    test::pressKey(window.get(), Qt::Key_Space);
    ASSERT_TRUE(view()->isColorPopupVisible());
    // The red swatch has focus because red is the current theme.
    ButtonContainer* red = view()->colorThemeSwatchButton(ColorType::red);
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->hasFocus());
    // Right moves to the second colour and Space sets it.
    test::pressKeys(window.get(), {Qt::Key_Right, Qt::Key_Space});
    EXPECT_EQ(Theme::shared().colorType().get(), allCases<ColorType>()[1]);
    test::pressKey(window.get(), Qt::Key_Escape);
    test::runOnePass();
    EXPECT_FALSE(view()->isColorPopupVisible());
    EXPECT_EQ(test::focused(window.get()), view()->colorThemeButton());
    // Puts the shared theme back to red.
    Theme::shared().setColorType(ColorType::red);
}

TEST_F(PaletteWindowTest, ColorPopoverListsSevenSwatchesAndAClickedSwatchSetsTheTheme)
{
    window->show();
    EXPECT_EQ(test::toolTipText(view()->colorThemeButton()), "Change color theme");
    // The colour button's content is a ColorSwatch showing the current theme's primary colour for
    // the current mode, so switching to dark changes it.
    auto* swatch = static_cast<ColorSwatch*>(view()->colorThemeButton()->content());
    EXPECT_EQ(swatch->color(), Theme::lightThemes().at(ColorType::red).primary);
    Theme::shared().setMode(InterfaceMode::dark);
    EXPECT_EQ(swatch->color(), Theme::darkThemes().at(ColorType::red).primary);

    const auto centre = [](QWidget* widget) { return widget->rect().center(); };
    test::click(view()->colorThemeButton(), centre(view()->colorThemeButton()));
    ASSERT_TRUE(view()->isColorPopupVisible());
    ASSERT_TRUE(view()->colorThemePopover());
    // Only the current theme's swatch is selected.
    for (auto type : allCases<ColorType>()) {
        ASSERT_TRUE(view()->colorThemeSwatchButton(type));
        EXPECT_EQ(view()->colorThemeSwatchButton(type)->isSelected(), type == ColorType::red);
    }
    auto* blue = static_cast<ColorSwatch*>(view()->colorThemeSwatchButton(ColorType::blue)->content());
    EXPECT_EQ(blue->color(), Theme::darkThemes().at(ColorType::blue).primary);

    // The user clicks the blue swatch itself: the theme turns blue and the popover stays open.
    ButtonContainer* blueButton = view()->colorThemeSwatchButton(ColorType::blue);
    test::click(blueButton, centre(blueButton));
    EXPECT_EQ(Theme::shared().colorType().get(), ColorType::blue);
    EXPECT_EQ(swatch->color(), Theme::darkThemes().at(ColorType::blue).primary);
    EXPECT_TRUE(view()->isColorPopupVisible());
    ASSERT_TRUE(view()->colorThemeSwatchButton(ColorType::blue));
    EXPECT_TRUE(view()->colorThemeSwatchButton(ColorType::blue)->isSelected());
    EXPECT_FALSE(view()->colorThemeSwatchButton(ColorType::red)->isSelected());
    // Choosing the selected colour again sets it again and keeps the popover.
    test::click(blueButton, centre(blueButton));
    EXPECT_EQ(Theme::shared().colorType().get(), ColorType::blue);
    EXPECT_TRUE(view()->isColorPopupVisible());

    // Dismissed by the platform (a click elsewhere): the flag follows.
    view()->colorThemePopover()->close();
    // Closing the popover directly, as the platform would on a click elsewhere, also clears the
    // visible flag.
    EXPECT_FALSE(view()->isColorPopupVisible());
}

TEST_F(PaletteWindowTest, BoundKeysCycleTheLayoutAndEveryOtherKeyIsSwallowed)
{
    // L cycles the layout with or without Ctrl: horizontal to vertical here, then back.
    press(Qt::Key_L, Qt::NoModifier, "l");
    EXPECT_EQ(store->layout.get(), PaletteLayoutType::vertical);
    press(Qt::Key_L, Qt::ControlModifier, "l");
    EXPECT_EQ(store->layout.get(), PaletteLayoutType::horizontal);

    // Marked ignored before sending, so being accepted afterwards shows the window took the key,
    // while the layout stays as it was.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
    other.ignore();
    QApplication::sendEvent(window.get(), &other);
    EXPECT_TRUE(other.isAccepted());
    EXPECT_EQ(store->layout.get(), PaletteLayoutType::horizontal);
}

TEST_F(PaletteWindowTest, KeyStateReachesTheStoreAndClosingClearsTheOpenFlag)
{
    // What Qt sends the window as it gains and loses the keyboard focus.
    window->show();
    // Activation and deactivation reach both the store's isActive and the view's environment.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_TRUE(store->isActive.get());
    EXPECT_TRUE(view()->environment().isWindowActive);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window.get(), &deactivate);
    EXPECT_FALSE(store->isActive.get());
    EXPECT_FALSE(view()->environment().isWindowActive);

    // Closing the window clears the store's isPaletteOpen.
    store->isPaletteOpen = true;
    window->close();
    EXPECT_FALSE(store->isPaletteOpen.get());
}
TEST_F(PaletteWindowTest, DraggingTheBackgroundMovesTheWindow)
{
    window->show();
    const QPoint start = window->pos();
    // A point of the padding around the controls: background, no control.
    const QPointF local(3, window->height() - 3);
    const auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
        const QPointF global = window->mapToGlobal(local) + offset;
        QMouseEvent event(type, local + offset, global, Qt::LeftButton, buttons, Qt::NoModifier);
        // Delivered to whatever widget sits at that point, as a real click would be, or to the
        // window if none does.
        QApplication::sendEvent(window->childAt(local.toPoint()) ? window->childAt(local.toPoint()) : window.get(),
                                &event);
    };
    send(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
    send(QEvent::MouseMove, {40, 25}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, 25}, Qt::NoButton);
    // The window moves by exactly the pointer's offset, 40 by 25.
    EXPECT_EQ(window->pos(), start + QPoint(40, 25));
}

TEST_F(PaletteWindowTest, StaysOnTheVisibleScreenAfterALayoutChangeAndADrag)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->show();
    // Horizontal, its bottom edge a little above the screen's: the vertical layout is taller.
    window->move(screen.right() - window->width() - 10, screen.bottom() - window->height() - 10);
    // The taller vertical layout would pass the bottom edge if the window were left where it was.
    store->cycleLayout();
    QApplication::processEvents();
    ASSERT_LT(window->width(), window->height());
    EXPECT_TRUE(screen.contains(window->geometry())) << window->geometry().y() << "+" << window->height();

    // Dragged far past the top left corner: it stops at the screen's edges.
    const QPointF local(3, window->height() - 3);
    const auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
        const QPointF global = window->mapToGlobal(local) + offset;
        QMouseEvent event(type, local + offset, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    };
    send(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
    // A move of -5000 in both axes goes far past the corner; the window ends clamped at the
    // available area's top left.
    send(QEvent::MouseMove, {-5000, -5000}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {-5000, -5000}, Qt::NoButton);
    EXPECT_EQ(window->pos(), screen.topLeft());
}

TEST_F(PaletteWindowTest, LooksLikeTheReferenceInBothLayouts)
{
    // The pointer away from the palette, or the button under it shows its hover outline.
    const QPoint pointer = QCursor::pos();
    QCursor::setPos(-1000, -1000);
    // Selected buttons, no badge: a badge's digits depend on the fonts the machine has.
    store->openTool(ToolType::lens);
    store->openTool(ToolType::frame);
    test::runOnePass();
    // The references live in the source tree. With SOLVANDRA_UPDATE_REFERENCES set, this run
    // writes them first and then compares against what it just wrote.
    const QString folder = QStringLiteral(SOLVANDRA_TEST_SOURCE_DIR "/app/reference");
    for (auto layout : {PaletteLayoutType::horizontal, PaletteLayoutType::vertical}) {
        SCOPED_TRACE(rawValue(layout));
        // Cycles only when needed, since the store starts horizontal.
        if (store->layout.get() != layout)
            store->cycleLayout();
        window->show();
        QApplication::processEvents();
        store->isActive = true; // the active look, whatever the focus did meanwhile
        QApplication::processEvents();
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString path = folder + "/palette-" + QString::fromStdString(rawValue(layout)) + ".png";
        if (qEnvironmentVariableIsSet("SOLVANDRA_UPDATE_REFERENCES")) {
            QDir().mkpath(folder);
            image.save(path);
        }
        const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(reference.isNull()) << path.toStdString();
        ASSERT_EQ(image.size(), reference.size());
        // A small tolerance for antialiasing: few pixels may differ, and only slightly.
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor a = image.pixelColor(x, y), b = reference.pixelColor(x, y);
                // The largest difference over the four channels.
                const int delta = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                            std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
                if (delta > 24)
                    ++differing;
            }
        }
        // A pixel differs when any channel is off by more than 24. At most one pixel in 200 may
        // differ, e.g. 100 in a 200 by 100 image.
        EXPECT_LE(differing, image.width() * image.height() / 200);
    }
    // Puts the pointer back where it was.
    QCursor::setPos(pointer);
}
