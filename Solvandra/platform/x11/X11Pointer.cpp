#include "platform/x11/X11Pointer.h"

#include "platform/LocalPointerMonitors.h"
#include "base/RepeatingTimer.h"
#include "platform/ScreenCoordinates.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RawMotion.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <xcb/xinput.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace solvandra {

namespace {

using x11::Reply;
using x11::X11Connection;

// How often the pointer is looked at where the server cannot report its motion.
constexpr int pollingIntervalMs = 15;
// A pointer warped by a program (a remote desktop, a test driver, an application that centres
// it) brings no raw event: it is looked at this often beside them, on the clock the Lens and the
// Monocle capture by, so the look costs no wake-up of its own while they run.
constexpr int warpCheckIntervalMs = 67;
// Once the pointer has stood still this long, the looks grow further apart, each twice the last,
// up to the longest: each look wakes the process and the X server, and on a still desktop those
// wake-ups would cost more than everything else the open tools do. A warp then shows within
// those seconds (as the device's own motion always shows at once), and the warp once seen, or the
// device's next motion, brings the quick looks back.
constexpr int stillAfterMs = 2000;
constexpr int firstStillIntervalMs = 250;
constexpr int longestStillIntervalMs = 16000;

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
    static std::unique_ptr<X11PointerSource> create(PointerMotion motion)
    {
        auto x = X11Connection::open();
        if (!x)
            return nullptr;
        int opcode = -1;
        if (motion == PointerMotion::rawEvents && x->hasExtension(&xcb_input_id)) {
            Reply<xcb_input_xi_query_version_reply_t> version(
                xcb_input_xi_query_version_reply(x->get(), xcb_input_xi_query_version(x->get(), 2, 2), nullptr));
            // Raw events reach the root without a grab from XInput 2.1 on.
            if (version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1)))
                opcode = xcb_get_extension_data(x->get(), &xcb_input_id)->major_opcode;
        }
        return std::unique_ptr<X11PointerSource>(new X11PointerSource(std::move(x), opcode));
    }

    Point mouseLocation() override
    {
        if (const auto pointer = queryPointer(); pointer && pointer->same_screen)
            last_ = ScreenCoordinates::current().fromQt(logicalFromRoot(QPointF(pointer->root_x, pointer->root_y)));
        // A failed query (the server busy going away) keeps the last place the pointer was seen.
        return last_;
    }

    Token addGlobalMonitor(Handler handler) override
    {
        const Token token = local_.reserveToken();
        global_.emplace(token, std::move(handler));
        if (global_.size() == 1)
            watchMotion(true);
        return token;
    }

    Token addLocalMonitor(Handler handler) override { return local_.add(std::move(handler)); }

    void removeMonitor(Token token) override
    {
        if (global_.erase(token) && global_.empty())
            watchMotion(false);
        local_.remove(token);
    }

