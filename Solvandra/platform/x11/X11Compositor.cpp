#include "platform/x11/X11Compositor.h"

#include "platform/WindowCapture.h"

#include <xcb/composite.h>

#include <algorithm>
#include <cstring>

namespace solvandra::x11 {

namespace {

// Four pixels at a time (GCC and Clang vector extension): the server's unused top byte made opaque.
void copyOpaque(const unsigned char* from, uint32_t* to, int count)
{
    using Four = uint32_t __attribute__((vector_size(16)));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Four pixels;
        std::memcpy(&pixels, from + std::size_t(x) * 4, sizeof pixels);
        pixels |= 0xff000000u;
        std::memcpy(to + x, &pixels, sizeof pixels);
    }
    for (; x < count; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + std::size_t(x) * 4, sizeof pixel);
        to[x] = pixel | 0xff000000u;
    }
}

// The composed picture's pixels: premultiplied ARGB, where an alpha below full means that part
// of the pixel came from nothing readable. Such a pixel is unknown (all zero); the rest opaque.
// Says whether the row held an unknown pixel, in the same pass.
bool copyKnown(const unsigned char* from, uint32_t* to, int count)
{
    using Four = uint32_t __attribute__((vector_size(16)));
    Four unknown = {0, 0, 0, 0};
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Four pixels;
        std::memcpy(&pixels, from + std::size_t(x) * 4, sizeof pixels);
        const auto known = reinterpret_cast<Four>((pixels >> 24) == 0xffu); // all ones where known
        pixels &= known;
        unknown |= ~known;
        std::memcpy(to + x, &pixels, sizeof pixels);
    }
    bool any = (unknown[0] | unknown[1] | unknown[2] | unknown[3]) != 0;
    for (; x < count; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + std::size_t(x) * 4, sizeof pixel);
        const bool known = (pixel >> 24) == 0xff;
        to[x] = known ? pixel : 0u;
        any = any || !known;
    }
    return any;
}

QRect qRect(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

} // namespace

std::unique_ptr<X11Compositor> X11Compositor::create(ShmTransport transport)
{
    auto x = X11Connection::open();
    if (!x || !x->hasExtension(&xcb_composite_id) || !x->hasExtension(&xcb_render_id))
        return nullptr;
    xcb_connection_t* c = x->get();
    const auto version = x->reply(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
    // Naming window pixmaps came with Composite 0.2.
    if (!version || (version->major_version == 0 && version->minor_version < 2))
        return nullptr;
    if (!x->reply(xcb_render_query_version_reply(c, xcb_render_query_version(c, 0, 11), nullptr)))
        return nullptr;
    auto compositor = std::unique_ptr<X11Compositor>(new X11Compositor(x, transport));
    if (compositor->x_->hasExtension(&xcb_damage_id)
        && compositor->x_->reply(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr)))
        compositor->damageEvent_ = xcb_get_extension_data(c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    if (!compositor->start())
        return nullptr;
    return compositor;
}

X11Compositor::X11Compositor(const std::shared_ptr<X11Connection>& x, ShmTransport transport)
    : x_(x), cache_(x), shm_(x, transport)
{
}

X11Compositor::~X11Compositor()
{
    xcb_connection_t* c = x_->get();
    if (targetPicture_ != XCB_NONE)
        xcb_render_free_picture(c, targetPicture_);
    if (target_ != XCB_NONE)
        xcb_free_pixmap(c, target_);
    if (wallpaperPicture_ != XCB_NONE)
        xcb_render_free_picture(c, wallpaperPicture_);
    if (copyGc_ != XCB_NONE)
        xcb_free_gc(c, copyGc_);
    xcb_flush(c);
}

bool X11Compositor::start()
{
    xcb_connection_t* c = x_->get();
    const auto formats = x_->reply(xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formats)
        return false;
    std::unordered_map<xcb_render_pictformat_t, Format> byId;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem;
         xcb_render_pictforminfo_next(&it)) {
        const xcb_render_pictforminfo_t& f = *it.data;
        if (f.type != XCB_RENDER_PICT_TYPE_DIRECT)
            continue;
        byId[f.id] = {f.id, f.direct.alpha_mask != 0};
        if (f.depth == 24 && f.direct.red_shift == 16 && f.direct.red_mask == 0xff && f.direct.green_shift == 8
            && f.direct.green_mask == 0xff && f.direct.blue_shift == 0 && f.direct.blue_mask == 0xff
            && f.direct.alpha_mask == 0)
            rgb24_ = f.id;
        if (f.depth == 32 && f.direct.alpha_shift == 24 && f.direct.alpha_mask == 0xff && f.direct.red_shift == 16
            && f.direct.red_mask == 0xff && f.direct.green_shift == 8 && f.direct.green_mask == 0xff
            && f.direct.blue_shift == 0 && f.direct.blue_mask == 0xff)
            argb32_ = f.id;
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem;
         xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v)) {
                if (auto found = byId.find(v.data->format); found != byId.end())
                    visualFormats_[v.data->visual] = found->second;
            }
        }
    }
    if (rgb24_ == 0)
        return false;
    // We read depth-24 images as 32-bit little-endian pixels; a server that stores them otherwise
    // gives nothing we could show, and says so through canRead(). Composing into a picture with
    // alpha tells where nothing readable lies; without one such places read black.
    readable_ = x_->hasFourBytePixels(24);
    if (argb32_ != 0 && !x_->hasFourBytePixels(32))
        argb32_ = 0;
    // Every top-level window keeps its contents off screen from now on; a compositing manager
    // usually does this already, and ours adds to its redirection harmlessly.
    xcb_composite_redirect_subwindows(c, x_->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    cache_.fill();
    cache_.wallpaper();
    return true;
}

