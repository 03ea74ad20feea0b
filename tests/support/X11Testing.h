#pragma once

// For the tests that run on a real X server: keyboard and mouse input sent through XTEST (or
// xdotool), as a user's hands would send it, waits on the server instead of fixed sleeps, and
// what the server says of windows: where they are, how they are stacked.
#include "platform/x11/X11KeyHandles.h"
#include "support/RunLoop.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solvandra::test {

// Waits until the window is mapped and exposed on the server.
inline bool exposed(QWidget& window, int timeoutMs = 3000)
{
    return runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, timeoutMs);
}

// Makes a round trip on Qt's own connection after the work it had queued: when this returns, the
// server has carried out every request Qt made so far (raising, focus, grabs) and Qt has handled
// the events they caused. No time is waited beyond the round trip.
inline void syncWithServer()
{
    QCoreApplication::sendPostedEvents();
    QGuiApplication::sync();
    QCoreApplication::sendPostedEvents();
}

// The root's children, bottom to top: the stacking order of top-level windows without a window
// manager. Asked on Qt's connection after a round trip on it, so every restacking Qt was asked
// for has been done.
inline std::vector<WId> stackingOrder()
{
    syncWithServer();
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    std::vector<WId> result;
    if (!tree)
        return result;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        result.push_back(children[i]);
    return result;
}

// What the screen shows in an area (Qt's global coordinates on an unscaled screen), our own
// windows included, as the server gives the root window's pixels: captures leave our windows out.
inline QImage screenImage(QRect area)
{
    syncWithServer();
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(area.x()),
                                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                                          static_cast<std::uint16_t>(area.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < area.width() * area.height() * 4)
        return {};
    QImage image(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32);
    return image.copy(); // the reply's memory goes
}

inline QColor screenPixel(QPoint at)
{
    const QImage pixel = screenImage(QRect(at, QSize(1, 1)));
    return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
}

// The window manager the test runs under (scripts/with-xvfb --wm): "none", "openbox", "xfwm4".
inline std::string windowManager()
{
    const char* name = std::getenv("SOLVANDRA_TEST_WM");
    return name && *name ? name : "none";
}

// What the window manager the test runs under does with a combination it keeps for itself in its
// default settings ("moves the window", ...), empty when the combination reaches the application.
// No application ever gets those under that manager, so a test skips the case naming the reason.
// Combinations are written as users read them: "Alt+click", "Super+click", "Alt+Space", "Ctrl+F1".
inline std::string takenByWindowManager(std::string_view combination)
{
    struct Binding {
        std::string_view manager;
        std::string_view combination;
        std::string_view what;
    };
    static constexpr Binding bindings[] = {
        {"xfwm4", "Alt+click", "moves the window under the pointer (with Caps Lock on too)"},
        {"xfwm4", "Alt+Space", "opens the window menu"},
        {"xfwm4", "Ctrl+F1", "switches to the first workspace"},
        {"mutter", "Super+click", "moves the window under the pointer"},
        {"mutter", "Alt+Space", "opens the window menu"},
        // Its grab of its overlay key (Super_L) also holds every modifier set up to its lock
        // modifiers' mask that has one of them: Ctrl+Alt+Mod3 among them once Mod3 is a lock.
        {"mutter", "Ctrl+Alt+Super+1 with Scroll Lock on",
         "takes the keyboard at the Super press (its overlay key, which it also grabs with Ctrl+Alt while a "
         "lock is on) and drops the keys pressed until Super is released"},
        {"kwin_x11", "Super+click", "moves the window under the pointer"},
        {"kwin_x11", "Ctrl+F1", "switches to the first virtual desktop"},
    };
    const std::string manager = windowManager();
    for (const Binding& binding : bindings) {
        if (binding.manager == manager && binding.combination == combination)
            return std::string(binding.what);
    }
    return {};
}

// Whether a case pressing the combination can run here; if not, says so on the test's output.
inline bool reachesTheApplication(std::string_view combination)
{
    const std::string what = takenByWindowManager(combination);
    if (what.empty())
        return true;
    std::printf("[  SKIPPED ] %.*s under %s: the window manager %s\n", static_cast<int>(combination.size()),
                combination.data(), windowManager().c_str(), what.c_str());
    return false;
}

// The window's ancestor among the root's children: itself, or the frame a window manager put
// around it, which is what the server stacks.
inline WId topLevelOf(WId window)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto current = static_cast<xcb_window_t>(window);
    for (int depth = 0; depth < 16; ++depth) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr), &std::free);
        if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        current = tree->parent;
    }
    return current;
}

