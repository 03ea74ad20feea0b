/*
 * Sets and reads the input region of one of the application's windows through the X Shape
 * extension, using the connection Qt already holds. The region decides where clicks land on the
 * window and where they pass through. Every call first checks that there is a connection, that the
 * server has the extension and that the window id is non-zero. Both setting calls flush right
 * away, because they wait for no reply that would push the request out.
 */
#include "platform/x11/X11InputShape.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11QtConnection.h"

#include <xcb/shape.h>

#include <algorithm>
#include <limits>

namespace solvandra::x11 {

namespace {

// The connection when it can shape input, else null.
xcb_connection_t* shapingConnection()
{
    // Qt's own connection is used, so the shape applies to windows Qt created on it.
    xcb_connection_t* c = qtConnection();
    if (!c)
        return nullptr;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present ? c : nullptr;
}

// X rectangle coordinates are 16-bit; for example x = 40000 is clamped to 32767 instead of
// wrapping.
int16_t clampPosition(int v)
{
    return int16_t(std::clamp(v, int(std::numeric_limits<int16_t>::min()), int(std::numeric_limits<int16_t>::max())));
}

// Negative sizes become 0 and anything above 65535 becomes 65535.
uint16_t clampExtent(int v) { return uint16_t(std::clamp(v, 0, int(std::numeric_limits<uint16_t>::max()))); }

} // namespace

// An empty or all-empty list leaves zero rectangles, and SET with none makes the input region
// empty, so the window takes no clicks at all.
bool X11InputShape::takeClicksIn(WId window, const std::vector<QRect>& deviceRects)
{
    xcb_connection_t* c = shapingConnection();
    if (!c || !window)
        return false;
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(deviceRects.size());
    for (const QRect& r : deviceRects) {
        if (!r.isEmpty())
            rectangles.push_back(
                {clampPosition(r.x()), clampPosition(r.y()), clampExtent(r.width()), clampExtent(r.height())});
    }
    // Rectangles are in the window's own coordinates (offset 0,0); UNSORTED makes no ordering
    // demand on them.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, xcb_window_t(window), 0,
                         0, uint32_t(rectangles.size()), rectangles.data());
    xcb_flush(c);
    return true;
}

bool X11InputShape::takeAllClicks(WId window)
{
    xcb_connection_t* c = shapingConnection();
    if (!c || !window)
        return false;
    // No mask: the server's default shape, the whole window.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, xcb_window_t(window), 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(c);
    return true;
}

// Reads the input region back with a round trip; a null reply, for example for a window that is
// gone, answers none and not an empty list.
std::optional<std::vector<QRect>> X11InputShape::currentRects(WId window)
{
    xcb_connection_t* c = shapingConnection();
    if (!c || !window)
        return std::nullopt;
    Reply<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, xcb_window_t(window), XCB_SHAPE_SK_INPUT), nullptr));
    if (!reply)
        return std::nullopt;
    std::vector<QRect> result;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        result.emplace_back(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return result;
}

} // namespace solvandra::x11
