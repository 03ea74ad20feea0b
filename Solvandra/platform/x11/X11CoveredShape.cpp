#include "platform/x11/X11CoveredShape.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11QtConnection.h"

#include <QRegion>

#include <xcb/shape.h>

#include <array>
#include <string_view>

namespace solvandra::x11 {

namespace {

xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The window's rectangle in root pixels (its border left out).
std::optional<QRect> rootGeometry(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return std::nullopt;
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, rootOf(c), 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The borders the window manager draws around the window (left, right, top, bottom), if it names them.
std::optional<std::array<int, 4>> frameExtents(xcb_connection_t* c, xcb_window_t window)
{
    constexpr std::string_view name = "_NET_FRAME_EXTENTS";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return std::array<int, 4>{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

// The window's ancestor among the root's children: itself, or its window manager's frame.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_window_t root = rootOf(c);
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        window = tree->parent;
    }
    return window;
}

} // namespace

std::optional<QRect> shownRect(WId id)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id)
        return std::nullopt;
    const auto window = xcb_window_t(id);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const auto client = rootGeometry(c, window);
    if (!client)
        return std::nullopt;
    // The visible borders where the manager names them: its frame window may reach further, with
    // shadows and borders to grab that it does not paint.
    if (const auto extents = frameExtents(c, window))
        return client->adjusted(-(*extents)[0], -(*extents)[2], (*extents)[1], (*extents)[3]);
    return rootGeometry(c, topLevelOf(c, window));
}

bool hideWhereCovered(WId id, const std::vector<QRect>& covered)
{
    xcb_connection_t* c = qtConnection();
    if (!c || !id)
        return false;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present)
        return false;
    const auto window = xcb_window_t(id);
    const auto whole = rootGeometry(c, window);
    if (!whole)
        return false;
    QRegion shown(QRect(QPoint(0, 0), whole->size()));
    for (const QRect& rect : covered)
        shown -= rect.translated(-whole->topLeft());
    // The server's shape now: asking for the same again would only make the compositor paint anew.
    Reply<xcb_shape_query_extents_reply_t> extents(
        xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), nullptr));
    const bool shaped = extents && extents->bounding_shaped;
    if (shown == QRegion(QRect(QPoint(0, 0), whole->size()))) {
        if (shaped) {
            // No mask: the server's default shape, the whole window.
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_PIXMAP_NONE);
            xcb_flush(c);
        }
        return true;
    }
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : shown)
        rectangles.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // Covered all over: a pixel outside the window, which the server clips away. A compositing
    // manager reads a shape without any rectangle as no shape at all (mutter), and would paint the
    // whole window.
    if (rectangles.empty())
        rectangles.push_back({-1, -1, 1, 1});
    if (shaped) {
        Reply<xcb_shape_get_rectangles_reply_t> current(
            xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
        if (current && xcb_shape_get_rectangles_rectangles_length(current.get()) == int(rectangles.size())) {
            QRegion now;
            const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(current.get());
            for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(current.get()); ++i)
                now += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
            QRegion wanted;
            for (const xcb_rectangle_t& r : rectangles)
                wanted += QRect(r.x, r.y, r.width, r.height);
            if (now == wanted)
                return true;
        }
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                         uint32_t(rectangles.size()), rectangles.data());
    xcb_flush(c);
    return true;
}

} // namespace solvandra::x11
