#include "platform/x11/X11Pointer.h"

#include "platform/LocalPointerMonitors.h"
#include "platform/ScreenCoordinates.h"
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>

#include <xcb/xinput.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

namespace solvandra {

namespace {

using x11::Reply;
using x11::X11Connection;

// Root pixels to Qt's global coordinates: each screen keeps its top-left corner and scales the rest.
QPointF logicalFromRoot(QPointF root)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRectF logical = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        const QRectF native(logical.topLeft(), logical.size() * ratio);
        if (native.contains(root))
            return logical.topLeft() + (root - logical.topLeft()) / ratio;
    }
    return root;
}

class X11PointerSource final : public PointerSource {
public:
    static std::unique_ptr<X11PointerSource> create()
    {
        auto x = X11Connection::open();
        if (!x || !x->hasExtension(&xcb_input_id))
            return nullptr;
        Reply<xcb_input_xi_query_version_reply_t> version(
            xcb_input_xi_query_version_reply(x->get(), xcb_input_xi_query_version(x->get(), 2, 2), nullptr));
        // Raw events reach the root without a grab from XInput 2.1 on.
        if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1))
            return nullptr;
        const int opcode = xcb_get_extension_data(x->get(), &xcb_input_id)->major_opcode;
        return std::unique_ptr<X11PointerSource>(new X11PointerSource(std::move(x), opcode));
    }

    Point mouseLocation() override
    {
        const auto pointer = queryPointer();
        if (!pointer)
            return {};
        return ScreenCoordinates::current().fromQt(logicalFromRoot(QPointF(pointer->root_x, pointer->root_y)));
    }

    Token addGlobalMonitor(Handler handler) override
    {
        const Token token = local_.reserveToken();
        global_.emplace(token, std::move(handler));
        if (global_.size() == 1)
            selectRawMotion(true);
        return token;
    }

    Token addLocalMonitor(Handler handler) override { return local_.add(std::move(handler)); }

    void removeMonitor(Token token) override
    {
        if (global_.erase(token) && global_.empty())
            selectRawMotion(false);
        local_.remove(token);
    }

private:
    X11PointerSource(std::shared_ptr<X11Connection> x, int opcode) : x_(std::move(x)), opcode_(opcode)
    {
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_->get()), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    }

    Reply<xcb_query_pointer_reply_t> queryPointer(xcb_window_t window = XCB_WINDOW_NONE)
    {
        return Reply<xcb_query_pointer_reply_t>(xcb_query_pointer_reply(
            x_->get(), xcb_query_pointer(x_->get(), window ? window : x_->root()), nullptr));
    }

    void selectRawMotion(bool on)
    {
        struct {
            xcb_input_event_mask_t header;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
        xcb_input_xi_select_events(x_->get(), x_->root(), 1, &mask.header);
        // Wait until the server has taken the selection: a move made right after subscribing, by
        // another client, is then reported. Events read along with the reply are handled on the
        // next pass, as the socket will not announce them again.
        std::free(xcb_get_input_focus_reply(x_->get(), xcb_get_input_focus(x_->get()), nullptr));
        QMetaObject::invokeMethod(notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    }

    void readEvents()
    {
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(x_->get())}) {
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                continue;
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
            if (generic->extension == opcode_ && generic->event_type == XCB_INPUT_RAW_MOTION)
                motion();
        }
    }

    // Motion anywhere; the local monitors already see what happens in our own windows.
    void motion()
    {
        if (global_.empty())
            return;
        const auto pointer = queryPointer();
        if (!pointer)
            return;
        const uint16_t buttons = pointer->mask;
        const bool left = buttons & XCB_KEY_BUT_MASK_BUTTON_1;
        if (!left && (buttons & (XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3)))
            return; // a right or middle drag
        if (QGuiApplication::mouseButtons() != Qt::NoButton || isOurs(pointer->child))
            return;
        std::vector<Token> tokens;
        for (const auto& entry : global_)
            tokens.push_back(entry.first);
        for (Token token : tokens) {
            auto it = global_.find(token);
            if (it == global_.end())
                continue;
            auto handler = it->second;
            handler();
        }
    }

    // Whether the root's child under the pointer is one of our windows that takes mouse
    // events, or a window manager's frame around one.
    bool isOurs(xcb_window_t child)
    {
        if (child == XCB_WINDOW_NONE)
            return false;
        std::unordered_set<xcb_window_t> ours;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && !window->flags().testFlag(Qt::WindowTransparentForInput) && window->handle())
                ours.insert(static_cast<xcb_window_t>(window->winId()));
        }
        if (ours.empty())
            return false;
        if (ours.count(child))
            return true;
        const auto inner = queryPointer(child);
        return inner && ours.count(inner->child);
    }

    std::shared_ptr<X11Connection> x_;
    int opcode_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<Token, Handler> global_;
    LocalPointerMonitors local_;
};

} // namespace

std::unique_ptr<PointerSource> makeX11PointerSource() { return X11PointerSource::create(); }

} // namespace solvandra