// Whether the windows are stacked in this order, bottom to top (others may lie between), as the
// server stacks them, window manager's frames included. A window manager restacks in its own time:
// this waits up to 3 seconds for the order to come about.
inline bool stackedBottomToTop(std::initializer_list<const QWidget*> windows)
{
    const auto stacked = [&] {
        const auto order = stackingOrder();
        auto from = order.begin();
        for (const QWidget* window : windows) {
            from = std::find(from, order.end(), topLevelOf(window->winId()));
            if (from == order.end())
                return false;
        }
        return true;
    };
    return runUntil(stacked, 3000);
}

inline bool isAbove(const QWidget& upper, const QWidget& lower) { return stackedBottomToTop({&lower, &upper}); }

// Whether the screen shows the first window over the second: stacked above it, or the second
// stacked above but shaped to leave the first's content free (a compositing manager may paint a
// window it does not stack above all others whatever the server's order, so only its shape
// tells). Waits up to 3 seconds, as isAbove.
inline bool shownAbove(const QWidget& upper, const QWidget& lower)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto rootRect = [&](WId id) -> std::optional<QRect> {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(id)), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(id), root, 0, 0), nullptr),
            &std::free);
        if (!geometry || !origin)
            return std::nullopt;
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    };
    const auto leavesFree = [&] {
        const WId lowerTop = topLevelOf(lower.winId());
        const auto content = rootRect(upper.winId());
        const auto whole = rootRect(lowerTop);
        std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> shape(
            xcb_shape_get_rectangles_reply(
                c, xcb_shape_get_rectangles(c, xcb_window_t(lowerTop), XCB_SHAPE_SK_BOUNDING), nullptr),
            &std::free);
        if (!content || !whole || !shape)
            return false;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(shape.get());
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(shape.get()); ++i) {
            // The server clips the shape to the window.
            const QRect part = QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height)
                                   .intersected(QRect(QPoint(0, 0), whole->size()))
                                   .translated(whole->topLeft());
            if (part.intersects(*content))
                return false;
        }
        return true;
    };
    const auto shown = [&] {
        const auto order = stackingOrder();
        const auto lowerAt = std::find(order.begin(), order.end(), topLevelOf(lower.winId()));
        return std::find(lowerAt, order.end(), topLevelOf(upper.winId())) != order.end() || leavesFree();
    };
    return runUntil(shown, 3000);
}

// Whether the server's keyboard focus is in the window (or a window inside it), as the server
// sends the keys, whatever Qt takes for the active window.
inline bool hasServerFocus(const QWidget& window)
{
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    if (!focus)
        return false;
    auto current = focus->focus;
    for (int depth = 0; depth < 16 && current != XCB_WINDOW_NONE; ++depth) {
        if (current == static_cast<xcb_window_t>(window.winId()))
            return true;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr), &std::free);
        if (!tree || tree->parent == tree->root)
            return false;
        current = tree->parent;
    }
    return false;
}

// Where the server has put a window, in Qt's coordinates.
inline QRect onServer(QWidget& window)
{
    return QRect(window.windowHandle()->mapToGlobal(QPoint(0, 0)), window.size());
}

// Runs xdotool (keys by their names, pointer moves and clicks) and waits until it is done.
inline void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    ASSERT_TRUE(process.waitForFinished(10000) && process.exitCode() == 0) << arguments.join(' ').toStdString();
}

// Moves the pointer to a point of the screen (Qt's global coordinates) and clicks there.
inline void clickAt(QPoint global)
{
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

// A window of another client of the X server, which takes the keyboard focus when asked.
class OtherApplication {
public:
    explicit OtherApplication(QRect frame) : connection_(xcb_connect(nullptr, nullptr))
    {
        xcb_connection_t* c = connection_.get();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<std::int16_t>(frame.x()),
                          static_cast<std::int16_t>(frame.y()), static_cast<std::uint16_t>(frame.width()),
                          static_cast<std::uint16_t>(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_map_window(c, window_);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // mapped once this returns
    }
    OtherApplication(const OtherApplication&) = delete;
    OtherApplication& operator=(const OtherApplication&) = delete;

    // Returns once the server has moved the focus. Under a window manager it asks the manager, as
    // the user's click or a task bar does: some (KWin) give the focus back to their active window
    // when a client moves it itself. Our application goes on running meanwhile, as it would beside
    // another application: it hears the request too.
    void takeFocus()
    {
        xcb_connection_t* c = connection_.get();
        if (windowManager() == "none") {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            return;
        }
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> active(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr), &std::free);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = active ? active->atom : XCB_ATOM_NONE;
        event.data.data32[0] = 2; // from a pager: no focus-stealing rules
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
                xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
            if (focus && focus->focus == window_)
                return;
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
    }
    WId window() const { return window_; }

private:
    x11::XcbConnection connection_;
    xcb_window_t window_ = XCB_NONE;
};

// Keyboard and mouse from a client of the test's own, through XTEST. Every call returns once
// the server has carried it out; keys and buttons still down are released at the end.
// Whether the server passes a click at `point` (in the window's own pixels) to the window: asked
// of the server, so it holds only once a change of the window's input shape has arrived there.
inline bool takesClicksAt(xcb_connection_t* c, xcb_window_t window, QPoint point)
{
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr),
        &std::free);
    if (!reply)
        return false;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
    return std::any_of(rectangles, rectangles + count,
                       [&](const xcb_rectangle_t& r) { return QRect(r.x, r.y, r.width, r.height).contains(point); });
}

