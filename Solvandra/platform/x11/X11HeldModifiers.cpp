#include "platform/x11/X11HeldModifiers.h"

#include "platform/x11/X11Connection.h"

namespace solvandra::x11 {

std::optional<HeldModifiers> queryHeldModifiers()
{
    // Made on first use; one that failed, or broke since, is made again on the next call.
    static std::shared_ptr<X11Connection> connection;
    if (!connection || xcb_connection_has_error(connection->get()))
        connection = X11Connection::open();
    if (!connection)
        return std::nullopt;
    xcb_connection_t* c = connection->get();
    Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection->root()), nullptr));
    if (!reply)
        return std::nullopt;
    // Alt and Super sit on Mod1 and Mod4 in every usual modifier map.
    const uint16_t mask = reply->mask;
    HeldModifiers held;
    held.shift = mask & XCB_MOD_MASK_SHIFT;
    held.capsLock = mask & XCB_MOD_MASK_LOCK;
    held.ctrl = mask & XCB_MOD_MASK_CONTROL;
    held.alt = mask & XCB_MOD_MASK_1;
    held.super = mask & XCB_MOD_MASK_4;
    return held;
}

} // namespace solvandra::x11
