#include "platform/x11/X11Compositor.h"

#include "platform/WindowCapture.h"

#include <xcb/composite.h>

#include <cstring>

namespace solvandra::x11 {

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
    auto compositor = std::unique_ptr<X11Compositor>(new X11Compositor(std::move(x), transport));
    if (!compositor->start())
        return nullptr;
    return compositor;
}

X11Compositor::X11Compositor(std::shared_ptr<X11Connection> x, ShmTransport transport)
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
    xcb_flush(c);
}

bool X11Compositor::start()
{
    xcb_connection_t* c = x_->get();
    const auto formats = x_->reply(xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formats)
        return false;
    std::unordered_map<xcb_render_pictformat_t, Format> byId;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem; xcb_render_pictforminfo_next(&it)) {
        const xcb_render_pictforminfo_t& f = *it.data;
        if (f.type != XCB_RENDER_PICT_TYPE_DIRECT)
            continue;
        byId[f.id] = {f.id, f.direct.alpha_mask != 0};
        if (f.depth == 24 && f.direct.red_shift == 16 && f.direct.red_mask == 0xff && f.direct.green_shift == 8
            && f.direct.green_mask == 0xff && f.direct.blue_shift == 0 && f.direct.blue_mask == 0xff
            && f.direct.alpha_mask == 0)
            rgb24_ = f.id;
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem; xcb_render_pictscreen_next(&s)) {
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
    // gives nothing we could show, and says so through canRead().
    const xcb_setup_t* setup = xcb_get_setup(c);
    bool depth24In32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == 24)
            depth24In32 = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    readable_ = depth24In32 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Every top-level window keeps its contents off screen from now on; a compositing manager
    // usually does this already, and ours adds to its redirection harmlessly.
    xcb_composite_redirect_subwindows(c, x_->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    cache_.fill();
    cache_.wallpaper();
    return true;
}

void X11Compositor::processEvents()
{
    handlePending();
}

bool X11Compositor::handlePending()
{
    bool changed = false;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(x_->get())}) {
        if (event->response_type != 0) {
            changed |= cache_.handle(*event);
            continue;
        }
        // An error: the requests that name a window's contents fail when it went away or changed
        // meanwhile; its next read names them anew. Other errors concern windows already gone.
        for (const auto& [sequence, window] : naming_) {
            if (sequence != event->full_sequence)
                continue;
            if (const int index = cache_.indexOf(window); index >= 0)
                cache_.forgetContents(cache_.stack()[size_t(index)]);
            changed = true;
        }
    }
    xcb_flush(x_->get()); // what the events made us ask for
    return changed;
}

QImage X11Compositor::read(const PixelRect& area, xcb_window_t reference, std::uint32_t windowOptions)
{
    if (!readable_ || area.empty())
        return {};
    const bool below = windowOptions & WindowListOption::onScreenBelowWindow;
    const bool above = windowOptions & WindowListOption::onScreenAboveWindow;
    const bool relative = reference != 0 && (below || above);
    QImage image;
    // A window that changes while we compose shows up as events before our reply: then once more.
    for (int attempt = 0; attempt < 3; ++attempt) {
        handlePending();
        if (cache_.needsFill())
            cache_.fill();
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
        naming_.clear();
        composeAndRead(visible, referenceIndex, windowOptions, image, area);
        if (!handlePending())
            break;
    }
    naming_.clear();
    return image;
}

