#pragma once

// Plain top-level windows that the server paints itself (a background pixel), made from a client
// of their own: a change is on screen as soon as the server has handled it, with no painting
// client to wait for.
#include <QRect>
#include <QRgb>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace solvandra::test {

class PlainWindows {
public:
    explicit PlainWindows(const QString& display = {})
        : c_(xcb_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~PlainWindows() { xcb_disconnect(c_); }
    PlainWindows(const PlainWindows&) = delete;
    PlainWindows& operator=(const PlainWindows&) = delete;

    // Unmanaged unless asked: a window manager neither frames nor moves it (and stacks the windows
    // it manages below it).
    xcb_window_t create(QRect frame, uint32_t rgb, bool map = true, bool managed = false)
    {
        const xcb_window_t window = xcb_generate_id(c_);
        const uint32_t values[] = {rgb, managed ? 0u : 1u}; // background pixel, override-redirect
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, static_cast<int16_t>(frame.x()),
                          static_cast<int16_t>(frame.y()), static_cast<uint16_t>(frame.width()),
                          static_cast<uint16_t>(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        if (map)
            xcb_map_window(c_, window);
        sync();
        return window;
    }
    void configure(xcb_window_t window, uint16_t mask, std::vector<uint32_t> values)
    {
        xcb_configure_window(c_, window, mask, values.data());
        sync();
    }
    // Paints the window anew in another colour, or only a part of it (relative to the window).
    void fill(xcb_window_t window, uint32_t rgb, QRect part = {})
    {
        xcb_change_window_attributes(c_, window, XCB_CW_BACK_PIXEL, &rgb);
        xcb_clear_area(c_, 0, window, static_cast<int16_t>(part.x()), static_cast<int16_t>(part.y()),
                       static_cast<uint16_t>(part.width()), static_cast<uint16_t>(part.height()));
        sync();
    }
    void unmap(xcb_window_t window)
    {
        xcb_unmap_window(c_, window);
        sync();
    }
    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(c_, window);
        sync();
    }
    // Returns once the server has handled everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* get() const { return c_; }

    // What the screen shows, through the socket.
    QRgb rootPixel(int x, int y)
    {
        auto* image = xcb_get_image_reply(c_,
                                          xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x),
                                                        static_cast<int16_t>(y), 1, 1, ~0u),
                                          nullptr);
        QRgb pixel = 0;
        if (image && xcb_get_image_data_length(image) >= 4)
            pixel = *reinterpret_cast<const uint32_t*>(xcb_get_image_data(image)) | 0xff000000u;
        std::free(image);
        return pixel;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
};

} // namespace solvandra::test
