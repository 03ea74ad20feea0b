#pragma once

// What the capture needs to know of the top-level windows (the root's children), kept current
// by the structure events the server sends, so that a capture asks the server only for pixels.
#include "platform/x11/X11Connection.h"

#include <xcb/render.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace solvandra::x11 {

// A rectangle of root-window pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect intersected(const PixelRect& o) const
    {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    bool intersects(const PixelRect& o) const { return !intersected(o).empty(); }
    bool contains(const PixelRect& o) const { return intersected(o) == o; }
    bool operator==(const PixelRect&) const = default;
};

// One of the root's children.
struct TopLevel {
    xcb_window_t id = XCB_WINDOW_NONE;
    PixelRect frame; // border included
    bool mapped = false;

    // The window's class and visual, asked for once when it appears.
    bool attributesKnown = false;
    xcb_get_window_attributes_cookie_t attributes{0};
    bool inputOutput = false;
    bool overrideRedirect = false;
    xcb_visualid_t visual = 0;
    // Its size, asked for when it comes to the root by reparenting (creation reports it).
    bool geometryKnown = true;
    xcb_get_geometry_cookie_t geometry{0};

    // Its contents, named while it stays mapped at one size (the server gives a window a new
    // pixmap when it is mapped or resized).
    xcb_pixmap_t pixmap = XCB_NONE;
    xcb_render_picture_t picture = XCB_NONE;

    // Where its pixels are what the screen shows, relative to it (see readableParts()), asked
    // for when needed and again after its children change.
    bool childPartsKnown = false;
    std::vector<PixelRect> childParts;
    std::vector<xcb_window_t> children; // the windows inside it then
};

class X11WindowCache {
public:
    // Starts listening to the root's structure and property changes.
    explicit X11WindowCache(std::shared_ptr<X11Connection> x);
    ~X11WindowCache();
    X11WindowCache(const X11WindowCache&) = delete;
    X11WindowCache& operator=(const X11WindowCache&) = delete;

    // Reads every top-level window anew: one round trip. Done once at the start, and again only
    // if the events ever stop making sense.
    void fill();
    bool needsFill() const { return needsFill_; }

    // Applies one event; true when it may change what a capture shows.
    bool handle(const xcb_generic_event_t& event);

    // Bottom to top.
    std::vector<TopLevel>& stack() { return stack_; }
    int indexOf(xcb_window_t window) const;

    // Makes the window's attributes and size known, waiting for the server only when their
    // replies have not arrived yet; false when the window is gone.
    bool complete(TopLevel& window);

    // The top-level window that holds `window` (a window manager's frame, or the window itself),
    // or none when it no longer exists.
    xcb_window_t topLevelOf(xcb_window_t window);

    // Frees the window's named contents.
    void forgetContents(TopLevel& window);

    // Whether the window manager draws its frames' decorations in its compositor rather than
    // into the frame windows (KWin while it composites): then the pixels of a managed frame
    // outside its client cannot be read back.
    bool decorationsUnreadable();
    // Where the pixels of `window` can be read, relative to its outer corner, when that is not
    // everywhere (nothing then). Under a compositor, a managed frame shows its client and the
    // decoration around it as far as the client's frame extents say, and nothing of its own
    // beyond (mutter's invisible borders); while decorations are unreadable, the client alone.
    const std::vector<PixelRect>* readableParts(TopLevel& window);

    PixelRect rootRect() const { return root_; }

    // The wallpaper pixmap, as desktop setters publish it on the root window; re-read only after
    // the property changes.
    xcb_pixmap_t wallpaper();

private:
    // indexOf() for a child of the root that the server names: one not in the stack makes a fill due.
    int placeOf(xcb_window_t child);
    void add(const TopLevel& window, int index);
    void remove(xcb_window_t window);
    void askAttributes(TopLevel& window);
    void discardPending(TopLevel& window);
    void forgetClientsOf(xcb_window_t topLevel);
    void readManager();
    void readChildParts(TopLevel& window);
    void childrenChanged(xcb_window_t parent);

    std::shared_ptr<X11Connection> x_;
    std::vector<TopLevel> stack_;
    PixelRect root_;
    bool needsFill_ = true;
    std::uint32_t firstFreshSequence_ = 0; // events from before the last fill are already in it
    // Windows below the root's children that a capture was asked to go below, by their top level.
    std::unordered_map<xcb_window_t, xcb_window_t> clients_;
    xcb_atom_t wallpaperAtom_ = XCB_ATOM_NONE;
    bool wallpaperKnown_ = false;
    xcb_pixmap_t wallpaper_ = XCB_NONE;
    // Who manages the screen and whether it composites, asked again after either changes.
    xcb_atom_t managerCheckAtom_ = XCB_ATOM_NONE;
    xcb_atom_t compositingAtom_ = XCB_ATOM_NONE;
    xcb_atom_t nameAtom_ = XCB_ATOM_NONE;
    xcb_atom_t utf8Atom_ = XCB_ATOM_NONE;
    xcb_atom_t frameExtentsAtom_ = XCB_ATOM_NONE;
    std::uint8_t selectionEvent_ = 0; // none: the server cannot tell of the compositor changing
    bool managerKnown_ = false;
    bool compositing_ = false;
    bool decorationsUnreadable_ = false;
};

} // namespace solvandra::x11
