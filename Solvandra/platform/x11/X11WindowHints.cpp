/*
 * Sets and reads window-manager hints on the application's own Qt windows through Qt's xcb
 * connection, and answers questions about stacking order and input focus. Most functions make
 * their own blocking round trips, and the state atoms are interned again on every call. An
 * unmapped window gets its properties written directly, for the window manager to read when it
 * maps it. A mapped one gets client messages sent to the root that ask the manager to change only
 * what differs. A native event filter, installed once, maps override-redirect windows again when
 * something other than Qt unmapped them.
 */
#include "platform/x11/X11WindowHints.h"

#include "platform/x11/X11QtConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace solvandra::x11 {

namespace {

// xcb allocates each reply with malloc, so Reply frees it with free when it leaves scope; a failed
// request leaves it null.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// only_if_exists is 0, so a missing name is created rather than reported as none. Each call is a
// full round trip, and a failed reply yields XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Constructing this costs nine sequential round trips.
struct Atoms {
    xcb_atom_t state, above, sticky, skipTaskbar, skipPager, desktop, type, utility, normal;
    explicit Atoms(xcb_connection_t* c)
        : state(atom(c, "_NET_WM_STATE")),
          above(atom(c, "_NET_WM_STATE_ABOVE")),
          sticky(atom(c, "_NET_WM_STATE_STICKY")),
          skipTaskbar(atom(c, "_NET_WM_STATE_SKIP_TASKBAR")),
          skipPager(atom(c, "_NET_WM_STATE_SKIP_PAGER")),
          desktop(atom(c, "_NET_WM_DESKTOP")),
          type(atom(c, "_NET_WM_WINDOW_TYPE")),
          utility(atom(c, "_NET_WM_WINDOW_TYPE_UTILITY")),
          normal(atom(c, "_NET_WM_WINDOW_TYPE_NORMAL"))
    {
    }
};

// Lists only the hints that are set, in a fixed order; a false hint never asks for a state to be
// removed.
std::vector<xcb_atom_t> wantedStates(const Atoms& atoms, const WindowHints& hints)
{
    std::vector<xcb_atom_t> states;
    if (hints.above)
        states.push_back(atoms.above);
    if (hints.sticky)
        states.push_back(atoms.sticky);
    if (hints.skipTaskbar)
        states.push_back(atoms.skipTaskbar);
    if (hints.skipPager)
        states.push_back(atoms.skipPager);
    return states;
}

// Asks for up to 1024 32-bit values. The value length is in bytes, hence the division by 4. A
// property that is absent or of another type gives an empty list.
std::vector<xcb_atom_t> currentStates(xcb_connection_t* c, xcb_window_t window, const Atoms& atoms)
{
    std::vector<xcb_atom_t> states;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atoms.state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        states.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    return states;
}

// Empty when the property is absent, is not a 32-bit CARDINAL, or holds fewer than 4 bytes.
std::optional<uint32_t> currentDesktop(xcb_connection_t* c, xcb_window_t window, const Atoms& atoms)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atoms.desktop, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// The root comes from the geometry reply; a window that is gone gives none.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

// An EWMH request to the window manager about a mapped client window.
void sendToRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                std::array<uint32_t, 5> data)
{
    // Value-initialising zeroes the padding and unused fields. Format 32 makes data32 carry the
    // five values, and the event is sent to the root with both substructure masks so the manager
    // that selects redirection there receives it.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// The server handles requests in order, so once this reply arrives every request sent before it
// has been processed.
void sync(xcb_connection_t* c)
{
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

// False when there is no Qt connection, the id is zero, or the window's attributes cannot be read.
bool applyWindowHints(WId id, const WindowHints& hints)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id)
        return false;
    const auto window = static_cast<xcb_window_t>(id);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes)
        return false;
    const Atoms atoms(c);
    const auto wanted = wantedStates(atoms, hints);

    // Merges the wanted states into those already set, so none are lost: current {sticky} with
    // wanted {above, sticky} becomes {sticky, above}.
    if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        auto states = currentStates(c, window, atoms);
        for (auto state : wanted) {
            if (std::find(states.begin(), states.end(), state) == states.end())
                states.push_back(state);
        }
        // Skipped when empty, so no empty state property is created.
        if (!states.empty())
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.state, XCB_ATOM_ATOM, 32,
                                uint32_t(states.size()), states.data());
        if (hints.desktop)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1,
                                &*hints.desktop);
        // In place of the type Qt wrote (it calls every Qt tool window a utility window).
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.type, XCB_ATOM_ATOM, 32, 1,
                            hints.utility ? &atoms.utility : &atoms.normal);
    } else {
        // Only what the window does not hold yet: a request for a state it has is not idle, as
        // mutter raises a window every time it is asked to keep it above, over windows shown since.
        const xcb_window_t root = rootOf(c, window);
        // A _NET_WM_STATE message carries the action (1 adds), the state, a second state (0 for
        // none) and the source (1 is an application); a _NET_WM_DESKTOP message carries the
        // desktop and then the source.
        constexpr uint32_t add = 1;
        constexpr uint32_t sourceApplication = 1;
        const auto states = currentStates(c, window, atoms);
        for (auto state : wanted) {
            if (std::find(states.begin(), states.end(), state) == states.end())
                sendToRoot(c, root, window, atoms.state, {add, state, 0, sourceApplication, 0});
        }
        // An absent current desktop also differs from the wanted one, so the request is sent then
        // too.
        if (hints.desktop && currentDesktop(c, window, atoms) != hints.desktop)
            sendToRoot(c, root, window, atoms.desktop, {*hints.desktop, sourceApplication, 0, 0, 0});
    }
    // Returns true once the server has the requests; whether the manager honours them is not
    // checked.
    sync(c);
    return true;
}

