#include "platform/ApplicationActive.h"

#include "common/FloatingWindow.h"
#include "platform/x11/X11WindowHints.h"
#include "support/RunLoop.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace solvandra;

namespace {

// A window of another client of the X server, which takes the keyboard focus when asked.
class OtherApplication {
public:
    OtherApplication() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c_, window_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); // mapped once this returns
    }
    ~OtherApplication() { xcb_disconnect(c_); }
    void takeFocus()
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    WId window() const { return window_; }

private:
    xcb_connection_t* c_;
    xcb_window_t window_;
};

} // namespace

TEST(ApplicationActiveX11, FollowsTheKeyboardFocusBetweenApplications)
{
    OtherApplication other;
    std::vector<bool> values;
    Cancellable subscription = ApplicationActive::activePublisher().sink([&](bool active) { values.push_back(active); });
    ASSERT_EQ(values.size(), 1u);

    FloatingWindow window(Rect{100, 100, 200, 200});
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(test::runUntil([&] { return !values.empty() && values.back(); }));

    std::vector<bool> cancelled;
    ApplicationActive::activePublisher().sink([&](bool active) { cancelled.push_back(active); }).cancel();

    other.takeFocus();
    ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == other.window(); }));
    EXPECT_TRUE(test::runUntil([&] { return !values.back(); }));
    EXPECT_FALSE(ApplicationActive::isActive());
    EXPECT_EQ(cancelled, std::vector<bool>{true});

    // The user clicks the window again.
    const QPoint centre = window.mapToGlobal(window.rect().center());
    QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    EXPECT_TRUE(test::runUntil([&] { return values.back(); }));
    EXPECT_TRUE(ApplicationActive::isActive());
}
