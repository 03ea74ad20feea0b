#include "platform/x11/X11Focus.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11QtConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QTimer>

#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

namespace solvandra::x11 {

namespace {

xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Windows this connection created carry its resource id base.
bool isOurs(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Windows of one client share the bits above the resource id mask, which is the server's, the same
// for every client.
bool sameClient(xcb_connection_t* c, xcb_window_t window, xcb_window_t other)
{
    const std::uint32_t mask = xcb_get_setup(c)->resource_id_mask;
    return (window & ~mask) == (other & ~mask);
}

std::optional<xcb_window_t> windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The client the window manager takes for the active one, if it names one.
std::optional<xcb_window_t> activeWindow(xcb_connection_t* c)
{
    return windowProperty(c, rootWindow(c), atom(c, "_NET_ACTIVE_WINDOW"));
}

bool isViewable(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void sendActivation(xcb_connection_t* c, xcb_window_t window, std::uint32_t source, std::uint32_t time,
                    xcb_window_t currentlyActive)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = source;
    event.data.data32[1] = time;
    event.data.data32[2] = currentlyActive;
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void sync(xcb_connection_t* c)
{
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

class FocusDropFilter final : public QAbstractNativeEventFilter {
public:
    std::function<void(WId)> dropped;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    // The window of ours that lost the keys last, until one of ours has them again: the server
    // tells the window that loses the focus before the root hears where it went.
    xcb_window_t lost = XCB_WINDOW_NONE;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // Focus in and out events share their layout. A grab's passing focus comes in another mode.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->mode != XCB_NOTIFY_MODE_NORMAL)
            return false;
        if (focus->event != root) {
            if (isOurs(connection, focus->event) && focus->detail != XCB_NOTIFY_DETAIL_POINTER
                && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
                lost = kind == XCB_FOCUS_OUT ? focus->event : XCB_WINDOW_NONE;
            return false;
        }
        // The root hears of the focus going to PointerRoot or None by these details.
        if (kind == XCB_FOCUS_IN
            && (focus->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || focus->detail == XCB_NOTIFY_DETAIL_NONE) && dropped)
            QTimer::singleShot(
                0, QCoreApplication::instance(),
                [callback = dropped, from = WId(std::exchange(lost, XCB_WINDOW_NONE))] { callback(from); });
        return false;
    }
};

class RestackFilter final : public QAbstractNativeEventFilter {
public:
    std::function<void()> restacked;
    xcb_window_t root = XCB_WINDOW_NONE;
    bool queued = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY
            || reinterpret_cast<const xcb_configure_notify_event_t*>(event)->event != root || !restacked || queued)
            return false;
        queued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] {
            queued = false;
            if (restacked)
                restacked();
        });
        return false;
    }
};

} // namespace

bool watchRestacking(std::function<void()> restacked)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    static RestackFilter* filter = nullptr;
    if (!filter) {
        filter = new RestackFilter;
        filter->root = rootWindow(c);
        // Added to what Qt already hears from the root.
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, filter->root), nullptr));
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, filter->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    filter->restacked = std::move(restacked);
    return true;
}

namespace {

class ActivationRequestFilter final : public QAbstractNativeEventFilter {
public:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t active = XCB_ATOM_NONE;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        constexpr std::uint32_t fromPager = 2;
        if (request->type != active || request->format != 32 || request->data.data32[0] != fromPager
            || isOurs(connection, request->window))
            return false;
        // On a later pass: the window manager answers first, where it does.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, window = request->window] { handOver(window); });
        return false;
    }

private:
    void handOver(xcb_window_t window)
    {
        xcb_connection_t* c = connection;
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT
            || !isOurs(c, focus->focus))
            return;
        Reply<xcb_get_window_attributes_reply_t> ours(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, focus->focus), nullptr));
        Reply<xcb_get_window_attributes_reply_t> asked(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        if (!ours || !ours->override_redirect || !asked || asked->map_state != XCB_MAP_STATE_VIEWABLE
            || activeWindow(c) != window)
            return;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
};

} // namespace

bool watchActivationRequests()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    static ActivationRequestFilter* filter = nullptr;
    if (filter)
        return true;
    filter = new ActivationRequestFilter;
    filter->connection = c;
    filter->root = rootWindow(c);
    filter->active = atom(c, "_NET_ACTIVE_WINDOW");
    // Added to what Qt already hears from the root: a request is sent to the root with either mask
    // (pagers name the substructure, Qt the structure).
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, filter->root), nullptr));
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY
        | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, filter->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    return true;
}

bool watchFocusDrops(std::function<void(WId from)> dropped)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    static FocusDropFilter* filter = nullptr;
    if (!filter) {
        filter = new FocusDropFilter;
        filter->connection = c;
        filter->root = rootWindow(c);
        // Added to what Qt already hears from the root.
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, filter->root), nullptr));
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(c, filter->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    filter->dropped = std::move(dropped);
    return true;
}

