/*
 * Keeps a full-screen, click-through ruler window tied to one screen and to its RulerStore. The
 * window remembers its screen by name. When the screen setup changes, it takes that screen's new
 * frame or a fallback one, then has the store bring the ruler back inside. Pointer positions come
 * from a global mouse subscription, or from a re-read after the ruler's location, length or angle
 * changes; they are made relative to the window and passed to the store's mouseMoved(). Keys go to
 * the tool key handler, and the bar item is a ruler control view built around the shared store.
 */
#include "tools/ruler/RulerWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/Theme.h"
#include "platform/PointerSource.h"
#include "platform/ScreenChanges.h"
#include "platform/Screens.h"
#include "services/MouseLocationPublisher.h"
#include "services/ScreenService.h"
#include "tools/ruler/RulerTouchBarView.h"
#include "tools/ruler/RulerView.h"
#include "touchbar/TouchBarItem.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

namespace solvandra {

namespace {

// The name of the first screen with this frame; empty when no screen has it.
QString screenNameWithFrame(const Rect& frame)
{
    // Frames are compared exactly, so a screen that was moved or resized no longer matches and the
    // name comes back empty.
    for (const auto& screen : Screens::list()) {
        if (screen.frame == frame)
            return screen.name;
    }
    return {};
}

} // namespace

Rect RulerWindow::initialFrame()
{
    // The screen under the pointer comes first, then the first listed screen, and an empty Rect
    // when no screens are listed at all.
    if (const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation()))
        return screen->frame;
    const auto screens = Screens::list();
    return screens.empty() ? Rect{} : screens.front().frame;
}

RulerWindow::RulerWindow(std::shared_ptr<RulerStore> store) : FloatingWindow(initialFrame()), store_(std::move(store))
{
    setWindowTitle("Ruler");
    screenName_ = screenNameWithFrame(frame());
    // Motion is followed only while the angle is a whole multiple of 90, such as 0, 90 or -180; at
    // 45 it is not.
    setAcceptsMouseMovedEvents(std::fmod(store_->angle.get(), 90.0) == 0);
    setStyleMask((styleMask() | WindowStyleMask::fullSizeContentView) & ~WindowStyleMask::resizable);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new RulerView(ViewEnvironment{&Theme::shared()}, store_, this);
    layout->addWidget(view_);
    // Clicks outside the ruler and its badge go to the windows below.
    setClickRegion([view = view_] { return view->clickRegion(); });
    // Focus lets key presses reach keyPressEvent and so the tool keys.
    setFocus();

    // A ruler that moves, turns or resizes under a still pointer reads the pointer again, on the
    // next pass, when the store holds the new geometry.
    const auto reread = [this](const auto&) {
        // The queued call runs on a later pass of the event loop, after the change has landed in
        // the store; with this as its context, it is dropped if the window is gone by then. The
        // flag is read when the call runs, so a ruler turned off an axis in between does not feed
        // the store.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (acceptsMouseMovedEvents_)
                    mouseMoved(PointerSource::shared().mouseLocation());
            },
            Qt::QueuedConnection);
    };
    subscriptions_.push_back(store_->location.publisher().sink(reread));
    subscriptions_.push_back(store_->length.publisher().sink(reread));
    subscriptions_.push_back(store_->angle.publisher().sink(reread));
    subscriptions_.push_back(
        ScreenChanges::shared().screenParametersChanged().sink([this](const Void&) { followScreens(); }));
}

std::shared_ptr<RulerWindow> RulerWindow::makeLinked(const std::shared_ptr<RulerStore>& store)
{
    auto window = FloatingWindow::make<RulerWindow>(store);
    // The store gets the window before it is asked to bring the ruler into it.
    store->window = window;
    store->bringIntoWindow();
    return window;
}

RulerWindow::~RulerWindow()
{
    // Subscriptions end first, so no publisher calls into the window while its members are torn
    // down.
    mouseSubscription_.cancel();
    subscriptions_.clear();
}

void RulerWindow::setFrame(const Rect& newFrame, bool)
{
    // The name is refreshed even for an unchanged frame. The display flag is ignored, and a new
    // frame is always shown at once.
    screenName_ = screenNameWithFrame(newFrame);
    if (newFrame == frame())
        return;
    FloatingWindow::setFrame(newFrame, true);
}

void RulerWindow::followScreens()
{
    const auto screens = Screens::list();
    std::optional<ScreenInfo> target;
    for (const auto& screen : screens) {
        // An empty name matches no screen, so a window whose frame fit no screen goes straight to
        // the fallbacks.
        if (!screenName_.isEmpty() && screen.name == screenName_) {
            target = screen;
            break;
        }
    }
    if (!target)
        target = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    if (!target && !screens.empty())
        target = screens.front();
    if (!target)
        return;
    setFrame(target->frame, true);
    store_->bringIntoWindow();
}

void RulerWindow::setAcceptsMouseMovedEvents(bool accepts)
{
    acceptsMouseMovedEvents_ = accepts;
    if (!accepts) {
        mouseSubscription_.cancel();
        return;
    }
    // An active subscription is kept, so turning motion on twice does not feed the store twice.
    if (mouseSubscription_.isActive())
        return;
    // The pointer anywhere on screen, not only over the ruler: the readout follows it across.
    mouseSubscription_ = MouseLocationPublisher().sink([this](Point location) { mouseMoved(location); });
}

void RulerWindow::mouseMoved(Point screenLocation)
{
    const Rect f = frame();
    // The position is made relative to the window's origin: with a frame starting at (1440, 0), a
    // pointer at (1500, 300) reaches the store as (60, 300).
    store_->mouseMoved(Point{screenLocation.x - f.minX(), screenLocation.y - f.minY()});
}

void RulerWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store_, *event); }

const QString& RulerWindow::touchBarItem()
{
    static const QString identifier = QStringLiteral("ruler.actions");
    return identifier;
}

std::shared_ptr<TouchBar> RulerWindow::makeTouchBar() { return barOf({touchBarItem()}); }

std::shared_ptr<TouchBarItem> RulerWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != touchBarItem())
        return nullptr;
    // The item factory captures its own copy of the store pointer, so bar views keep the store
    // alive rather than the window.
    auto store = store_;
    return std::make_shared<CustomTouchBarItem>(identifier,
                                                [store] { return std::make_unique<RulerTouchBarView>(store); });
}

} // namespace solvandra
