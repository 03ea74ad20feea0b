#include "platform/x11/X11WindowCache.h"

#include <xcb/xcbext.h>
#include <xcb/xfixes.h>

#include <cstring>
#include <string>
#include <utility>

namespace solvandra::x11 {

namespace {

PixelRect outerFrame(int x, int y, int width, int height, int border)
{
    return {x, y, width + 2 * border, height + 2 * border};
}

// Events carry the sequence number of the last request the server had handled from us; xcb
// widens it to 32 bits. Sequence numbers wrap, so compare by difference.
bool isBefore(std::uint32_t sequence, std::uint32_t other) { return std::int32_t(sequence - other) < 0; }

// Window managers that draw their frames' decorations in their compositor while they composite,
// leaving the frame windows' own pixels unpainted, by the name on their check window. Mutter,
// xfwm4, openbox and the like draw decorations into the frame windows, which reads back right.
constexpr const char* compositorDecoratingManagers[] = {"KWin"};

// What we hear of a window inside a frame: its going or moving to another frame, and its frame
// extents changing. One mask for every use: a window has one mask per client.
constexpr uint32_t clientEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

} // namespace

X11WindowCache::X11WindowCache(std::shared_ptr<X11Connection> x) : x_(std::move(x))
{
    xcb_connection_t* c = x_->get();
    const uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, x_->root(), XCB_CW_EVENT_MASK, &mask);
    const std::pair<std::string, xcb_atom_t*> atoms[] = {
        {"_XROOTPMAP_ID", &wallpaperAtom_},
        {"_NET_SUPPORTING_WM_CHECK", &managerCheckAtom_},
        {"_NET_WM_CM_S" + std::to_string(x_->screenNumber()), &compositingAtom_},
        {"_NET_WM_NAME", &nameAtom_},
        {"UTF8_STRING", &utf8Atom_},
        {"_NET_FRAME_EXTENTS", &frameExtentsAtom_},
    };
    xcb_intern_atom_cookie_t cookies[std::size(atoms)];
    for (size_t i = 0; i < std::size(atoms); ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(atoms[i].first.size()), atoms[i].first.c_str());
    for (size_t i = 0; i < std::size(atoms); ++i) {
        const auto atom = x_->reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        *atoms[i].second = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    root_ = {0, 0, x_->screen().width_in_pixels, x_->screen().height_in_pixels};
    // The compositor starting or stopping changes what frames can be read.
    if (x_->hasExtension(&xcb_xfixes_id) && compositingAtom_ != XCB_ATOM_NONE
        && x_->reply(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr))) {
        selectionEvent_ = xcb_get_extension_data(c, &xcb_xfixes_id)->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        xcb_xfixes_select_selection_input(c, x_->root(), compositingAtom_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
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
        window.overrideRedirect = a->override_redirect;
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

void X11WindowCache::add(const TopLevel& window, int index)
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
    // A new pixmap comes with a map or a resize, when the children may have changed as well.
    window.childPartsKnown = false;
}

void X11WindowCache::readManager()
{
    if (managerKnown_)
        return;
    managerKnown_ = true;
    compositing_ = false;
    decorationsUnreadable_ = false;
    for (TopLevel& window : stack_)
        window.childPartsKnown = false; // what counts as readable may change with the manager
    if (compositingAtom_ == XCB_ATOM_NONE)
        return;
    xcb_connection_t* c = x_->get();
    const auto ownerCookie = xcb_get_selection_owner(c, compositingAtom_);
    const auto checkCookie = xcb_get_property(c, 0, x_->root(), managerCheckAtom_, XCB_ATOM_WINDOW, 0, 1);
    const auto owner = x_->reply(xcb_get_selection_owner_reply(c, ownerCookie, nullptr));
    const auto check = x_->reply(xcb_get_property_reply(c, checkCookie, nullptr));
    compositing_ = owner && owner->owner != XCB_WINDOW_NONE;
    if (!compositing_ || !check || check->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(check.get()) < 4)
        return;
    xcb_window_t manager = XCB_WINDOW_NONE;
    std::memcpy(&manager, xcb_get_property_value(check.get()), sizeof manager);
    const auto name =
        x_->reply(xcb_get_property_reply(c, xcb_get_property(c, 0, manager, nameAtom_, utf8Atom_, 0, 64), nullptr));
    if (!name || name->type != utf8Atom_)
        return;
    const std::string managerName(static_cast<const char*>(xcb_get_property_value(name.get())),
                                  size_t(xcb_get_property_value_length(name.get())));
    decorationsUnreadable_ =
        std::find(std::begin(compositorDecoratingManagers), std::end(compositorDecoratingManagers), managerName)
        != std::end(compositorDecoratingManagers);
}

bool X11WindowCache::decorationsUnreadable()
{
    readManager();
    return decorationsUnreadable_;
}

const std::vector<PixelRect>* X11WindowCache::readableParts(TopLevel& window)
{
    // Without a compositor the screen shows each frame window's own pixels. Windows the manager
    // does not frame (menus, tooltips) draw all of theirs themselves.
    readManager();
    if (window.overrideRedirect || !compositing_)
        return nullptr;
    if (!window.childPartsKnown)
        readChildParts(window);
    // A managed window without a client inside is one the manager did not reparent: all its own.
    return window.childParts.empty() ? nullptr : &window.childParts;
}

void X11WindowCache::readChildParts(TopLevel& window)
{
    xcb_connection_t* c = x_->get();
    window.childPartsKnown = true;
    window.childParts.clear();
    window.children.clear();
    // Told of its children's changes from now on.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window.id, XCB_CW_EVENT_MASK, &mask);
    const auto treeCookie = xcb_query_tree(c, window.id);
    const auto geometryCookie = xcb_get_geometry(c, window.id);
    const auto tree = x_->reply(xcb_query_tree_reply(c, treeCookie, nullptr));
    const auto geometry = x_->reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    if (!tree || !geometry)
        return; // gone: its destruction is among the events
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    struct Asked {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t extents;
    };
    std::vector<Asked> asked(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        asked[size_t(i)] = {xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i]),
                            xcb_get_property(c, 0, children[i], frameExtentsAtom_, XCB_ATOM_CARDINAL, 0, 4)};
    }
    bool waited = false;
    std::vector<PixelRect> inside; // every window in the frame
    for (int i = 0; i < count; ++i) {
        const Asked& child = asked[size_t(i)];
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, child.attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, child.geometry, nullptr));
        Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(c, child.extents, nullptr));
        if (!waited)
            x_->countRoundTrip(); // the whole batch is one
        waited = true;
        if (!a || !g || a->map_state == XCB_MAP_STATE_UNMAPPED || a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        // Children are placed from the parent's inside corner; the frame's pixels start at its border.
        const PixelRect place = outerFrame(g->x + geometry->border_width, g->y + geometry->border_width, g->width,
                                           g->height, g->border_width);
        inside.push_back(place);
        window.children.push_back(children[i]);
        xcb_change_window_attributes(c, children[i], XCB_CW_EVENT_MASK, &clientEvents);
        // The client, with how far the decoration the manager drew for it reaches around it
        // (left, right, top, bottom). A frame window can be larger (mutter's invisible resize
        // borders): its pixels there are not what the screen shows.
        if (extents && extents->type == XCB_ATOM_CARDINAL && extents->format == 32
            && xcb_get_property_value_length(extents.get()) >= 16) {
            std::uint32_t e[4];
            std::memcpy(e, xcb_get_property_value(extents.get()), sizeof e);
            const PixelRect decorated{place.x - int(e[0]), place.y - int(e[2]), place.width + int(e[0] + e[1]),
                                      place.height + int(e[2] + e[3])};
            window.childParts.push_back(decorated.intersected({0, 0, window.frame.width, window.frame.height}));
        }
    }
    // Where the compositor draws the decoration, only the windows inside the frame are readable.
    if (decorationsUnreadable_)
        window.childParts = std::move(inside);
}

