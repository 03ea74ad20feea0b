#pragma once

// A user's keys and clicks on the test's X server, sent with the XTEST extension (x11 tests only).
#include "platform/x11/X11KeyHandles.h"

#include <QPoint>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <initializer_list>
#include <string>

namespace solvandra::test {

class XTestInput {
public:
    XTestInput() : connection_(xcb_connect(nullptr, nullptr))
    {
        std::string error;
        keymap_ = x11::loadCoreKeymap(&error);
    }

    bool isReady() const { return !xcb_connection_has_error(connection_.get()) && keymap_.has_value(); }

    // Presses the keys in order and releases them in reverse; keys by XKB name ("ESC", "LCTL").
    void tap(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            fake(XCB_KEY_PRESS, keycode(key));
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            fake(XCB_KEY_RELEASE, keycode(*key));
        xcb_flush(connection_.get());
    }

    void moveTo(QPoint point)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        xcb_test_fake_input(connection_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(point.x()),
                            int16_t(point.y()), 0);
        xcb_flush(connection_.get());
    }

    // Button 1 is the left button, 3 the right one.
    void click(QPoint point, std::uint8_t button = 1)
    {
        moveTo(point);
        fake(XCB_BUTTON_PRESS, button);
        fake(XCB_BUTTON_RELEASE, button);
        xcb_flush(connection_.get());
    }

private:
    std::uint8_t keycode(const char* name) const
    {
        return static_cast<std::uint8_t>(xkb_keymap_key_by_name(keymap_->keymap.get(), name));
    }
    void fake(std::uint8_t type, std::uint8_t detail)
    {
        xcb_test_fake_input(connection_.get(), type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    x11::XcbConnection connection_;
    std::optional<x11::CoreKeymap> keymap_;
};

} // namespace solvandra::test
