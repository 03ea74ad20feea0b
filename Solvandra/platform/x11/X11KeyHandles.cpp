/*
 * Loads the core keyboard's keymap and state from the X server through xkbcommon's X11 support. It
 * opens its own connection to DISPLAY and sets up the XKB extension on it. It then reads, in
 * order, the context, the keymap and the state, each built on the one before. On the first failure
 * it stores a reason and returns none. The partial handles and the connection are released by
 * their unique_ptrs. The connection closes on return, so the result shows the server as it was at
 * the call.
 */
#include "platform/x11/X11KeyHandles.h"

#include <xkbcommon/xkbcommon-x11.h>

namespace solvandra::x11 {

std::optional<CoreKeymap> loadCoreKeymap(std::string* error)
{
    // Writes the reason only when the caller passed somewhere to put it.
    const auto fail = [error](const char* reason) -> std::optional<CoreKeymap> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    XcbConnection connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get()))
        return fail("cannot connect to the X server");
    // Must succeed before the core keyboard's id or keymap can be asked for on this connection.
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return fail("the X server has no XKB extension");
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0)
        return fail("the X server reports no core keyboard");
    CoreKeymap result;
    result.context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!result.context)
        return fail("cannot create an xkbcommon context");
    result.keymap.reset(
        xkb_x11_keymap_new_from_device(result.context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!result.keymap)
        return fail("cannot read the core keyboard's keymap");
    result.state.reset(xkb_x11_state_new_from_device(result.keymap.get(), connection.get(), device));
    if (!result.state)
        return fail("cannot read the core keyboard's state");
    return result;
}

} // namespace solvandra::x11