private:
    X11PointerSource(std::shared_ptr<X11Connection> x, int opcode) : x_(std::move(x)), opcode_(opcode)
    {
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_->get()), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            readEvents();
            if (xcb_connection_has_error(x_->get()))
                notifier_->setEnabled(false); // the server is gone: its socket stays readable for ever
        });
    }

    // Every reply may bring events that xcb read off the socket while it waited: those no longer
    // wake the socket notifier, so they are taken here and handled on the next pass.
    template <class T> Reply<T> afterReply(T* reply)
    {
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(x_->get()))
            pending_.emplace_back(event);
        if (!pending_.empty() && !reading_ && !readQueued_) {
            readQueued_ = true;
            QMetaObject::invokeMethod(
                notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
        }
        return Reply<T>(reply);
    }

    Reply<xcb_query_pointer_reply_t> queryPointer(xcb_window_t window = XCB_WINDOW_NONE)
    {
        return afterReply(
            xcb_query_pointer_reply(x_->get(), xcb_query_pointer(x_->get(), window ? window : x_->root()), nullptr));
    }

    void watchMotion(bool on)
    {
        if (on) {
            if (opcode_ < 0 && !std::exchange(pollingNoted_, true))
                std::cerr << "Solvandra: this X server has no XInput 2.1; following the pointer by polling."
                          << std::endl;
            lastPolled_.reset();
            if (const auto pointer = queryPointer(); pointer && pointer->same_screen)
                lastPolled_ = std::pair<int, int>{pointer->root_x, pointer->root_y};
            look(opcode_ < 0 ? pollingIntervalMs : warpCheckIntervalMs);
        } else {
            poll_.cancel();
        }
        if (opcode_ < 0)
            return;
        struct {
            xcb_input_event_mask_t header;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
        // Checked: motion from the moment the monitor is added counts, so wait until the server has it.
        const xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(x_->get(), x_->root(), 1, &mask.header);
        afterReply(xcb_request_check(x_->get(), cookie));
    }

    // Raw events that piled up while the main thread was busy are one motion: the pointer is
    // looked at once, where it is now.
    void readEvents()
    {
        readQueued_ = false;
        reading_ = true;
        bool moved = false;
        for (;;) {
            Reply<xcb_generic_event_t> event;
            if (!pending_.empty()) {
                event = std::move(pending_.front());
                pending_.pop_front();
            } else {
                event.reset(xcb_poll_for_event(x_->get()));
            }
            if (!event)
                break;
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                continue;
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
            if (generic->extension == opcode_ && generic->event_type == XCB_INPUT_RAW_MOTION
                && x11::rawMotionMovesPointer(*reinterpret_cast<const xcb_input_raw_motion_event_t*>(event.get())))
                moved = true;
        }
        reading_ = false;
        if (moved) {
            lookQuickly();
            motion(); // events that come with its reply are read on the next pass
        }
    }

    void look(int intervalMs)
    {
        lookInterval_ = intervalMs;
        stillLooks_ = 0;
        poll_ = repeatingTimer(intervalMs / 1000.0, [this] { pollMotion(); });
    }

    // The pointer moved: warps are looked for quickly again.
    void lookQuickly()
    {
        stillLooks_ = 0;
        if (opcode_ >= 0 && poll_.isActive() && lookInterval_ != warpCheckIntervalMs)
            look(warpCheckIntervalMs);
    }

    // The pointer stood still at the last look.
    void lookLessOften()
    {
        if (opcode_ < 0 || lookInterval_ >= longestStillIntervalMs)
            return; // without raw events the looks are all the motion there is
        if (lookInterval_ > warpCheckIntervalMs)
            look(std::min(2 * lookInterval_, longestStillIntervalMs));
        else if (++stillLooks_ * warpCheckIntervalMs >= stillAfterMs)
            look(firstStillIntervalMs);
    }

    // A look at the pointer every few milliseconds, and a motion whenever it has moved since it
    // was last seen: all motion without raw events, warps beside them.
    void pollMotion()
    {
        const auto pointer = queryPointer();
        if (!pointer || !pointer->same_screen)
            return;
        const std::pair<int, int> at{pointer->root_x, pointer->root_y};
        if (lastPolled_ && *lastPolled_ != at) {
            lookQuickly();
            motion(pointer.get()); // which keeps the new place
            return;
        }
        lastPolled_ = at;
        lookLessOften();
    }

    // Motion anywhere; the local monitors already see what happens in our own windows.
    void motion(const xcb_query_pointer_reply_t* known = nullptr)
    {
        if (global_.empty())
            return;
        Reply<xcb_query_pointer_reply_t> asked;
        if (!known) {
            asked = queryPointer();
            known = asked.get();
        }
        if (!known)
            return;
        // A place already reported (by a look and then by its raw event) is not news.
        const std::pair<int, int> at{known->root_x, known->root_y};
        if (known->same_screen && std::exchange(lastPolled_, at) == at)
            return;
        const uint16_t buttons = known->mask;
        const bool left = buttons & XCB_KEY_BUT_MASK_BUTTON_1;
        if (!left && (buttons & (XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3)))
            return; // a right or middle drag
        if (QGuiApplication::mouseButtons() != Qt::NoButton || isOurs(known->child))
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

    // Whether the pointer is over one of our windows that take mouse events: the window under
    // it all the way down from the root's child, however many frames a window manager wraps
    // around our windows.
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
        for (int depth = 0; depth < 32 && child != XCB_WINDOW_NONE; ++depth) {
            if (ours.count(child))
                return true;
            const auto inner = queryPointer(child);
            if (!inner)
                return false;
            child = inner->child;
        }
        return false;
    }

    std::shared_ptr<X11Connection> x_;
    int opcode_; // XInput's, or -1 where motion is polled
    std::unique_ptr<QSocketNotifier> notifier_;
    std::deque<Reply<xcb_generic_event_t>> pending_;
    bool reading_ = false;
    bool readQueued_ = false;
    Cancellable poll_;
    int lookInterval_ = 0; // ms
    int stillLooks_ = 0; // looks in a row that found the pointer where it was
    std::optional<std::pair<int, int>> lastPolled_;
    bool pollingNoted_ = false;
    Point last_;
    std::map<Token, Handler> global_;
    LocalPointerMonitors local_;
};

} // namespace

std::unique_ptr<PointerSource> makeX11PointerSource(PointerMotion motion) { return X11PointerSource::create(motion); }

} // namespace solvandra
