// Images of the windows below a window, composed the way the screen shows them: the Composite
// extension keeps every top-level window's contents in a pixmap of its own, and Render stacks
// the root background and those pixmaps, bottom to top, into one pixmap that is read back once.
#include "platform/x11/X11Capture.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ShmSegment.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/composite.h>
#include <xcb/render.h>
#include <xcb/shm.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace solvandra {

namespace {

using x11::Reply;
using x11::ShmSegment;
using x11::X11Connection;

struct PictureFormat {
    xcb_render_pictformat_t id = 0;
    bool hasAlpha = false;
};

// A pixmap and the picture that draws it, freed together.
class PicturePixmap {
public:
    PicturePixmap(xcb_connection_t* c, xcb_pixmap_t pixmap, xcb_render_picture_t picture, bool ownsPixmap)
        : c_(c), pixmap_(pixmap), picture_(picture), ownsPixmap_(ownsPixmap)
    {
    }
    ~PicturePixmap()
    {
        xcb_render_free_picture(c_, picture_);
        if (ownsPixmap_)
            xcb_free_pixmap(c_, pixmap_);
    }
    PicturePixmap(const PicturePixmap&) = delete;
    PicturePixmap& operator=(const PicturePixmap&) = delete;
    xcb_pixmap_t pixmap() const { return pixmap_; }
    xcb_render_picture_t picture() const { return picture_; }

private:
    xcb_connection_t* c_;
    xcb_pixmap_t pixmap_;
    xcb_render_picture_t picture_;
    bool ownsPixmap_;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect intersected(const PixelRect& o) const
    {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

class X11WindowCapture final : public WindowCapture {
public:
    static std::unique_ptr<X11WindowCapture> create()
    {
        auto x = X11Connection::open();
        if (!x || !x->hasExtension(&xcb_composite_id) || !x->hasExtension(&xcb_render_id))
            return nullptr;
        Reply<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(
            x->get(), xcb_composite_query_version(x->get(), 0, 4), nullptr));
        // Naming window pixmaps came with Composite 0.2.
        if (!version || (version->major_version == 0 && version->minor_version < 2))
            return nullptr;
        Reply<xcb_render_query_version_reply_t> render(
            xcb_render_query_version_reply(x->get(), xcb_render_query_version(x->get(), 0, 11), nullptr));
        if (!render)
            return nullptr;
        auto capture = std::unique_ptr<X11WindowCapture>(new X11WindowCapture(std::move(x)));
        if (!capture->readFormats())
            return nullptr;
        capture->start();
        return capture;
    }

    bool isAvailable() override { return true; }

    QImage capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                   std::uint32_t imageOptions) override
    {
        if (!(scale > 0) || !std::isfinite(scale))
            scale = 1;
        const PixelRect area = rootPixels(rect, scale);
        if (area.empty() || area.width > 32767 || area.height > 32767)
            return {};
        const PixelRect rootArea{0, 0, x_->screen().width_in_pixels, x_->screen().height_in_pixels};
        if (area.intersected(rootArea).empty())
            return {};

        std::vector<xcb_window_t> windows;
        if (!windowsToCompose(windowId, windowOptions, windows))
            return {};
        QImage image = compose(area, windows);
        x_->discardErrors();
        if (image.isNull())
            return image;
        if ((imageOptions & WindowImageOption::nominalResolution) && scale != 1) {
            const QSize nominal(static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
            return image.scaled(nominal, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        image.setDevicePixelRatio(scale);
        return image;
    }

private:
    explicit X11WindowCapture(std::shared_ptr<X11Connection> x) : x_(std::move(x)) {}

    xcb_connection_t* c() const { return x_->get(); }

    void start()
    {
        // Every top-level window keeps its contents off screen from now on; a compositing
        // manager usually does this already, and ours adds to its redirection harmlessly.
        xcb_composite_redirect_subwindows(c(), x_->root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        // The wallpaper, as desktop setters publish it on the root window.
        const char* name = "_XROOTPMAP_ID";
        Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            c(), xcb_intern_atom(c(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        wallpaperAtom_ = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        // We read depth-24 images as 32-bit little-endian pixels.
        const xcb_setup_t* setup = xcb_get_setup(c());
        bool depth24In32 = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth == 24)
                depth24In32 = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
        }
        readable_ = depth24In32 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        useShm_ = x_->hasExtension(&xcb_shm_id);
    }

    bool readFormats()
    {
        Reply<xcb_render_query_pict_formats_reply_t> reply(
            xcb_render_query_pict_formats_reply(c(), xcb_render_query_pict_formats(c()), nullptr));
        if (!reply)
            return false;
        std::unordered_map<xcb_render_pictformat_t, PictureFormat> byId;
        for (auto it = xcb_render_query_pict_formats_formats_iterator(reply.get()); it.rem; xcb_render_pictforminfo_next(&it)) {
            const xcb_render_pictforminfo_t& f = *it.data;
            if (f.type != XCB_RENDER_PICT_TYPE_DIRECT)
                continue;
            byId[f.id] = {f.id, f.direct.alpha_mask != 0};
            if (f.depth == 24 && f.direct.red_shift == 16 && f.direct.red_mask == 0xff && f.direct.green_shift == 8
                && f.direct.green_mask == 0xff && f.direct.blue_shift == 0 && f.direct.blue_mask == 0xff
                && f.direct.alpha_mask == 0)
                rgb24_ = f.id;
        }
        for (auto s = xcb_render_query_pict_formats_screens_iterator(reply.get()); s.rem; xcb_render_pictscreen_next(&s)) {
            for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d)) {
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v)) {
                    auto found = byId.find(v.data->format);
                    if (found != byId.end())
                        visualFormats_[v.data->visual] = found->second;
                }
            }
        }
        return rgb24_ != 0;
    }

