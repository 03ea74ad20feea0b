#pragma once

// Images of the windows below a window, composed the way the screen shows them: the Composite
// extension keeps every top-level window's contents in a pixmap of its own, Render stacks the
// wallpaper and those pixmaps, bottom to top, into one picture, and that picture is read back
// once through shared memory. The windows' places and stacking come from a cache kept current
// by events, so a capture is one round trip to the server.
#include "platform/x11/X11SharedMemory.h"
#include "platform/x11/X11WindowCache.h"

#include <QImage>
#include <QRegion>

#include <xcb/damage.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace solvandra::x11 {

class X11Compositor {
public:
    // Nothing when the display cannot be reached or lacks Composite 0.2 or Render.
    static std::unique_ptr<X11Compositor> create(ShmTransport transport = ShmTransport::automatic);
    ~X11Compositor();
    X11Compositor(const X11Compositor&) = delete;
    X11Compositor& operator=(const X11Compositor&) = delete;

    // The windows that the window-list options choose relative to `reference` (0: every
    // window), less the `left out` ones (and the frames a window manager put around them),
    // composed within `area` (root pixels): an image of the area's size, RGB32 when every pixel
    // is known, else ARGB32 with the unknown pixels (off the root, no window and no wallpaper
    // there) all zero. Null when the area lies wholly off the root, the reference window no
    // longer exists, or the pixels could not be read.
    QImage read(const PixelRect& area, xcb_window_t reference, std::uint32_t windowOptions,
                const std::vector<std::uint32_t>& leftOut = {});

    // Whether reads can work at all: the server's pixels come in a form we understand.
    bool canRead() const { return readable_; }

    // Takes in the events that have arrived (the capture does it too, before each read); false
    // once the connection is broken.
    bool processEvents();
    int fileDescriptor() const { return xcb_get_file_descriptor(x_->get()); }

    // What reads could show differently, counted as it happens (the DAMAGE extension tells of
    // every window's drawing; structure and wallpaper changes come with the cache's events): a
    // stamp of now, after taking in the events that have arrived. Taking one starts watching the
    // windows' drawing, if it was not watched.
    std::uint64_t changeStamp();
    // The count so far, without taking in events: it grows with each change taken in.
    std::uint64_t changeCount() const { return changes_; }
    // Starts watching the windows' drawing, if it was not watched; reads while it is watched
    // keep the composed picture and compose again only where something drew.
    void watchDrawing();
    // Whether every window's drawing is watched. Watching makes the server tell us of all
    // drawing on screen, which wakes us for every blinking cursor anywhere: the owner stops it
    // while nobody asks. While unwatched, every earlier stamp counts as changed.
    bool watchesDrawing() const { return watching_; }
    void stopWatchingDrawing();
    // Whether a read of `area` below `reference` (0: every window) could show something else than
    // at `stamp`: a window there that is neither left out nor above the reference drew, or any
    // window appeared, went, moved or was restacked, or the wallpaper changed. Always true where
    // the server has no DAMAGE extension or drawing is not watched.
    bool changedSince(std::uint64_t stamp, const PixelRect& area, xcb_window_t reference,
                      const std::vector<std::uint32_t>& leftOut = {});

    PixelRect rootRect() const { return cache_.rootRect(); }
    const char* transport() const { return shm_.transport(); }
    // Round trips to the server so far.
    std::uint64_t roundTrips() const { return x_->roundTrips(); }

private:
    struct Format {
        xcb_render_pictformat_t id = 0;
        bool hasAlpha = false;
    };

    explicit X11Compositor(const std::shared_ptr<X11Connection>& x, ShmTransport transport);
    bool start();
    bool handlePending(bool readSocket);
    bool drawnInRead(int index, int referenceIndex, std::uint32_t options, const std::vector<int>& leftOut) const;
    QRegion toCompose(const PixelRect& visible, int referenceIndex, std::uint32_t options,
                      const std::vector<int>& leftOut) const;
    void compose(const PixelRect& visible, const QRegion& redraw, int referenceIndex, std::uint32_t options,
                 const std::vector<int>& leftOut);
    bool readBack(const PixelRect& visible, QImage& into, const PixelRect& area);
    void ensureTarget(int width, int height);
    void drawWallpaper(const PixelRect& part, const PixelRect& visible);
    void nameContents(TopLevel& window, const Format& format);
    void watchDamage();
    void damaged(const xcb_damage_notify_event_t& event);

    std::shared_ptr<X11Connection> x_;
    X11WindowCache cache_;
    SharedMemory shm_;
    bool readable_ = false;
    xcb_render_pictformat_t rgb24_ = 0;
    xcb_render_pictformat_t argb32_ = 0; // none: composed reads cannot tell unknown pixels
    uint8_t targetDepth_ = 24;
    std::unordered_map<xcb_visualid_t, Format> visualFormats_;

    // The picture everything is composed into, kept between reads and grown when needed.
    xcb_pixmap_t target_ = XCB_NONE;
    xcb_render_picture_t targetPicture_ = XCB_NONE;
    int targetWidth_ = 0;
    int targetHeight_ = 0;

    // What the target holds, for the next read to compose only where something drew since: the
    // area and the request it was composed for, and the change count that it is current with
    // (damage counted later is not in it). Kept only while drawing is watched and no window
    // appeared, went, moved or was restacked.
    struct Retained {
        bool valid = false;
        PixelRect visible;
        int referenceIndex = -1;
        std::uint32_t options = 0;
        std::vector<int> leftOut;
        std::uint64_t through = 0;
    };
    Retained retained_;
    xcb_gcontext_t copyGc_ = XCB_NONE; // moves the kept picture within the target
    // When the read in progress reads straight from one window's contents.
    xcb_drawable_t source_ = XCB_NONE;
    int16_t sourceX_ = 0;
    int16_t sourceY_ = 0;

    xcb_pixmap_t wallpaper_ = XCB_NONE;
    xcb_render_picture_t wallpaperPicture_ = XCB_NONE;

    // Drawing of each top-level window, as the server reports it; the log keeps the latest
    // damaged rectangles (root pixels) with the count at which each came.
    struct Damage {
        std::uint64_t count;
        xcb_window_t window;
        PixelRect rect;
    };
    uint8_t damageEvent_ = 0; // none: the server cannot tell
    bool watching_ = false; // damage objects exist for the windows
    std::unordered_map<xcb_drawable_t, xcb_damage_damage_t> damages_; // the wallpaper's too
    xcb_pixmap_t watchedWallpaper_ = XCB_NONE;
    bool damagesDue_ = true; // the windows changed: some may need watching
    std::deque<Damage> damageLog_;
    std::uint64_t changes_ = 0;
    std::uint64_t lastStructureChange_ = 0;
    std::uint64_t forgottenThrough_ = 0; // damage up to this count has left the log

    // Requests of the read in progress that name a window's contents, by sequence number: an
    // error for one means the window changed under us.
    std::vector<std::pair<std::uint32_t, xcb_window_t>> naming_;
};

} // namespace solvandra::x11