bool X11Compositor::processEvents()
{
    handlePending(true);
    return !xcb_connection_has_error(x_->get());
}

bool X11Compositor::handlePending(bool readSocket)
{
    bool changed = false;
    xcb_connection_t* c = x_->get();
    while (Reply<xcb_generic_event_t> event{readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c)}) {
        if (event->response_type != 0) {
            if (damageEvent_ != 0 && (event->response_type & 0x7f) == damageEvent_) {
                damaged(reinterpret_cast<const xcb_damage_notify_event_t&>(*event));
                continue;
            }
            if (cache_.handle(*event)) {
                changed = true;
                lastStructureChange_ = ++changes_;
                damagesDue_ = true;
            }
            continue;
        }
        // An error: the requests that name a window's contents fail when it went away or changed
        // meanwhile; its next read names them anew. Other errors concern windows already gone.
        for (const auto& [sequence, window] : naming_) {
            if (sequence != event->full_sequence)
                continue;
            if (const int index = cache_.indexOf(window); index >= 0)
                cache_.forgetContents(cache_.stack()[size_t(index)]);
            retained_.valid = false; // composed without it
            changed = true;
        }
    }
    if (damagesDue_ && watching_)
        watchDamage();
    xcb_flush(x_->get()); // what the events made us ask for
    return changed;
}

