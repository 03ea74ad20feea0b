#pragma once

// The smallest system tray an X11 desktop can have (the freedesktop tray protocol): it owns the
// tray selection, announces itself, and takes each icon that asks to dock into its own window.
// x11 tests only; call poll() while waiting so that it answers.
#include "platform/x11/X11KeyHandles.h"
#include "support/RunLoop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QByteArray>
#include <QPoint>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace solvandra::test {

// The window of this process's tray icon while it is in a tray (Qt makes it when a tray takes the
// icon and drops it when the tray goes); 0 without one.
inline WId trayIconWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QByteArray(widget->metaObject()->className()).contains("SystemTrayIcon"))
            return widget->winId();
    }
    return 0;
}

class TestSystemTray {
public:
    TestSystemTray() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_.get()))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data;
        root_ = screen->root;
        window_ = xcb_generate_id(c_.get());
        const uint32_t values[] = {screen->black_pixel, 1, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(c_.get(), XCB_COPY_FROM_PARENT, window_, root_, origin.x(), origin.y(), 200, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_.get(), window_);
        selection_ = atom("_NET_SYSTEM_TRAY_S0");
        opcode_ = atom("_NET_SYSTEM_TRAY_OPCODE");
        xcb_set_selection_owner(c_.get(), window_, selection_, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = root_;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection_;
        manager.data.data32[2] = window_;
        xcb_send_event(c_.get(), 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        xcb_flush(c_.get());
    }

    bool isRunning() const { return window_ != 0; }

    // Docks the icons that asked meanwhile.
    void poll()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_.get())) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // SYSTEM_TRAY_REQUEST_DOCK is opcode 0; the icon's window is the third word.
                if (message->type == opcode_ && message->data.data32[1] == 0)
                    dock(message->data.data32[2]);
            }
            std::free(event);
        }
    }

    xcb_window_t icon() const { return icon_; }
    // The middle of the docked icon, in root coordinates.
    QPoint iconCentre() const { return origin + QPoint(11, 11); }

    static constexpr QPoint origin{600, 0};

    // The window that owns the tray selection now (any tray's, this one's or the desktop's own), 0
    // when no tray runs.
    static xcb_window_t owner()
    {
        xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        constexpr std::string_view name = "_NET_SYSTEM_TRAY_S0";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> selection(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()), nullptr), &std::free);
        if (!selection)
            return 0;
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection->atom), nullptr), &std::free);
        return reply ? reply->owner : 0;
    }

    // Closes the desktop's own tray, if it has one (i3's bar does): a tray that another takes the
    // selection from gives it up for good. False when a tray still runs afterwards.
    static bool closeDesktopTray()
    {
        if (!owner())
            return true;
        TestSystemTray{}; // takes the selection over and gives it up as it goes
        return runUntil([] { return owner() == 0; }, 3000);
    }

private:
    xcb_atom_t atom(std::string_view name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_.get(), xcb_intern_atom(c_.get(), 0, uint16_t(name.size()), name.data()), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void dock(xcb_window_t icon)
    {
        icon_ = icon;
        const uint32_t size[] = {22, 22};
        xcb_reparent_window(c_.get(), icon, window_, 0, 0);
        xcb_configure_window(c_.get(), icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_map_window(c_.get(), icon);
        // XEMBED_EMBEDDED_NOTIFY (0): the icon learns who embeds it.
        xcb_client_message_event_t embedded{};
        embedded.response_type = XCB_CLIENT_MESSAGE;
        embedded.format = 32;
        embedded.window = icon;
        embedded.type = atom("_XEMBED");
        embedded.data.data32[0] = XCB_CURRENT_TIME;
        embedded.data.data32[1] = 0;
        embedded.data.data32[3] = window_;
        xcb_send_event(c_.get(), 0, icon, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&embedded));
        xcb_flush(c_.get());
    }

    x11::XcbConnection c_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_window_t icon_ = 0;
    xcb_atom_t selection_ = 0;
    xcb_atom_t opcode_ = 0;
};

} // namespace solvandra::test
