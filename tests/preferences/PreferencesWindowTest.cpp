/*
 * Tests the preferences window inside the launched application that PreferencesTest sets up, with
 * each test starting from open(), which asks the toolbox store for a tab and waits one run-loop
 * pass for the window. The tests cover opening a second tab while the window is already open,
 * closing it with the close dot or Escape, its fixed size and centring, dragging it, how its tabs
 * look while it is key, and reaching every control from the keyboard. Changes edits the window's
 * store and then reads the settings file back, so a close is judged by what it wrote to
 * UserDefaults.
 */
#include "preferences/PreferencesWindow.h"

#include "common/ButtonContainer.h"
#include "common/DeleteButton.h"
#include "common/Toolbar.h"
#include "common/WindowContentContainer.h"
#include "base/UserDefaults.h"
#include "preferences/AboutView.h"
#include "preferences/AdvancedView.h"
#include "preferences/AppearanceView.h"
#include "preferences/PreferencesTesting.h"
#include "support/Focus.h"
#include "support/KeyboardTesting.h"
#include "support/ViewTesting.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

using namespace solvandra;

namespace {

using PreferencesWindowTest = test::PreferencesTest;

// What a user changes in the preferences before closing them, and how the settings file must
// read afterwards.
struct Changes {
    // A real directory, so the bookmark points at a path that exists; QTemporaryDir removes it
    // when Changes goes out of scope.
    QTemporaryDir captures;

    // Turns three switches off and sets a capture directory on the store it is given, which is the
    // window's store. It leaves showInDock alone so expectSaved can check that an unchanged value
    // still reads true.
    void make(PreferencesStore& store)
    {
        store.showInMenubar = false;
        store.showNotifications = false;
        store.bringToFront = false;
        store.captureDirectoryBookmark = PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
    }

    // Reads the values back from UserDefaults rather than from a store. bringToFront is checked
    // under the key preferences.activateOnOpen.
    void expectSaved() const
    {
        auto& defaults = UserDefaults::standard();
        EXPECT_EQ(defaults.object("preferences.showInMenubar")->toBool(), false);
        EXPECT_EQ(defaults.object("preferences.showInDock")->toBool(), true);
        EXPECT_EQ(defaults.object("preferences.showNotifications")->toBool(), false);
        EXPECT_EQ(defaults.object("preferences.activateOnOpen")->toBool(), false);
        // Both rounds remove this key before opening, so its presence shows that the close wrote
        // it; the ASSERT stops the test before the bookmark comparison if it is missing.
        ASSERT_TRUE(defaults.contains("preferences.captureDirectory"));
        EXPECT_EQ(PreferencesStore::Keys::captureDirectory().read(),
                  PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path())));
    }
};

} // namespace

// About is opened first, then tab 0 is asked for while the window is still up, as the menus would
// do.
TEST_F(PreferencesWindowTest, AboutThenPreferencesGivesOneWindowOnTheFirstTab)
{
    auto& shown = open(PreferencesStore::aboutTab);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_NE(tab<AboutView>(), nullptr);
    EXPECT_TRUE(shown.view()->toolbar()->button(PreferencesStore::aboutTab)->isSelected());

    toolBox->store.openPreferences(0);
    test::runOnePass();
    EXPECT_EQ(window(), &shown); // the open window switches its tab, no second one
    EXPECT_EQ(shown.view()->shownTab(), 0);
    EXPECT_NE(tab<AppearanceView>(), nullptr);
    EXPECT_TRUE(shown.view()->toolbar()->button(0)->isSelected());
    EXPECT_FALSE(shown.view()->toolbar()->button(PreferencesStore::aboutTab)->isSelected());
    // Counts visible top-level PreferencesWindows. Each bool adds 0 or 1, and SetUp hid every
    // earlier window, so leftovers from other tests do not count.
    int preferencesWindows = 0;
    for (QWidget* each : QApplication::topLevelWidgets())
        preferencesWindows += dynamic_cast<PreferencesWindow*>(each) && each->isVisible();
    EXPECT_EQ(preferencesWindows, 1);
}