bool windowManagerRuns()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto window = windowProperty(c, rootWindow(c), check);
    // A manager that died leaves its property behind: the window it names must still say so.
    return window && *window && windowProperty(c, *window, check) == window;
}

std::string windowManagerName()
{
    xcb_connection_t* c = qtConnection();
    if (!c || !windowManagerRuns())
        return {};
    const auto window = windowProperty(c, rootWindow(c), atom(c, "_NET_SUPPORTING_WM_CHECK"));
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, *window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64), nullptr));
    if (!reply || reply->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            std::size_t(xcb_get_property_value_length(reply.get()))};
}

bool compositingManagerRuns()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return true;
    // The first screen's, as everywhere here (rootWindow()).
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, "_NET_WM_CM_S0")), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

ForeignFocus foreignFocus()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return {};
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const xcb_window_t root = rootWindow(c);
    if (!reply || (reply->focus != XCB_NONE && isOurs(c, reply->focus)))
        return {};
    // A window manager may park the focus in a window of its own when no client has it (xfwm4:
    // its check window; KWin and mutter: a window kept for that): nowhere to go back to either.
    const auto managerWindow = windowProperty(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"));
    const bool nowhere = reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT
        || reply->focus == root || (managerWindow && sameClient(c, reply->focus, *managerWindow));
    ForeignFocus result;
    if (!nowhere)
        result.focus = reply->focus;
    if (windowManagerRuns()) {
        // The manager's active window is the client to activate again; it may hold the focus in a
        // window of its own inside it, or, while it hands the focus over, none.
        const auto active = activeWindow(c);
        if (active && *active && !isOurs(c, *active)) {
            result.client = *active;
            if (nowhere)
                result.focus = *active;
        }
    }
    return result;
}

namespace {

struct HotKeyPressFocus {
    ForeignFocus focus;
    std::chrono::steady_clock::time_point when;
};

std::optional<HotKeyPressFocus>& hotKeyPressFocus()
{
    static std::optional<HotKeyPressFocus> note;
    return note;
}

} // namespace

void noteFocusAtHotKeyPress()
{
    hotKeyPressFocus() = HotKeyPressFocus{foreignFocus(), std::chrono::steady_clock::now()};
}

std::optional<ForeignFocus> takeFocusAtHotKeyPress()
{
    // Long enough for a hot key held a while and a tool that takes its time to open.
    constexpr auto stale = std::chrono::seconds(5);
    const auto note = std::exchange(hotKeyPressFocus(), std::nullopt);
    if (!note || std::chrono::steady_clock::now() - note->when > stale)
        return std::nullopt;
    return note->focus;
}

bool returnFocus(const ForeignFocus& focus)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !focus)
        return false;
    if (focus.client && isViewable(c, xcb_window_t(focus.client)) && windowManagerRuns()) {
        // As a pager asks: the manager gives it without weighing focus-stealing rules, and its
        // own notion of the active window follows.
        constexpr std::uint32_t fromPager = 2;
        sendActivation(c, xcb_window_t(focus.client), fromPager, XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    } else if (isViewable(c, xcb_window_t(focus.focus))) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(focus.focus), XCB_CURRENT_TIME);
    } else {
        return false;
    }
    sync(c);
    return true;
}

bool takeFocusBack(WId window)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    // A manager that still takes the window for the active one gave the keys to no other (i3):
    // asked to activate it, it would do nothing.
    if (windowManagerRuns() && activeWindow(c) != xcb_window_t(window))
        return returnFocus(ForeignFocus{window, window});
    return focusDirectly(window);
}

bool passFocusDirectly(const ForeignFocus& focus)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !focus || !focusDirectly(focus.focus))
        return false;
    // Asked only when the manager's active window differs: xfwm4 ignores a request for the window
    // it takes for the active one still, and may then focus a window of its own.
    if (focus.client && windowManagerRuns() && activeWindow(c) != xcb_window_t(focus.client)) {
        constexpr std::uint32_t fromPager = 2;
        sendActivation(c, xcb_window_t(focus.client), fromPager, XCB_CURRENT_TIME, XCB_WINDOW_NONE);
        xcb_flush(c);
    }
    return true;
}

bool focusDirectly(WId window)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !window || !isViewable(c, xcb_window_t(window)))
        return false;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
}

bool hasFocus(WId window)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return false;
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return reply && reply->focus == xcb_window_t(window);
}

void stackBelow(const std::vector<WId>& windows, WId id)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id || windows.empty())
        return;
    const xcb_window_t root = rootWindow(c);
    // The window's ancestor among the root's children: itself, or its window manager's frame.
    xcb_window_t sibling = xcb_window_t(id);
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, sibling), nullptr));
        if (!tree)
            return;
        if (tree->parent == root)
            break;
        sibling = tree->parent;
    }
    // From the top down: each goes directly below the one placed before it.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const std::array<std::uint32_t, 2> values{sibling, XCB_STACK_MODE_BELOW};
        xcb_configure_window(c, xcb_window_t(*it), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values.data());
        sibling = xcb_window_t(*it);
    }
    sync(c);
}

} // namespace solvandra::x11