class XTestInput {
public:
    XTestInput() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_.get())) {
            ADD_FAILURE() << "no X server for XTEST input";
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        std::string error;
        keymap_ = x11::loadCoreKeymap(&error);
        if (!keymap_)
            ADD_FAILURE() << error;
    }
    ~XTestInput()
    {
        if (xcb_connection_has_error(connection_.get()))
            return;
        for (auto key = keysDown_.rbegin(); key != keysDown_.rend(); ++key)
            send(XCB_KEY_RELEASE, *key);
        for (auto button : buttonsDown_)
            send(XCB_BUTTON_RELEASE, button);
    }
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // Keys by their XKB names: "AE01" is the 1 key, "AC01" the A key, "LCTL" the left Ctrl key.
    // They are physical keys: the same whatever the layout.
    xcb_keycode_t keycode(const std::string& name) const
    {
        const xkb_keycode_t code = keymap_ ? xkb_keymap_key_by_name(keymap_->keymap.get(), name.c_str()) : 0;
        EXPECT_NE(code, 0u) << "no key named " << name;
        return static_cast<xcb_keycode_t>(code);
    }

    void keyDown(const std::string& name)
    {
        const xcb_keycode_t code = keycode(name);
        send(XCB_KEY_PRESS, code);
        if (std::find(keysDown_.begin(), keysDown_.end(), code) == keysDown_.end())
            keysDown_.push_back(code);
    }
    void keyUp(const std::string& name)
    {
        const xcb_keycode_t code = keycode(name);
        send(XCB_KEY_RELEASE, code);
        keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), code), keysDown_.end());
    }
    // The modifiers, then the key, go down and stay down.
    void hold(const std::vector<std::string>& modifiers, const std::string& key)
    {
        for (const auto& name : modifiers)
            keyDown(name);
        keyDown(key);
    }
    // The key, then the modifiers in reverse order, come up.
    void release(const std::vector<std::string>& modifiers, const std::string& key)
    {
        keyUp(key);
        for (auto name = modifiers.rbegin(); name != modifiers.rend(); ++name)
            keyUp(*name);
    }
    void tap(const std::vector<std::string>& modifiers, const std::string& key)
    {
        hold(modifiers, key);
        release(modifiers, key);
    }

    // Points in root pixels, which are Qt's global coordinates on an unscaled screen.
    void moveTo(QPoint point) { send(XCB_MOTION_NOTIFY, 0, point); }
    void press(int button = 1)
    {
        send(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
        buttonsDown_.push_back(static_cast<std::uint8_t>(button));
    }
    void release(int button = 1)
    {
        send(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
        buttonsDown_.erase(std::remove(buttonsDown_.begin(), buttonsDown_.end(), button), buttonsDown_.end());
    }
    void click(QPoint point, int button = 1)
    {
        moveTo(point);
        press(button);
        release(button);
    }

    // The input's own connection to the server, for a test's direct requests.
    xcb_connection_t* connection() const { return connection_.get(); }
    xcb_window_t root() const { return root_; }
    // Waits until the server has handled every request sent on that connection.
    void sync() { std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr)); }

private:
    void send(std::uint8_t type, std::uint8_t detail, QPoint point = {})
    {
        xcb_connection_t* c = connection_.get();
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(point.x()),
                            static_cast<std::int16_t>(point.y()), 0);
        // A round trip: the server has carried the input out when it answers.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    x11::XcbConnection connection_;
    xcb_window_t root_ = XCB_NONE;
    std::optional<x11::CoreKeymap> keymap_;
    std::vector<xcb_keycode_t> keysDown_;
    std::vector<std::uint8_t> buttonsDown_;
};

} // namespace solvandra::test