TEST_F(PreferencesWindowTest, TheCloseDotAndEscapeBothSaveThePreferencesAndClearTheFlag)
{
    // Each closer runs in turn on a freshly opened window, and the whole round is repeated for
    // each one.
    const std::vector<std::pair<const char*, std::function<void(PreferencesWindow&)>>> closers{
        {"close dot",
         [](PreferencesWindow& window) {
             test::click(window.view()->container()->closeButton(), {7, 7});
         }},
        {"Escape",
         [this](PreferencesWindow& window) {
             // Escape is sent to the window handle, so the window must have focus first. A failing
             // ASSERT inside the lambda returns only from the lambda, not from the test.
             ASSERT_TRUE(test::focus(&window));
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(window.windowHandle(), &escape);
         }},
    };
    for (const auto& [name, closeWindow] : closers) {
        SCOPED_TRACE(name);
        // The keys are removed so that expectSaved sees only what this round's close wrote, not
        // what the previous round left.
        UserDefaults::standard().remove("preferences.showInMenubar");
        UserDefaults::standard().remove("preferences.captureDirectory");
        auto& window = open(0);
        Changes changes;
        changes.make(window.store());

        closeWindow(window);
        // The open flag is already false right after the close, but the window is released only
        // after the run-loop pass at the next steps.
        EXPECT_FALSE(toolBox->store.isPreferencesOpen.get());
        changes.expectSaved();
        test::runOnePass();
        EXPECT_EQ(this->window(), nullptr);
        // Reloads the shared store from the file and turns the three switches back on, so every
        // round and every later test starts from the same values.
        PreferencesStore::shared().load();
        PreferencesStore::shared().showInMenubar = true;
        PreferencesStore::shared().showNotifications = true;
        PreferencesStore::shared().bringToFront = true;
    }
}