void X11Compositor::watchDamage()
{
    damagesDue_ = false;
    if (damageEvent_ == 0)
        return;
    xcb_connection_t* c = x_->get();
    // Every top-level window's drawing, its inferiors' included (a frame's client draws into it).
    // A window's damage object goes with the window; one that left the root is dropped here.
    std::unordered_map<xcb_window_t, xcb_damage_damage_t> watched;
    const auto watch = [&](xcb_drawable_t drawable) {
        if (auto known = damages_.find(drawable); known != damages_.end()) {
            watched.insert(*known);
            damages_.erase(known);
            return;
        }
        const xcb_damage_damage_t damage = xcb_generate_id(c);
        xcb_damage_create(c, damage, drawable, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        watched.emplace(drawable, damage);
    };
    for (const TopLevel& window : cache_.stack())
        watch(window.id);
    // The wallpaper too: a desktop may draw a new one into the pixmap it published.
    watchedWallpaper_ = cache_.wallpaper();
    if (watchedWallpaper_ != XCB_NONE)
        watch(watchedWallpaper_);
    for (const auto& [window, damage] : damages_)
        xcb_damage_destroy(c, damage); // an error when the window is gone with it: harmless
    damages_.swap(watched);
}

void X11Compositor::stopWatchingDrawing()
{
    if (!watching_)
        return;
    watching_ = false;
    xcb_connection_t* c = x_->get();
    for (const auto& [window, damage] : damages_)
        xcb_damage_destroy(c, damage); // an error when the window is gone with it: harmless
    damages_.clear();
    damageLog_.clear();
    watchedWallpaper_ = XCB_NONE;
    retained_.valid = false;
    // Drawing from now on goes untold: no earlier stamp can be trusted.
    lastStructureChange_ = forgottenThrough_ = ++changes_;
    xcb_flush(c);
}

void X11Compositor::damaged(const xcb_damage_notify_event_t& event)
{
    // Raw rectangles need no acknowledging; each one says where, relative to the window.
    const PixelRect rect{event.geometry.x + event.area.x, event.geometry.y + event.area.y, event.area.width,
                         event.area.height};
    ++changes_;
    if (event.drawable == watchedWallpaper_) {
        lastStructureChange_ = changes_; // shows wherever no window is: everything counts as changed
        return;
    }
    // One window drawing on and on makes one entry, grown to hold it all.
    if (!damageLog_.empty() && damageLog_.back().window == event.drawable) {
        PixelRect& last = damageLog_.back().rect;
        const int x0 = std::min(last.x, rect.x), y0 = std::min(last.y, rect.y);
        const int x1 = std::max(last.x + last.width, rect.x + rect.width);
        const int y1 = std::max(last.y + last.height, rect.y + rect.height);
        last = {x0, y0, x1 - x0, y1 - y0};
        damageLog_.back().count = changes_;
        return;
    }
    damageLog_.push_back({changes_, event.drawable, rect});
    if (damageLog_.size() > 256) {
        forgottenThrough_ = damageLog_.front().count;
        damageLog_.pop_front();
    }
}

void X11Compositor::watchDrawing()
{
    if (!watching_ && damageEvent_ != 0) {
        // Drawing before this moment is in what the next read shows.
        watching_ = true;
        damagesDue_ = true;
    }
}

std::uint64_t X11Compositor::changeStamp()
{
    const bool starting = !watching_ && damageEvent_ != 0;
    watchDrawing();
    handlePending(true);
    if (starting) {
        // A window's damage object, once made, tells of all the window shows: no change, so it is
        // taken in before the stamp.
        xcb_connection_t* c = x_->get();
        x_->reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        handlePending(false);
    }
    return changes_;
}

bool X11Compositor::changedSince(std::uint64_t stamp, const PixelRect& area, xcb_window_t reference,
                                 const std::vector<std::uint32_t>& leftOut)
{
    handlePending(true);
    if (damageEvent_ == 0 || !watching_ || stamp < lastStructureChange_ || stamp < forgottenThrough_)
        return true;
    if (cache_.needsFill())
        return true;
    int referenceIndex = -1;
    if (reference != 0) {
        const xcb_window_t topLevel = cache_.topLevelOf(reference);
        referenceIndex = topLevel == XCB_WINDOW_NONE ? -1 : cache_.indexOf(topLevel);
    }
    std::vector<xcb_window_t> ours;
    for (const std::uint32_t window : leftOut) {
        if (window != reference)
            ours.push_back(cache_.topLevelOf(window));
    }
    for (auto it = damageLog_.rbegin(); it != damageLog_.rend() && it->count > stamp; ++it) {
        if (!it->rect.intersects(area) || std::find(ours.begin(), ours.end(), it->window) != ours.end())
            continue;
        // What draws above the reference never shows below it.
        if (referenceIndex >= 0) {
            const int index = cache_.indexOf(it->window);
            if (index >= referenceIndex)
                continue;
        }
        return true;
    }
    return false;
}

QImage X11Compositor::read(const PixelRect& area, xcb_window_t reference, std::uint32_t windowOptions,
                           const std::vector<std::uint32_t>& leftOut)
{
    if (!readable_ || area.empty())
        return {};
    const bool below = windowOptions & WindowListOption::onScreenBelowWindow;
    const bool above = windowOptions & WindowListOption::onScreenAboveWindow;
    const bool relative = reference != 0 && (below || above);
    QImage image;
    // A window that changes while we compose shows up as events before our reply: then once more.
    // Events still in the socket arrive with the reply; the socket notifier takes the rest in.
    for (int attempt = 0; attempt < 3; ++attempt) {
        handlePending(false);
        if (cache_.needsFill()) {
            cache_.fill();
            retained_.valid = false;
        }
        const PixelRect visible = area.intersected(cache_.rootRect());
        if (visible.empty())
            return {};
        int referenceIndex = -1;
        if (relative) {
            const xcb_window_t topLevel = cache_.topLevelOf(reference);
            referenceIndex = topLevel == XCB_WINDOW_NONE ? -1 : cache_.indexOf(topLevel);
            if (referenceIndex < 0) {
                if (cache_.needsFill())
                    continue;
                return {}; // the window no longer exists
            }
        }
        std::vector<int> leftOutIndexes;
        for (const std::uint32_t window : leftOut) {
            const xcb_window_t topLevel = cache_.topLevelOf(window);
            if (const int index = topLevel == XCB_WINDOW_NONE ? -1 : cache_.indexOf(topLevel); index >= 0)
                leftOutIndexes.push_back(index);
        }
        std::sort(leftOutIndexes.begin(), leftOutIndexes.end());
        leftOutIndexes.erase(std::unique(leftOutIndexes.begin(), leftOutIndexes.end()), leftOutIndexes.end());
        naming_.clear();
        ensureTarget(visible.width, visible.height);
        compose(visible, toCompose(visible, referenceIndex, windowOptions, leftOutIndexes), referenceIndex,
                windowOptions, leftOutIndexes);
        readBack(visible, image, area);
        if (handlePending(false))
            continue;
        // Drawing that came in with the reply may have reached the server before our read: the
        // kept picture would miss it, so it is composed in and read once more.
        if (!retained_.valid || toCompose(visible, referenceIndex, windowOptions, leftOutIndexes).isEmpty())
            break;
    }
    naming_.clear();
    return image;
}

bool X11Compositor::drawnInRead(int index, int referenceIndex, std::uint32_t options,
                                const std::vector<int>& leftOut) const
{
    if (referenceIndex >= 0) {
        if (index == referenceIndex)
            return options & WindowListOption::includingWindow;
        if (((options & WindowListOption::onScreenBelowWindow) && index > referenceIndex)
            || ((options & WindowListOption::onScreenAboveWindow) && index < referenceIndex))
            return false;
    }
    // The reference window shows only when asked for, even though it is one of those left out.
    return !std::binary_search(leftOut.begin(), leftOut.end(), index);
}

QRegion X11Compositor::toCompose(const PixelRect& visible, int referenceIndex, std::uint32_t options,
                                 const std::vector<int>& leftOut) const
{
    const Retained& kept = retained_;
    if (!kept.valid || !watching_ || !kept.visible.intersects(visible) || kept.referenceIndex != referenceIndex
        || kept.options != options || kept.leftOut != leftOut || lastStructureChange_ > kept.through
        || forgottenThrough_ > kept.through)
        return QRegion(qRect(visible));
    // Since then only drawing: where a window that the read shows drew, and nowhere else; and,
    // when the area moved (a Lens following the pointer), what it did not hold before.
    QRegion drawn = QRegion(qRect(visible)).subtracted(qRect(kept.visible));
    for (auto it = damageLog_.rbegin(); it != damageLog_.rend() && it->count > kept.through; ++it) {
        if (!it->rect.intersects(visible))
            continue;
        const int index = cache_.indexOf(it->window);
        if (index < 0 || drawnInRead(index, referenceIndex, options, leftOut))
            drawn += qRect(it->rect.intersected(visible));
    }
    // Many scattered pieces cost more in requests than the pixels between them.
    if (drawn.rectCount() > 16)
        return QRegion(drawn.boundingRect());
    return drawn;
}

void X11Compositor::compose(const PixelRect& visible, const QRegion& redraw, int referenceIndex, std::uint32_t options,
                            const std::vector<int>& leftOut)
{
    xcb_connection_t* c = x_->get();
    source_ = target_;
    sourceX_ = sourceY_ = 0;
    const std::uint64_t through = changes_;
    if (retained_.valid && redraw != QRegion(qRect(visible)) && retained_.visible != visible) {
        // The area moved: what it shared with the kept one moves along within the picture.
        const PixelRect& kept = retained_.visible;
        const PixelRect shared = kept.intersected(visible);
        if (copyGc_ == XCB_NONE) {
            copyGc_ = xcb_generate_id(c);
            const uint32_t noExposures = 0; // else every copy sends an event
            xcb_create_gc(c, copyGc_, target_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        xcb_copy_area(c, target_, target_, copyGc_, static_cast<int16_t>(shared.x - kept.x),
                      static_cast<int16_t>(shared.y - kept.y), static_cast<int16_t>(shared.x - visible.x),
                      static_cast<int16_t>(shared.y - visible.y), static_cast<uint16_t>(shared.width),
                      static_cast<uint16_t>(shared.height));
        retained_.visible = visible;
    }
    if (redraw.isEmpty())
        return; // the kept picture is current

    // From the top down: a window that opaque windows above hide entirely in what is redrawn is
    // left out, and once they hide all of it nothing further down can show. The rest are drawn
    // bottom up, each whole within it: with many small windows one request per window costs less
    // than cutting each into the pieces that show.
    struct Shown {
        TopLevel* window;
        Format format;
        QRect part;
        QRegion unreadable; // of the part: what the window manager draws in its compositor
    };
    auto& stack = cache_.stack();
    std::vector<Shown> shown;
    QRegion covered; // by the opaque windows above
    QRegion open = redraw; // what nothing opaque covers yet
    for (int i = int(stack.size()) - 1; i >= 0 && !open.isEmpty(); --i) {
        if (!drawnInRead(i, referenceIndex, options, leftOut))
            continue;
        TopLevel& window = stack[size_t(i)];
        if (!window.mapped || (window.geometryKnown && !window.frame.intersects(visible)))
            continue;
        if (window.geometryKnown
            && redraw.intersected(qRect(window.frame.intersected(visible))).subtracted(covered).isEmpty())
            continue; // hidden: not even its attributes are needed
        if (!cache_.complete(window) || !window.inputOutput || !window.frame.intersects(visible))
            continue;
        const auto format = visualFormats_.find(window.visual);
        if (format == visualFormats_.end())
            continue;
        const QRect part = qRect(window.frame.intersected(visible));
        QRegion unreadable;
        if (const auto* readable = cache_.readableParts(window)) {
            unreadable = part;
            for (const PixelRect& inside : *readable)
                unreadable -= QRect(window.frame.x + inside.x, window.frame.y + inside.y, inside.width, inside.height);
        }
        shown.push_back({&window, format->second, part, unreadable});
        if (!format->second.hasAlpha) {
            covered += part;
            open -= part;
        }
    }
    // One opaque window under the whole area, in the pixel format we read (the common case under
    // a Lens): its own pixmap holds the pixels, nothing needs composing.
    if (redraw == QRegion(qRect(visible)) && open.isEmpty() && shown.size() == 1 && shown.front().format.id == rgb24_
        && shown.front().unreadable.isEmpty()) {
        TopLevel& window = *shown.front().window;
        if (window.picture == XCB_NONE)
            nameContents(window, shown.front().format);
        source_ = window.pixmap;
        sourceX_ = static_cast<int16_t>(visible.x - window.frame.x);
        sourceY_ = static_cast<int16_t>(visible.y - window.frame.y);
        retained_.valid = false; // the target holds something older
        return;
    }
    const auto rectangles = [&](const QRegion& region) {
        std::vector<xcb_rectangle_t> list;
        for (const QRect& r : region)
            list.push_back({static_cast<int16_t>(r.x() - visible.x), static_cast<int16_t>(r.y() - visible.y),
                            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
        return list;
    };
    const uint16_t unknownAlpha = argb32_ == 0 ? 0xffff : 0;
    // The desktop where no window is: the wallpaper the desktop published, else nothing we can
    // read (a compositing manager paints its own there, the bare server its background, and
    // neither can be read back): transparent, so those pixels come out unknown. Drawn under the
    // windows, which cover what of it they hide; never beyond what is redrawn.
    if (!open.isEmpty()) {
        const QRegion desktop = redraw.intersected(open.boundingRect());
        const auto list = rectangles(desktop);
        xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, targetPicture_, xcb_render_color_t{0, 0, 0, unknownAlpha},
                                   uint32_t(list.size()), list.data());
        for (const QRect& r : desktop)
            drawWallpaper({r.x(), r.y(), r.width(), r.height()}, visible);
    }
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        TopLevel& window = *it->window;
        if (window.picture == XCB_NONE)
            nameContents(window, it->format);
        // A frame whose decoration the compositor draws holds nothing of it: those pixels are
        // unknown, and only its client's are drawn.
        const QRegion drawn = redraw.intersected(it->part).subtracted(it->unreadable);
        for (const QRect& part : drawn) {
            xcb_render_composite(c, it->format.hasAlpha ? XCB_RENDER_PICT_OP_OVER : XCB_RENDER_PICT_OP_SRC,
                                 window.picture, XCB_NONE, targetPicture_,
                                 static_cast<int16_t>(part.x() - window.frame.x),
                                 static_cast<int16_t>(part.y() - window.frame.y), 0, 0,
                                 static_cast<int16_t>(part.x() - visible.x), static_cast<int16_t>(part.y() - visible.y),
                                 static_cast<uint16_t>(part.width()), static_cast<uint16_t>(part.height()));
        }
        if (!it->unreadable.isEmpty()) {
            const auto list = rectangles(redraw.intersected(it->unreadable));
            if (!list.empty())
                xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, targetPicture_,
                                           xcb_render_color_t{0, 0, 0, unknownAlpha}, uint32_t(list.size()),
                                           list.data());
        }
    }
    // Kept for the next read while the drawing that would make it old is told.
    if (watching_ && damageEvent_ != 0)
        retained_ = {true, visible, referenceIndex, options, leftOut, through};
    else
        retained_.valid = false;
}

bool X11Compositor::readBack(const PixelRect& visible, QImage& into, const PixelRect& area)
{
    xcb_connection_t* c = x_->get();
    const xcb_drawable_t source = source_;
    const int16_t sourceX = sourceX_;
    const int16_t sourceY = sourceY_;
    const std::size_t bytes = std::size_t(visible.width) * std::size_t(visible.height) * 4;
    const unsigned char* data = nullptr;
    Reply<xcb_shm_get_image_reply_t> shared;
    Reply<xcb_get_image_reply_t> copied;
    const auto width = static_cast<uint16_t>(visible.width);
    const auto height = static_cast<uint16_t>(visible.height);
    const bool composed = source == target_;
    const uint8_t depth = composed ? targetDepth_ : 24;
    if (SharedSegment* segment = shm_.segment(bytes)) {
        shared = x_->reply(xcb_shm_get_image_reply(c,
                                                   xcb_shm_get_image(c, source, sourceX, sourceY, width, height, ~0u,
                                                                     XCB_IMAGE_FORMAT_Z_PIXMAP, segment->seg(), 0),
                                                   nullptr));
        if (shared && shared->depth == depth)
            data = segment->data();
        else if (source == target_)
            shm_.discard();
    }
    if (!data) {
        copied = x_->reply(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, source, sourceX, sourceY, width, height, ~0u), nullptr));
        if (!copied || copied->depth != depth || std::size_t(xcb_get_image_data_length(copied.get())) < bytes) {
            into = QImage();
            return false;
        }
        data = xcb_get_image_data(copied.get());
    }

    // Depth 24 in 32 bits per pixel, least significant byte first: Qt's RGB32 once the unused
    // top byte says opaque. Off the root, and where the composed picture found nothing readable,
    // the pixels are unknown: then the image has an alpha channel that says so.
    const bool withUnknown = visible != area || (composed && depth == 32);
    into = QImage(area.width, area.height, withUnknown ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (into.isNull())
        return false;
    if (visible != area)
        into.fill(Qt::transparent);
    bool unknown = visible != area;
    for (int y = 0; y < visible.height; ++y) {
        const unsigned char* from = data + std::size_t(y) * std::size_t(visible.width) * 4;
        auto* to = reinterpret_cast<uint32_t*>(into.scanLine(visible.y - area.y + y)) + (visible.x - area.x);
        if (composed && depth == 32) {
            unknown = copyKnown(from, to, visible.width) || unknown;
        } else {
            copyOpaque(from, to, visible.width);
        }
    }
    // Every pixel known: the plain opaque image, as callers mostly get it.
    if (!unknown && into.format() != QImage::Format_RGB32)
        into.reinterpretAsFormat(QImage::Format_RGB32);
    return true;
}

void X11Compositor::ensureTarget(int width, int height)
{
    if (target_ != XCB_NONE && targetWidth_ >= width && targetHeight_ >= height)
        return;
    xcb_connection_t* c = x_->get();
    if (targetPicture_ != XCB_NONE)
        xcb_render_free_picture(c, targetPicture_);
    if (target_ != XCB_NONE)
        xcb_free_pixmap(c, target_);
    retained_.valid = false;
    targetWidth_ = std::max(width, targetWidth_);
    targetHeight_ = std::max(height, targetHeight_);
    target_ = xcb_generate_id(c);
    targetDepth_ = argb32_ != 0 ? 32 : 24;
    xcb_create_pixmap(c, targetDepth_, target_, x_->root(), static_cast<uint16_t>(targetWidth_),
                      static_cast<uint16_t>(targetHeight_));
    targetPicture_ = xcb_generate_id(c);
    xcb_render_create_picture(c, targetPicture_, target_, argb32_ != 0 ? argb32_ : rgb24_, 0, nullptr);
}

void X11Compositor::drawWallpaper(const PixelRect& part, const PixelRect& visible)
{
    xcb_connection_t* c = x_->get();
    const xcb_pixmap_t wallpaper = cache_.wallpaper();
    if (wallpaper != wallpaper_) {
        if (wallpaperPicture_ != XCB_NONE)
            xcb_render_free_picture(c, wallpaperPicture_);
        wallpaperPicture_ = XCB_NONE;
        wallpaper_ = wallpaper;
        const auto format = visualFormats_.find(x_->screen().root_visual);
        if (wallpaper_ != XCB_NONE && format != visualFormats_.end()) {
            wallpaperPicture_ = xcb_generate_id(c);
            const uint32_t repeat = XCB_RENDER_REPEAT_NORMAL;
            xcb_render_create_picture(c, wallpaperPicture_, wallpaper_, format->second.id, XCB_RENDER_CP_REPEAT,
                                      &repeat);
        }
    }
    if (wallpaperPicture_ == XCB_NONE)
        return;
    xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, wallpaperPicture_, XCB_NONE, targetPicture_,
                         static_cast<int16_t>(part.x), static_cast<int16_t>(part.y), 0, 0,
                         static_cast<int16_t>(part.x - visible.x), static_cast<int16_t>(part.y - visible.y),
                         static_cast<uint16_t>(part.width), static_cast<uint16_t>(part.height));
}

void X11Compositor::nameContents(TopLevel& window, const Format& format)
{
    xcb_connection_t* c = x_->get();
    window.pixmap = xcb_generate_id(c);
    naming_.emplace_back(xcb_composite_name_window_pixmap(c, window.id, window.pixmap).sequence, window.id);
    window.picture = xcb_generate_id(c);
    naming_.emplace_back(xcb_render_create_picture(c, window.picture, window.pixmap, format.id, 0, nullptr).sequence,
                         window.id);
}

} // namespace solvandra::x11
