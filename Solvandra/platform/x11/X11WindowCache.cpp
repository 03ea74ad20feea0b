#include "platform/x11/X11WindowCache.h"

#include <xcb/xcbext.h>

#include <cstring>

namespace solvandra::x11 {

namespace {

PixelRect outerFrame(int x, int y, int width, int height, int border)
{
    return {x, y, width + 2 * border, height + 2 * border};
}

// Events carry the sequence number of the last request the server had handled from us; xcb
// widens it to 32 bits. Sequence numbers wrap, so compare by difference.
bool isBefore(std::uint32_t sequence, std::uint32_t other) { return std::int32_t(sequence - other) < 0; }

} // namespace

X11WindowCache::X11WindowCache(std::shared_ptr<X11Connection> x) : x_(std::move(x))
{
    xcb_connection_t* c = x_->get();
    const uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, x_->root(), XCB_CW_EVENT_MASK, &mask);
    const char* name = "_XROOTPMAP_ID";
    const auto atom = x_->reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    wallpaperAtom_ = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    root_ = {0, 0, x_->screen().width_in_pixels, x_->screen().height_in_pixels};
}

X11WindowCache::~X11WindowCache()
{
    for (auto& window : stack_)
        forgetContents(window);
    xcb_flush(x_->get());
}

void X11WindowCache::fill()
{
    xcb_connection_t* c = x_->get();
    for (auto& window : stack_) {
        forgetContents(window);
        discardPending(window);
    }
    stack_.clear();
    clients_.clear();
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, x_->root());
    const xcb_get_geometry_cookie_t rootCookie = xcb_get_geometry(c, x_->root());
    firstFreshSequence_ = treeCookie.sequence;
    needsFill_ = false;
    const auto tree = x_->reply(xcb_query_tree_reply(c, treeCookie, nullptr));
    if (const auto root = Reply<xcb_get_geometry_reply_t>(xcb_get_geometry_reply(c, rootCookie, nullptr)))
        root_ = {0, 0, root->width, root->height};
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Every window's state at once: their replies come in one go.
    std::vector<xcb_get_window_attributes_cookie_t> attributes(static_cast<size_t>(count));
    std::vector<xcb_get_geometry_cookie_t> geometries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        attributes[size_t(i)] = xcb_get_window_attributes(c, children[i]);
        geometries[size_t(i)] = xcb_get_geometry(c, children[i]);
    }
    bool waited = false;
    for (int i = 0; i < count; ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes[size_t(i)], nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometries[size_t(i)], nullptr));
        if (!waited)
            x_->countRoundTrip(); // the whole batch is one
        waited = true;
        if (!a || !g) // gone meanwhile; its destruction is among the events
            continue;
        TopLevel window;
        window.id = children[i];
        window.frame = outerFrame(g->x, g->y, g->width, g->height, g->border_width);
        window.mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
        window.attributesKnown = true;
        window.inputOutput = a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        window.visual = a->visual;
        stack_.push_back(window);
    }
    wallpaperKnown_ = false;
}

int X11WindowCache::indexOf(xcb_window_t window) const
{
    for (size_t i = 0; i < stack_.size(); ++i) {
        if (stack_[i].id == window)
            return int(i);
    }
    return -1;
}

int X11WindowCache::placeOf(xcb_window_t child)
{
    const int index = indexOf(child);
    if (index < 0)
        needsFill_ = true; // a child of the root we have not heard of: the events are behind
    return index;
}

void X11WindowCache::add(TopLevel window, int index)
{
    if (indexOf(window.id) >= 0)
        return;
    index = std::clamp(index, 0, int(stack_.size()));
    stack_.insert(stack_.begin() + index, window);
}

void X11WindowCache::remove(xcb_window_t window)
{
    const int index = indexOf(window);
    if (index < 0)
        return;
    forgetContents(stack_[size_t(index)]);
    discardPending(stack_[size_t(index)]);
    stack_.erase(stack_.begin() + index);
    forgetClientsOf(window);
}

void X11WindowCache::forgetClientsOf(xcb_window_t topLevel)
{
    std::erase_if(clients_, [topLevel](const auto& entry) { return entry.second == topLevel; });
}

void X11WindowCache::discardPending(TopLevel& window)
{
    if (!window.attributesKnown)
        xcb_discard_reply(x_->get(), window.attributes.sequence);
    if (!window.geometryKnown)
        xcb_discard_reply(x_->get(), window.geometry.sequence);
    window.attributesKnown = true;
    window.geometryKnown = true;
}

void X11WindowCache::askAttributes(TopLevel& window)
{
    window.attributesKnown = false;
    window.attributes = xcb_get_window_attributes(x_->get(), window.id);
}

void X11WindowCache::forgetContents(TopLevel& window)
{
    xcb_connection_t* c = x_->get();
    if (window.picture != XCB_NONE)
        xcb_render_free_picture(c, window.picture);
    if (window.pixmap != XCB_NONE)
        xcb_free_pixmap(c, window.pixmap);
    window.picture = XCB_NONE;
    window.pixmap = XCB_NONE;
}

