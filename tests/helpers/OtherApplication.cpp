// Another application for the end-to-end tests: one ordinary, managed window of a plain colour
// that says on standard output what reaches it, a line each:
//
//     window <id>            once it is mapped
//     focus in | focus out   the keyboard focus comes or goes
//     key <keycode>          a key pressed while it has the focus
//     click <x> <y>          a button pressed in it (window coordinates)
//
//     solvandra_other_app X Y WIDTH HEIGHT [TITLE]
//
// It asks for its place (a user-given position, so that window managers keep it), takes the focus
// when clicked, and lives until it is killed or its server goes.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT [TITLE]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const std::string title = argc > 5 ? argv[5] : "Other Application";

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {0x2266aa,
                                    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE
                                        | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(x), std::int16_t(y),
                      std::uint16_t(width), std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 8,
                        std::uint32_t(title.size()), title.data());
    // WM_HINTS: takes the focus when given it. WM_NORMAL_HINTS: the position is the user's.
    const std::uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    std::uint32_t sizeHints[18] = {};
    sizeHints[0] = 1 | 2; // USPosition | USSize
    sizeHints[1] = std::uint32_t(x);
    sizeHints[2] = std::uint32_t(y);
    sizeHints[3] = std::uint32_t(width);
    sizeHints[4] = std::uint32_t(height);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        sizeHints);
    xcb_map_window(c, window);
    xcb_flush(c);

    bool announced = false;
    while (std::unique_ptr<xcb_generic_event_t, Free> event{xcb_wait_for_event(c)}) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            if (!announced)
                std::printf("window %u\n", window);
            announced = true;
            break;
        case XCB_FOCUS_IN: {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event.get());
            // Grabs (a global hot key held) move the focus only for their while.
            if (focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED)
                std::printf("focus in\n");
            break;
        }
        case XCB_FOCUS_OUT: {
            const auto* focus = reinterpret_cast<const xcb_focus_out_event_t*>(event.get());
            if (focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED)
                std::printf("focus out\n");
            break;
        }
        case XCB_KEY_PRESS:
            std::printf("key %u\n", reinterpret_cast<const xcb_key_press_event_t*>(event.get())->detail);
            break;
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
            std::printf("click %d %d\n", press->event_x, press->event_y);
            // Takes the focus on a click as applications do where no window manager gives it
            // (under one, it has it already).
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, press->time);
            xcb_flush(c);
            break;
        }
        default:
            break;
        }
        std::fflush(stdout);
    }
    return 0;
}
