/*
 * Tests the Hotkeys preferences tab: one row per tool in tool order, each with its title and a
 * recorder showing the stored shortcut. The test clears one shortcut, opens the tab, and waits
 * until the view has worked out a shared label width. It then checks the layout geometry in the
 * view's coordinates and the text each recorder shows.
 */
#include "preferences/HotkeysView.h"

#include "SolvandraTool/ToolMetadata.h"
#include "app/KeyboardMonitor.h"
#include "keyboard/HotKeyRecorder.h"
#include "preferences/PreferencesTesting.h"

#include <QLabel>

using namespace solvandra;

namespace {

using HotkeysViewTest = test::PreferencesTest;

} // namespace

TEST_F(HotkeysViewTest, OneRowPerToolWithTheTitlesEndingAtTheSameEdgeAndTheStoredHotKeys)
{
    // Clearing the Frame's shortcut before the tab opens gives one recorder with no key to show.
    HotKeys::setShortcut("shortcut.frame", std::nullopt);
    // Tab 1 is Hotkeys.
    open(1);
    auto* view = tab<HotkeysView>();
    ASSERT_NE(view, nullptr);
    // The shared label width is worked out after the tab opens, so the test waits for it. The
    // following processEvents lets the layout apply that width before any geometry is read.
    ASSERT_TRUE(test::runUntil([&] { return view->labelWidth().has_value(); }));
    QApplication::processEvents();

    // The right edge of a widget, mapped into the view's coordinates.
    const auto right = [&](QWidget* widget) { return widget->mapTo(view, QPoint(widget->width(), 0)).x(); };
    const auto left = [&](QWidget* widget) { return widget->mapTo(view, QPoint(0, 0)).x(); };
    const int titleEdge = right(view->title(ToolType::lens));
    const int recorderStart = left(view->recorder(ToolType::lens));
    int previousTop = -1;
    double widest = 0;
    for (auto type : allCases<ToolType>()) {
        SCOPED_TRACE(rawValue(type));
        QLabel* title = view->title(type);
        EXPECT_EQ(title->text(), ToolMetadata::of(type).title);
        // Every title is at least as wide as its natural size, so none is cut short.
        EXPECT_GE(title->width(), title->sizeHint().width()); // never cut short
        // Tracks the widest natural title width, which the shared label width must cover.
        widest = std::max<double>(widest, title->sizeHint().width());
        // Every title's right edge matches the Lens title's, and every recorder's left edge
        // matches the Lens recorder's.
        EXPECT_EQ(right(title), titleEdge);
        EXPECT_EQ(left(view->recorder(type)), recorderStart);
        const int top = title->mapTo(view, QPoint(0, 0)).y();
        EXPECT_GT(top, previousTop); // in tool order, top to bottom
        previousTop = top;
        // The defaults, as a Linux keyboard names them; the Frame's was cleared above.
        static const std::map<ToolType, QString> shown{{ToolType::lens, "Ctrl+Alt+Super+1"},
                                                       {ToolType::ruler, "Ctrl+Alt+Super+2"},
                                                       {ToolType::frame, ""},
                                                       {ToolType::guide, "Ctrl+Alt+Super+4"},
                                                       {ToolType::monocle, "Ctrl+Alt+Super+5"},
                                                       {ToolType::crosshair, "Ctrl+Alt+Super+6"}};
        EXPECT_EQ(view->recorder(type)->text(), shown.at(type));
    }
    // For example, if the widest title needs 80 pixels, a shared width of 80 or more passes.
    EXPECT_GE(*view->labelWidth(), widest);
    EXPECT_TRUE(view->recorder(ToolType::frame)->text().isEmpty());
    EXPECT_FALSE(view->recorder(ToolType::ruler)->text().isEmpty());
}