TEST_F(PreferencesWindowTest, TheWindowTakesItsContentsSizeIsCentredAndMovable)
{
    // Centred with nothing in the way: the palette shown at launch here, without a tray, goes.
    toolBox->store.isPaletteOpen = false;
    // The palette would take up screen space, so the test waits until it is really gone before
    // measuring the centre.
    ASSERT_TRUE(test::runUntil([&] { return toolBox->paletteWindow() == nullptr; }));
    auto& window = open(0);
    EXPECT_TRUE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.styleMask() & WindowStyleMask::closable);
    EXPECT_FALSE(window.styleMask() & WindowStyleMask::resizable);
    EXPECT_TRUE(window.hasShadow());
    EXPECT_EQ(window.windowTitle(), "Preferences");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A tolerance of 2 allows for halving an odd size, which can leave the centre off by a pixel
    // in each direction.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2);

    // The user cannot resize it: its size is its content's, and follows the content.
    const QSize appearance = window.size();
    // Equal minimum and maximum sizes mean that nothing lets the user drag the window to a
    // different size.
    EXPECT_EQ(window.minimumSize(), appearance);
    EXPECT_EQ(window.maximumSize(), appearance);
    // Button 2 is the Advanced tab; the click also stores 2 as the selected tab.
    auto* advancedButton = window.view()->toolbar()->button(2);
    test::click(advancedButton, advancedButton->rect().center());
    EXPECT_EQ(PreferencesStore::shared().selectedTab.get(), 2);
    ASSERT_NE(tab<AdvancedView>(), nullptr);
    // The window resizes to Advanced's content only after events run, so the test polls until the
    // size differs from the Appearance size.
    ASSERT_TRUE(test::runUntil([&] { return window.size() != appearance; }));
    EXPECT_EQ(window.size(), window.sizeHint());
    EXPECT_GE(window.width(), tab<AdvancedView>()->width());

    // Dragging the background, below the tab's content, moves it.
    const QPoint start = window.pos();
    const QPointF local(window.width() / 2, window.height() - 4);
    // The point must land on a child, because each event is sent to the child under it. The lambda
    // maps the point into that child's coordinates and adds the offset to both the local and the
    // global position.
    ASSERT_NE(window.childAt(local.toPoint()), nullptr);
    const auto send = [&](QEvent::Type type, QPointF offset, Qt::MouseButtons buttons) {
        QWidget* target = window.childAt(local.toPoint());
        const QPointF inTarget = target->mapFrom(&window, local) + offset;
        QMouseEvent event(type, inTarget, window.mapToGlobal(local) + offset, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // Press, move by (30, -20), then release with no buttons held; the window should end up moved
    // by exactly that offset.
    send(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
    send(QEvent::MouseMove, {30, -20}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {30, -20}, Qt::NoButton);
    EXPECT_EQ(window.pos(), start + QPoint(30, -20));
}

TEST_F(PreferencesWindowTest, TheTabsDrawTheirActiveLookOnlyWhileTheWindowIsKey)
{
    auto& window = open(0);
    ASSERT_TRUE(test::focus(&window));
    // isActive follows focus: it is true while the window is key and goes false once another
    // window takes focus.
    EXPECT_TRUE(PreferencesStore::shared().isActive.get());
    auto* appearance = tab<AppearanceView>();
    ASSERT_NE(appearance, nullptr);
    const auto& colors = Theme::shared().color().get();
    EXPECT_EQ(window.view()->toolbar()->underlineColor(), colors.primary);
    EXPECT_EQ(appearance->directoryButton()->fillColor(), colors.primary);

    // A plain second window steals focus. It is a stack object, so it goes away when the test
    // ends.
    QWidget other;
    other.resize(80, 60);
    other.show();
    ASSERT_TRUE(test::focus(&other));
    EXPECT_FALSE(PreferencesStore::shared().isActive.get());
    EXPECT_EQ(window.view()->toolbar()->underlineColor(), colors.secondaryControl);
    EXPECT_EQ(appearance->directoryButton()->fillColor(), colors.secondaryControl);
}

TEST_F(PreferencesWindowTest, TheKeyboardAloneReachesEveryControlInReadingOrderAndChangesTheSettings)
{
    auto& shown = open(0);
    ASSERT_TRUE(test::focus(&shown));
    auto* appearance = tab<AppearanceView>();
    ASSERT_TRUE(appearance);
    Toolbar* tabs = shown.view()->toolbar();
    // Close, the tab bar at its tab, the colour themes at the current one, the modes at the
    // current one, the capture directory: then round again.
    const std::vector<QWidget*> stops{shown.view()->container()->closeButton(), tabs->button(0),
                                      appearance->swatchButton(Theme::shared().colorType().get()),
                                      appearance->modeButton(InterfaceMode::light), appearance->directoryButton()};
    // Each Tab moves to the next stop; the sixth Tab wraps round to the close dot.
    for (QWidget* stop : stops) {
        test::pressKey(&shown, Qt::Key_Tab);
        EXPECT_EQ(test::focused(&shown), stop);
    }
    test::pressKey(&shown, Qt::Key_Tab);
    EXPECT_EQ(test::focused(&shown), stops.front());

    // Back to the modes; the arrow goes to Dark and Space chooses it.
    test::pressKey(&shown, Qt::Key_Backtab, Qt::ShiftModifier);
    test::pressKey(&shown, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(test::focused(&shown), stops[3]);
    // The arrow only moves focus to Dark; the mode changes only when Space is pressed.
    test::pressKey(&shown, Qt::Key_Right);
    EXPECT_EQ(test::focused(&shown), appearance->modeButton(InterfaceMode::dark));
    test::pressKey(&shown, Qt::Key_Space);
    EXPECT_EQ(Theme::shared().mode().get(), InterfaceMode::dark);

    // Round to the tab bar (the directory, the close dot, the tabs): the arrows go to Advanced,
    // Return opens it; its switches toggle with Space.
    test::pressKeys(&shown, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    ASSERT_EQ(test::focused(&shown), tabs->button(0));
    // Two Rights move focus from tab 0 to tab 2, Advanced, and Return opens it.
    test::pressKeys(&shown, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    test::runOnePass();
    auto* advanced = tab<AdvancedView>();
    ASSERT_TRUE(advanced);
    ASSERT_TRUE(PreferencesStore::shared().showNotifications.get());
    QWidget* notifications = advanced->showNotifications();
    // At most ten Tabs are pressed, so the loop ends even if the switch is never reached; the
    // ASSERT after it reports that case.
    for (int i = 0; i < 10 && test::focused(&shown) != notifications; ++i)
        test::pressKey(&shown, Qt::Key_Tab);
    ASSERT_EQ(test::focused(&shown), notifications);
    test::pressKey(&shown, Qt::Key_Space);
    EXPECT_FALSE(PreferencesStore::shared().showNotifications.get());
    // The reset button is a stop too, after the switches.
    QWidget* reset = advanced->resetButton();
    for (int i = 0; i < 10 && test::focused(&shown) != reset; ++i)
        test::pressKey(&shown, Qt::Key_Tab);
    EXPECT_EQ(test::focused(&shown), reset);
    // One answer is queued for the alert; the check is only that pressing Return shows exactly one
    // alert.
    alert.answers = {1}; // Cancel
    test::pressKey(&shown, Qt::Key_Return);
    EXPECT_EQ(alert.shown.size(), 1u) << "Return on the reset button asks first";
    // The shared store outlives the test, so the switch is turned back on for the tests that
    // follow.
    PreferencesStore::shared().showNotifications = true;
}