// Reports an absent property as false or empty; it returns nothing only without a connection or
// with a zero id. For the type, only the first atom is compared with utility.
std::optional<WindowHints> readWindowHints(WId id)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id)
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(id);
    const Atoms atoms(c);
    const auto states = currentStates(c, window, atoms);
    const auto has = [&](xcb_atom_t a) { return std::find(states.begin(), states.end(), a) != states.end(); };
    WindowHints hints;
    hints.above = has(atoms.above);
    hints.sticky = has(atoms.sticky);
    hints.skipTaskbar = has(atoms.skipTaskbar);
    hints.skipPager = has(atoms.skipPager);
    Reply<xcb_get_property_reply_t> type(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atoms.type, XCB_ATOM_ATOM, 0, 1), nullptr));
    hints.utility = type && type->type == XCB_ATOM_ATOM && xcb_get_property_value_length(type.get()) >= 4
        && *static_cast<const xcb_atom_t*>(xcb_get_property_value(type.get())) == atoms.utility;
    hints.desktop = currentDesktop(c, window, atoms);
    return hints;
}

// Zero when there is no connection or the request fails; otherwise the focus exactly as the server
// reports it.
WId inputFocusWindow()
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return 0;
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return reply ? WId(reply->focus) : 0;
}

std::optional<std::vector<WId>> stackingOrder(const std::vector<WId>& windows)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return std::nullopt;
    // The first screen's root.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Each window's ancestor among the root's children: itself, or its window manager's frame.
    std::vector<std::pair<xcb_window_t, WId>> topmost;
    for (WId id : windows) {
        xcb_window_t window = xcb_window_t(id);
        // Climbs at most 16 levels. A direct child of the root stops at once as itself, and a
        // window whose tree query fails is dropped from the result.
        for (int depth = 0; window && depth < 16; ++depth) {
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
            if (!tree) {
                window = XCB_WINDOW_NONE;
                break;
            }
            if (tree->parent == root)
                break;
            window = tree->parent;
        }
        if (window)
            topmost.emplace_back(window, id);
    }
    // The root lists its children bottom to top, so the result follows that order. Ids sharing one
    // frame keep their input order, and ids whose frame is no longer listed are left out, so the
    // result can be shorter than the input.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return std::nullopt;
    std::vector<WId> result;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        for (const auto& [frame, id] : topmost) {
            if (frame == children[i])
                result.push_back(id);
        }
    }
    return result;
}

// A zero owner deletes the hint. The request is flushed without waiting for a reply.
void setTransientFor(WId id, WId owner)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id)
        return;
    if (owner) {
        const auto value = static_cast<xcb_window_t>(owner);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(id), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &value);
    } else {
        xcb_delete_property(c, xcb_window_t(id), XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
}

namespace {

// Never consumes an event: every path returns false, so Qt still sees each unmap.
class RemapFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Synthetic unmaps are the ones Qt sends when it withdraws a window itself.
        if (event->response_type != XCB_UNMAP_NOTIFY)
            return false;
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        // The same unmap also reaches the parent when it watches its substructure; keeping only
        // the copy addressed to the window itself handles each unmap once.
        if (unmap->event != unmap->window)
            return false;
        // Qt hides its window before the server reports the unmap: only a window it still shows
        // was unmapped by someone else.
        const auto windows = QGuiApplication::allWindows();
        const bool shown = std::any_of(windows.begin(), windows.end(), [&](QWindow* window) {
            return window->handle() && window->isVisible() && xcb_window_t(window->winId()) == unmap->window;
        });
        if (!shown)
            return false;
        xcb_connection_t* c = qtConnection();
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, unmap->window), nullptr));
        // Maps again only an override-redirect window that is still unmapped; this is a blocking
        // round trip inside event dispatch.
        if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
            xcb_map_window(c, unmap->window);
            xcb_flush(c);
        }
        return false;
    }
};

} // namespace

// The filter is created on the first call and kept for the life of the process; later calls return
// true without adding another.
bool keepOverridingWindowsMapped()
{
    if (!qtConnection())
        return false;
    static RemapFilter* filter = nullptr;
    if (!filter) {
        filter = new RemapFilter;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    return true;
}

std::optional<bool> acceptsInputFocus(WId id)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id)
        return std::nullopt;
    // WM_HINTS: flags, input, ...; the input field counts only when its flag bit (1) is set.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(id), XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr));
    // Reads up to nine 32-bit fields and needs at least the first two, flags and input.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 8)
        return std::nullopt;
    const auto* fields = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // With the input flag bit clear the hint says nothing, so the answer is unknown.
    if (!(fields[0] & 1))
        return std::nullopt;
    return fields[1] != 0;
}

} // namespace solvandra::x11