    // Capture coordinates are counted from the primary screen's top-left; the root's pixels
    // from the top-left of the whole X screen.
    static PixelRect rootPixels(const Rect& rect, double scale)
    {
        QPointF origin;
        QPointF screenOrigin;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            if (QScreen* primary = QGuiApplication::primaryScreen())
                origin = primary->geometry().topLeft();
        }
        const QPointF topLeft = origin + QPointF(rect.minX(), rect.minY());
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            if (QScreen* screen = QGuiApplication::screenAt(topLeft.toPoint()))
                screenOrigin = screen->geometry().topLeft();
        }
        const QPointF native = screenOrigin + (topLeft - screenOrigin) * scale;
        // A fractional origin starts in the pixel that contains it.
        return {static_cast<int>(std::floor(native.x() + 1e-9)), static_cast<int>(std::floor(native.y() + 1e-9)),
                static_cast<int>(std::lround(rect.width() * scale)), static_cast<int>(std::lround(rect.height() * scale))};
    }

    // The root's child that holds the window (a window manager's frame, or the window itself).
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        for (int depth = 0; depth < 64; ++depth) {
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c(), xcb_query_tree(c(), window), nullptr));
            if (!tree)
                return XCB_WINDOW_NONE;
            if (tree->parent == x_->root())
                return window;
            if (tree->parent == XCB_WINDOW_NONE)
                return XCB_WINDOW_NONE; // the root itself
            window = tree->parent;
        }
        return XCB_WINDOW_NONE;
    }

    // The root's children that take part, bottom to top; false when the reference window is gone.
    bool windowsToCompose(std::uint32_t windowId, std::uint32_t options, std::vector<xcb_window_t>& result)
    {
        const bool below = options & WindowListOption::onScreenBelowWindow;
        const bool above = options & WindowListOption::onScreenAboveWindow;
        const bool relative = windowId != 0 && (below || above);
        xcb_window_t reference = XCB_WINDOW_NONE;
        if (relative) {
            reference = topLevelOf(windowId);
            if (reference == XCB_WINDOW_NONE)
                return false;
        }
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c(), xcb_query_tree(c(), x_->root()), nullptr));
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        int referenceIndex = -1;
        for (int i = 0; relative && i < count; ++i) {
            if (children[i] == reference)
                referenceIndex = i;
        }
        if (relative && referenceIndex < 0)
            return false;
        for (int i = 0; i < count; ++i) {
            if (relative) {
                if (i == referenceIndex) {
                    if (!(options & WindowListOption::includingWindow))
                        continue;
                } else if ((below && i > referenceIndex) || (above && i < referenceIndex)) {
                    continue;
                }
            }
            result.push_back(children[i]);
        }
        return true;
    }

    QImage compose(const PixelRect& area, const std::vector<xcb_window_t>& windows)
    {
        // Ask for every window's state and place at once: one round trip for all of them.
        std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
        std::vector<xcb_get_geometry_cookie_t> geometryCookies;
        attributeCookies.reserve(windows.size());
        geometryCookies.reserve(windows.size());
        for (xcb_window_t w : windows) {
            attributeCookies.push_back(xcb_get_window_attributes(c(), w));
            geometryCookies.push_back(xcb_get_geometry(c(), w));
        }
        const xcb_get_property_cookie_t backgroundCookie = wallpaperAtom_ != XCB_ATOM_NONE
            ? xcb_get_property(c(), 0, x_->root(), wallpaperAtom_, XCB_ATOM_PIXMAP, 0, 1)
            : xcb_get_property_cookie_t{0};

        const xcb_pixmap_t target = xcb_generate_id(c());
        xcb_create_pixmap(c(), 24, target, x_->root(), static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height));
        const xcb_render_picture_t targetPicture = xcb_generate_id(c());
        xcb_render_create_picture(c(), targetPicture, target, rgb24_, 0, nullptr);
        PicturePixmap destination(c(), target, targetPicture, true);

        const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height)};
        xcb_render_fill_rectangles(c(), XCB_RENDER_PICT_OP_SRC, targetPicture, xcb_render_color_t{0, 0, 0, 0xffff}, 1, &all);
        if (backgroundCookie.sequence)
            drawBackground(backgroundCookie, area, targetPicture);

        for (size_t i = 0; i < windows.size(); ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c(), attributeCookies[i], nullptr));
            Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c(), geometryCookies[i], nullptr));
            if (!attributes || !geometry) // gone meanwhile
                continue;
            if (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
                continue;
            const int border = geometry->border_width;
            const PixelRect outer{geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
            const PixelRect visible = outer.intersected(area);
            if (visible.empty())
                continue;
            auto format = visualFormats_.find(attributes->visual);
            if (format == visualFormats_.end())
                continue;
            // A fresh name every time: a window's pixmap is replaced when it is mapped or resized.
            const xcb_pixmap_t pixmap = xcb_generate_id(c());
            xcb_composite_name_window_pixmap(c(), windows[i], pixmap);
            const xcb_render_picture_t picture = xcb_generate_id(c());
            xcb_render_create_picture(c(), picture, pixmap, format->second.id, 0, nullptr);
            PicturePixmap source(c(), pixmap, picture, true);
            xcb_render_composite(c(), format->second.hasAlpha ? XCB_RENDER_PICT_OP_OVER : XCB_RENDER_PICT_OP_SRC, picture,
                                 XCB_NONE, targetPicture, static_cast<int16_t>(visible.x - outer.x),
                                 static_cast<int16_t>(visible.y - outer.y), 0, 0, static_cast<int16_t>(visible.x - area.x),
                                 static_cast<int16_t>(visible.y - area.y), static_cast<uint16_t>(visible.width),
                                 static_cast<uint16_t>(visible.height));
        }
        return readBack(target, area);
    }

    void drawBackground(xcb_get_property_cookie_t cookie, const PixelRect& area, xcb_render_picture_t target)
    {
        Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(c(), cookie, nullptr));
        if (!property || property->type != XCB_ATOM_PIXMAP || property->format != 32
            || xcb_get_property_value_length(property.get()) < 4)
            return;
        xcb_pixmap_t wallpaper;
        std::memcpy(&wallpaper, xcb_get_property_value(property.get()), sizeof wallpaper);
        auto format = visualFormats_.find(x_->screen().root_visual);
        if (wallpaper == XCB_NONE || format == visualFormats_.end())
            return;
        const xcb_render_picture_t picture = xcb_generate_id(c());
        const uint32_t repeat = XCB_RENDER_REPEAT_NORMAL;
        xcb_render_create_picture(c(), picture, wallpaper, format->second.id, XCB_RENDER_CP_REPEAT, &repeat);
        PicturePixmap source(c(), wallpaper, picture, false);
        xcb_render_composite(c(), XCB_RENDER_PICT_OP_SRC, picture, XCB_NONE, target, static_cast<int16_t>(area.x),
                             static_cast<int16_t>(area.y), 0, 0, 0, 0, static_cast<uint16_t>(area.width),
                             static_cast<uint16_t>(area.height));
    }

    QImage readBack(xcb_pixmap_t pixmap, const PixelRect& area)
    {
        if (!readable_)
            return {};
        const size_t bytes = static_cast<size_t>(area.width) * static_cast<size_t>(area.height) * 4;
        const unsigned char* data = nullptr;
        Reply<xcb_shm_get_image_reply_t> shmReply;
        Reply<xcb_get_image_reply_t> reply;
        if (useShm_ && (!shm_ || shm_->size() < bytes)) {
            shm_.reset();
            shm_ = ShmSegment::create(x_, std::max(bytes, size_t(1) << 20));
            useShm_ = shm_ != nullptr; // a remote server: fall back to the socket for good
        }
        if (useShm_) {
            shmReply.reset(xcb_shm_get_image_reply(
                c(), xcb_shm_get_image(c(), pixmap, 0, 0, static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height),
                                       ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, shm_->seg(), 0),
                nullptr));
            if (!shmReply || shmReply->depth != 24)
                return {};
            data = shm_->data();
        } else {
            reply.reset(xcb_get_image_reply(
                c(), xcb_get_image(c(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, static_cast<uint16_t>(area.width),
                                   static_cast<uint16_t>(area.height), ~0u),
                nullptr));
            if (!reply || reply->depth != 24 || static_cast<size_t>(xcb_get_image_data_length(reply.get())) < bytes)
                return {};
            data = xcb_get_image_data(reply.get());
        }
        // Depth 24 in 32 bits per pixel, least significant byte first: Qt's RGB32 once the unused
        // top byte says opaque.
        QImage image(area.width, area.height, QImage::Format_RGB32);
        if (image.isNull())
            return image;
        for (int y = 0; y < area.height; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * area.width * 4);
            auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < area.width; ++x)
                to[x] = from[x] | 0xff000000u;
        }
        return image;
    }

    std::shared_ptr<X11Connection> x_;
    xcb_render_pictformat_t rgb24_ = 0;
    std::unordered_map<xcb_visualid_t, PictureFormat> visualFormats_;
    xcb_atom_t wallpaperAtom_ = XCB_ATOM_NONE;
    bool readable_ = false;
    bool useShm_ = false;
    std::unique_ptr<ShmSegment> shm_;
};

} // namespace

std::unique_ptr<WindowCapture> makeX11WindowCapture() { return X11WindowCapture::create(); }

} // namespace solvandra
