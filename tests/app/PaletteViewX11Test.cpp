// The palette's tool buttons on a real X server: the keys held while the user clicks come from
// the server's modifier state, pressed here with XTEST, and the click lands on the real button.
#include "app/PaletteContainer.h"
#include "app/PaletteView.h"
#include "app/PaletteWindow.h"
#include "app/ToolButton.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/X11Testing.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

class PaletteViewX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QProcess::execute("setxkbmap", {"us"}), 0);
        store = std::make_unique<ToolBoxStore>();
        window = PaletteWindow::make(*store);
        const QPoint asked = window->pos();
        window->orderFront();
        ASSERT_TRUE(test::exposed(*window));
        // i3 puts the window where a title bar and border it then leaves out would have had room,
        // and the window moves back where it asked: the clicks are aimed once it has.
        test::runUntil([&] { return window->pos() == asked; }, 3000);
    }

    int count(ToolType type) const { return static_cast<int>(store->toolMap().at(type).size()); }

    test::ScopedSettings settings;
    test::XTestInput input;
    std::unique_ptr<ToolBoxStore> store;
    std::unique_ptr<PaletteWindow> window;
};

} // namespace

TEST_F(PaletteViewX11, OptionAloneHeldWhileClickingAsksForOneMoreAndAnyOtherKeyMakesAPlainClick)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys; // XKB names, held during the click
        bool capsLock;
        int open;
        int expected;
        const char* combination; // as the window manager names what it may take
    };
    // Alt is option, Super is control, Ctrl is command.
    const Case cases[] = {
        {"option alone adds one", {"LALT"}, false, 1, 2, "Alt+click"},
        {"the right option key too", {"RALT"}, false, 1, 2, "Alt+click"},
        {"no key: a plain click closes", {}, false, 1, 0, "click"},
        {"control is a plain click", {"LWIN"}, false, 1, 0, "Super+click"},
        {"command is a plain click", {"LCTL"}, false, 1, 0, "Ctrl+click"},
        {"option with shift is a plain click", {"LALT", "LFSH"}, false, 1, 0, "Shift+Alt+click"},
        {"option with caps lock on is a plain click", {"LALT"}, true, 1, 0, "Alt+click"},
        {"control on a closed tool opens one", {"LWIN"}, false, 0, 1, "Super+click"},
    };
    const QPoint lens = [&] {
        const QWidget* button = window->container()->view()->toolButton(ToolType::lens);
        return button->mapToGlobal(button->rect().center());
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!test::reachesTheApplication(c.combination))
            continue;
        store->closeAllTools();
        for (int i = 0; i < c.open; ++i)
            store->openTool(ToolType::lens);
        if (c.capsLock)
            input.tap({}, "CAPS");
        for (const auto& key : c.keys)
            input.keyDown(key);
        input.click(lens);
        // The palette reads the keys when it handles the click: they stay down until then.
        const bool handled = test::runUntil([&] { return count(ToolType::lens) != c.open; });
        for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key)
            input.keyUp(*key);
        if (c.capsLock)
            input.tap({}, "CAPS");
        EXPECT_TRUE(handled) << "the click changed nothing";
        EXPECT_EQ(count(ToolType::lens), c.expected);
    }
}
