/*
 * Hands the keys to the window a pager or task bar asked to activate while an override-redirect
 * window of this process holds the X focus. watchActivationRequests installs one native event
 * filter on Qt's xcb connection and widens the root's event mask so the requests reach it. The
 * filter picks out pager-sourced _NET_ACTIVE_WINDOW messages for foreign windows and queues
 * handOver. handOver checks the current focus, the target's mapping and the root's active-window
 * property before moving the input focus.
 */
#include "platform/x11/X11ActivationRequests.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11QtConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <string_view>

namespace solvandra::x11 {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, std::string_view name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr));
    // No reply from the server yields XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool isOurs(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // A window is ours when its id, with the resource-id mask bits cleared, equals the client's
    // resource-id base. E.g. base 0x3400000 and mask 0x1FFFFF: 0x3400012 gives 0x3400000 and is
    // ours, while 0x2A00005 gives 0x2A00000 and is not.
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

std::optional<xcb_window_t> activeWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // Anything but a single 32-bit WINDOW value (no property, another type, too few bytes) gives
    // nullopt, and handOver then finds it unequal to the asked window and gives up.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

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
        // The top bit marks events delivered through SendEvent, which is how pager requests
        // arrive, so it is masked off before the type is compared.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // Source indication 2 in data32[0] is the EWMH value for pagers and task bars; requests
        // from applications (1) or old clients (0) are ignored here.
        constexpr std::uint32_t fromPager = 2;
        if (request->type != active || request->format != 32 || request->data.data32[0] != fromPager
            || isOurs(connection, request->window))
            return false;
        // On a later pass: the window manager answers first, where it does.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, window = request->window] { handOver(window); });
        // Always false, so Qt and the rest of the application still see the event as usual.
        return false;
    }

private:
    void handOver(xcb_window_t window)
    {
        xcb_connection_t* c = connection;
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Only acts while one of this client's windows has the focus; None and PointerRoot mean no
        // window of ours holds it.
        if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT
            || !isOurs(c, focus->focus))
            return;
        Reply<xcb_get_window_attributes_reply_t> ours(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, focus->focus), nullptr));
        Reply<xcb_get_window_attributes_reply_t> asked(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        // The focused window of ours must be override-redirect and the asked window viewable. The
        // root's _NET_ACTIVE_WINDOW must already name that window, i.e. the manager took the
        // request but left the keys with us.
        if (!ours || !ours->override_redirect || !asked || asked->map_state != XCB_MAP_STATE_VIEWABLE
            || activeWindow(c, root, active) != window)
            return;
        // The focus reverts to PointerRoot, and XCB_CURRENT_TIME lets the server stamp the change
        // with its own time; the flush sends it out now instead of with a later batch.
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
    // Made on the first successful call and never deleted, since Qt keeps the pointer while it is
    // installed; later calls return true without touching the mask again.
    static ActivationRequestFilter* filter = nullptr;
    if (filter)
        return true;
    filter = new ActivationRequestFilter;
    filter->connection = c;
    // Root of the first screen listed in the connection setup.
    filter->root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    filter->active = internAtom(c, "_NET_ACTIVE_WINDOW");
    // Added to what Qt already hears from the root: a request is sent to the root with either mask
    // (pagers name the substructure, Qt the structure).
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, filter->root), nullptr));
    // ORing in your_event_mask keeps the events Qt has already selected on the root while adding
    // both notify masks.
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY
        | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, filter->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    return true;
}

} // namespace solvandra::x11