void X11WindowCache::childrenChanged(xcb_window_t parent)
{
    if (const int index = indexOf(parent); index >= 0)
        stack_[size_t(index)].childPartsKnown = false;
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
        window.overrideRedirect = attributes->override_redirect;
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
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &clientEvents);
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
    // The compositor starting or stopping, or another window manager (what a fill does not read).
    if (selectionEvent_ != 0 && (event.response_type & 0x7f) == selectionEvent_) {
        managerKnown_ = false;
        return true;
    }
    if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (e.window == x_->root() && e.atom == managerCheckAtom_) {
            managerKnown_ = false;
            return true;
        }
        if (e.window != x_->root() && e.atom == frameExtentsAtom_) {
            // A client's decoration changed: its frame shows another part of itself.
            for (TopLevel& window : stack_) {
                if (std::find(window.children.begin(), window.children.end(), e.window) != window.children.end())
                    window.childPartsKnown = false;
            }
            return true;
        }
    }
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
        if (e.event == root) {
            remove(e.window);
        } else {
            clients_.erase(e.window);
            childrenChanged(e.event);
        }
        return true;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
        if (e.event != root) {
            clients_.erase(e.window); // a client we go below moved to another frame
            childrenChanged(e.event);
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
        if (e.event != root) {
            childrenChanged(e.event);
            return indexOf(e.event) >= 0;
        }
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
        if (e.event != root) {
            childrenChanged(e.event);
            return indexOf(e.event) >= 0;
        }
        const int index = placeOf(e.window);
        if (index < 0)
            return true;
        forgetContents(stack_[size_t(index)]); // mapping gives it a new pixmap
        stack_[size_t(index)].mapped = true;
        return true;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (e.event != root) {
            childrenChanged(e.event);
            return indexOf(e.event) >= 0;
        }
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