bool X11Compositor::composeAndRead(const PixelRect& visible, int referenceIndex, std::uint32_t options, QImage& into,
                                   const PixelRect& area)
{
    xcb_connection_t* c = x_->get();
    ensureTarget(visible.width, visible.height);
    const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(visible.width), static_cast<uint16_t>(visible.height)};
    xcb_render_fill_rectangles(c, XCB_RENDER_PICT_OP_SRC, targetPicture_, xcb_render_color_t{0, 0, 0, 0xffff}, 1, &all);
    drawWallpaper(visible);

    auto& stack = cache_.stack();
    for (int i = 0; i < int(stack.size()); ++i) {
        if (referenceIndex >= 0) {
            if (i == referenceIndex) {
                if (!(options & WindowListOption::includingWindow))
                    continue;
            } else if (((options & WindowListOption::onScreenBelowWindow) && i > referenceIndex)
                       || ((options & WindowListOption::onScreenAboveWindow) && i < referenceIndex)) {
                continue;
            }
        }
        TopLevel& window = stack[size_t(i)];
        if (!window.mapped || (window.geometryKnown && !window.frame.intersects(visible)))
            continue;
        if (!cache_.complete(window) || !window.inputOutput)
            continue;
        const PixelRect part = window.frame.intersected(visible);
        const auto format = visualFormats_.find(window.visual);
        if (part.empty() || format == visualFormats_.end())
            continue;
        if (window.picture == XCB_NONE)
            nameContents(window, format->second);
        xcb_render_composite(c, format->second.hasAlpha ? XCB_RENDER_PICT_OP_OVER : XCB_RENDER_PICT_OP_SRC, window.picture,
                             XCB_NONE, targetPicture_, static_cast<int16_t>(part.x - window.frame.x),
                             static_cast<int16_t>(part.y - window.frame.y), 0, 0, static_cast<int16_t>(part.x - visible.x),
                             static_cast<int16_t>(part.y - visible.y), static_cast<uint16_t>(part.width),
                             static_cast<uint16_t>(part.height));
    }

    const std::size_t bytes = std::size_t(visible.width) * std::size_t(visible.height) * 4;
    const unsigned char* data = nullptr;
    Reply<xcb_shm_get_image_reply_t> shared;
    Reply<xcb_get_image_reply_t> copied;
    if (SharedSegment* segment = shm_.segment(bytes)) {
        shared = x_->reply(xcb_shm_get_image_reply(
            c, xcb_shm_get_image(c, target_, 0, 0, static_cast<uint16_t>(visible.width), static_cast<uint16_t>(visible.height),
                                 ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->seg(), 0),
            nullptr));
        if (shared && shared->depth == 24)
            data = segment->data();
        else
            shm_.discard();
    }
    if (!data) {
        copied = x_->reply(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target_, 0, 0, static_cast<uint16_t>(visible.width),
                             static_cast<uint16_t>(visible.height), ~0u),
            nullptr));
        if (!copied || copied->depth != 24 || std::size_t(xcb_get_image_data_length(copied.get())) < bytes) {
            into = QImage();
            return false;
        }
        data = xcb_get_image_data(copied.get());
    }

    // Depth 24 in 32 bits per pixel, least significant byte first: Qt's RGB32 once the unused
    // top byte says opaque. Off the root stays black.
    into = QImage(area.width, area.height, QImage::Format_RGB32);
    if (into.isNull())
        return false;
    if (visible != area)
        into.fill(Qt::black);
    for (int y = 0; y < visible.height; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * std::size_t(visible.width) * 4);
        auto* to = reinterpret_cast<uint32_t*>(into.scanLine(visible.y - area.y + y)) + (visible.x - area.x);
        for (int x = 0; x < visible.width; ++x)
            to[x] = from[x] | 0xff000000u;
    }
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
    targetWidth_ = std::max(width, targetWidth_);
    targetHeight_ = std::max(height, targetHeight_);
    target_ = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, target_, x_->root(), static_cast<uint16_t>(targetWidth_), static_cast<uint16_t>(targetHeight_));
    targetPicture_ = xcb_generate_id(c);
    xcb_render_create_picture(c, targetPicture_, target_, rgb24_, 0, nullptr);
}

void X11Compositor::drawWallpaper(const PixelRect& visible)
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
            xcb_render_create_picture(c, wallpaperPicture_, wallpaper_, format->second.id, XCB_RENDER_CP_REPEAT, &repeat);
        }
    }
    if (wallpaperPicture_ == XCB_NONE)
        return;
    xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, wallpaperPicture_, XCB_NONE, targetPicture_,
                         static_cast<int16_t>(visible.x), static_cast<int16_t>(visible.y), 0, 0, 0, 0,
                         static_cast<uint16_t>(visible.width), static_cast<uint16_t>(visible.height));
}

void X11Compositor::nameContents(TopLevel& window, const Format& format)
{
    xcb_connection_t* c = x_->get();
    window.pixmap = xcb_generate_id(c);
    naming_.emplace_back(xcb_composite_name_window_pixmap(c, window.id, window.pixmap).sequence, window.id);
    window.picture = xcb_generate_id(c);
    naming_.emplace_back(xcb_render_create_picture(c, window.picture, window.pixmap, format.id, 0, nullptr).sequence, window.id);
}

} // namespace solvandra::x11