bool X11WindowCache::complete(TopLevel& window)
{
    xcb_connection_t* c = x_->get();
    if (!window.attributesKnown) {
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(c, window.attributes.sequence, &answer, &error)) {
            answer = x_->reply(xcb_get_window_attributes_reply(c, window.attributes, &error)).release();
        }
        Reply<xcb_get_window_attributes_reply_t> attributes(static_cast<xcb_get_window_attributes_reply_t*>(answer));
        std::free(error);
        if (!attributes)
            return false;
        window.attributesKnown = true;
        window.inputOutput = attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        window.visual = attributes->visual;
    }
    if (!window.geometryKnown) {
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(c, window.geometry.sequence, &answer, &error))
            answer = x_->reply(xcb_get_geometry_reply(c, window.geometry, &error)).release();
        Reply<xcb_get_geometry_reply_t> geometry(static_cast<xcb_get_geometry_reply_t*>(answer));
        std::free(error);
        if (!geometry)
            return false;
        window.geometryKnown = true;
        // Only the size: a move reported since then is already in the frame.
        window.frame.width = geometry->width + 2 * geometry->border_width;
        window.frame.height = geometry->height + 2 * geometry->border_width;
    }
    return true;
}

xcb_window_t X11WindowCache::topLevelOf(xcb_window_t window)
{
    if (indexOf(window) >= 0)
        return window;
    if (const auto known = clients_.find(window); known != clients_.end())
        return known->second;
    xcb_connection_t* c = x_->get();
    xcb_window_t walking = window;
    for (int depth = 0; depth < 64; ++depth) {
        const auto tree = x_->reply(xcb_query_tree_reply(c, xcb_query_tree(c, walking), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE) // gone, or the root itself
            return XCB_WINDOW_NONE;
        if (tree->parent == x_->root()) {
            if (placeOf(walking) < 0)
                return XCB_WINDOW_NONE;
            // Its destruction or move to another frame is reported from now on.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
            clients_[window] = walking;
            return walking;
        }
        walking = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

xcb_pixmap_t X11WindowCache::wallpaper()
{
    if (wallpaperKnown_ || wallpaperAtom_ == XCB_ATOM_NONE)
        return wallpaper_;
    xcb_connection_t* c = x_->get();
    wallpaperKnown_ = true;
    wallpaper_ = XCB_NONE;
    const auto property = x_->reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, x_->root(), wallpaperAtom_, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (property && property->type == XCB_ATOM_PIXMAP && property->format == 32
        && xcb_get_property_value_length(property.get()) >= 4)
        std::memcpy(&wallpaper_, xcb_get_property_value(property.get()), sizeof wallpaper_);
    return wallpaper_;
}

bool X11WindowCache::handle(const xcb_generic_event_t& event)
{
    if (isBefore(event.full_sequence, firstFreshSequence_))
        return false; // already part of the last fill
    const xcb_window_t root = x_->root();
    switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (e.parent != root)
            return false;
        TopLevel window;
        window.id = e.window;
        window.frame = outerFrame(e.x, e.y, e.width, e.height, e.border_width);
        askAttributes(window);
        add(window, int(stack_.size())); // new windows start on top, unmapped
        return false;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (e.event == root)
            remove(e.window);
        else
            clients_.erase(e.window);
        return true;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
        if (e.event != root) {
            clients_.erase(e.window); // a client we go below moved to another frame
            return true;
        }
        if (e.parent != root) {
            remove(e.window);
            return true;
        }
        // A window comes to the root: on top, unmapped until its map arrives.
        TopLevel window;
        window.id = e.window;
        window.frame = {e.x, e.y, 0, 0};
        window.geometryKnown = false;
        window.geometry = xcb_get_geometry(x_->get(), e.window);
        askAttributes(window);
        clients_.erase(e.window);
        add(window, int(stack_.size()));
        return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (e.window == root) {
            root_ = {0, 0, e.width, e.height};
            return true;
        }
        if (e.event != root)
            return false;
        const int index = placeOf(e.window);
        if (index < 0)
            return true;
        TopLevel window = stack_[size_t(index)];
        const PixelRect frame = outerFrame(e.x, e.y, e.width, e.height, e.border_width);
        if (window.geometryKnown && (frame.width != window.frame.width || frame.height != window.frame.height))
            forgetContents(window);
        if (!window.geometryKnown) {
            xcb_discard_reply(x_->get(), window.geometry.sequence);
            window.geometryKnown = true;
        }
        window.frame = frame;
        stack_.erase(stack_.begin() + index);
        int below = -1; // just above its sibling, or at the bottom
        if (e.above_sibling != XCB_WINDOW_NONE)
            below = placeOf(e.above_sibling);
        stack_.insert(stack_.begin() + (below + 1), window);
        return true;
    }
    case XCB_MAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (e.event != root)
            return false;
        const int index = placeOf(e.window);
        if (index < 0)
            return true;
        forgetContents(stack_[size_t(index)]); // mapping gives it a new pixmap
        stack_[size_t(index)].mapped = true;
        return true;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (e.event != root)
            return false;
        const int index = indexOf(e.window);
        if (index < 0)
            return false;
        forgetContents(stack_[size_t(index)]);
        stack_[size_t(index)].mapped = false;
        return true;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_circulate_notify_event_t&>(event);
        if (e.event != root)
            return false;
        const int index = placeOf(e.window);
        if (index < 0)
            return true;
        const TopLevel window = stack_[size_t(index)];
        stack_.erase(stack_.begin() + index);
        stack_.insert(e.place == XCB_PLACE_ON_TOP ? stack_.end() : stack_.begin(), window);
        return true;
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_gravity_notify_event_t&>(event);
        if (e.event != root)
            return false;
        const int index = indexOf(e.window);
        if (index >= 0) {
            stack_[size_t(index)].frame.x = e.x;
            stack_[size_t(index)].frame.y = e.y;
        }
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (e.window != root || e.atom != wallpaperAtom_)
            return false;
        wallpaperKnown_ = false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace solvandra::x11
