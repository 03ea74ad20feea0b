#include "common/FloatingWindow.h"

#include "common/HostingView.h"

#include "platform/AppActivation.h"
#include "platform/DialogAbove.h"
#include "base/Diagnostics.h"
#include "platform/InputShape.h"
#include "platform/PlatformLoader.h"
#include "platform/ScreenCoordinates.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// Every live floating window, bottom to top in the order they were last raised.
std::vector<FloatingWindow*>& stackingOrder()
{
    static std::vector<FloatingWindow*> windows;
    return windows;
}

bool& restacking()
{
    static bool busy = false;
    return busy;
}

void moveToTop(FloatingWindow* window)
{
    auto& order = stackingOrder();
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
    order.push_back(window);
}

// The offscreen platform of the unit tests has no stacking order to change.
bool canRaise() { return windowsCanBeRaised(); }

// Which of these windows to raise, in order, so that the server stacks them in this order above
// all our other shown windows (or, amongThemselves, just in this order): the fewest, often none.
// A window raised needlessly is not harmless: some window managers (xfwm4) give the focus to a
// window of the focused application that raises itself.
std::vector<FloatingWindow*> windowsToRaise(const std::vector<FloatingWindow*>& wanted, bool amongThemselves)
{
    std::vector<QWidget*> ours;
    if (amongThemselves) {
        ours.assign(wanted.begin(), wanted.end());
    } else {
        for (auto* window : stackingOrder()) {
            if (window->isVisible())
                ours.push_back(window);
        }
    }
    const auto order = windowsystem::stackingOrder(ours);
    if (!order)
        return wanted;
    // A window not mapped yet goes on top when it is mapped: only the mapped ones are put in order.
    std::vector<FloatingWindow*> mapped;
    for (auto* window : wanted) {
        if (std::find(order->begin(), order->end(), window) != order->end())
            mapped.push_back(window);
    }
    // Raising the windows from the k-th on puts them on top of the others as they stand: enough
    // when the first k already stand on top of those others, in order.
    for (std::size_t k = mapped.size(); k > 0; --k) {
        std::vector<QWidget*> rest;
        for (QWidget* window : *order) {
            if (std::find(mapped.begin() + std::ptrdiff_t(k), mapped.end(), window) == mapped.end())
                rest.push_back(window);
        }
        if (rest.size() >= k
            && std::equal(mapped.begin(), mapped.begin() + std::ptrdiff_t(k), rest.end() - std::ptrdiff_t(k)))
            return {mapped.begin() + std::ptrdiff_t(k), mapped.end()};
    }
    return mapped;
}

// A managed child window is transient for its parent, and a window manager mostly keeps it above that
// by itself: raising it needlessly moves the focus to it under xfwm4, so it is raised only when it
// is out of order (restack).
bool keptAboveByWindowManager(const FloatingWindow* window, bool managerRuns)
{
    return managerRuns && window->parentWindow() && !window->isOverlay();
}

void appendWithChildren(FloatingWindow* window, std::vector<FloatingWindow*>& sequence)
{
    if (std::find(sequence.begin(), sequence.end(), window) != sequence.end())
        return;
    sequence.push_back(window);
    for (auto* child : window->childWindows())
        appendWithChildren(child, sequence);
}

// After the key window went: gives the focus to the topmost visible window of ours that can take
// it, in the order the server stacks them (the order they were last raised where it can't tell).
void focusTopmostWindow()
{
    // A window of ours took the focus meanwhile (one just made key): it keeps it.
    if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
        return;
    std::vector<FloatingWindow*> candidates;
    for (auto* window : stackingOrder()) {
        if (window->isVisible() && window->canBecomeKeyWindow()
            && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            candidates.push_back(window);
    }
    if (candidates.empty())
        return;
    QWidget* topmost = candidates.back();
    if (const auto order = windowsystem::stackingOrder({candidates.begin(), candidates.end()});
        order && !order->empty())
        topmost = order->back();
    AppActivation::activateWindow(topmost->windowHandle());
}

} // namespace

FloatingWindow::FloatingWindow(const Rect& frame) : FloatingWindow(frame, WindowStyleMask::borderless) {}

FloatingWindow::FloatingWindow(const Rect& contentRect, std::uint64_t styleMask)
    : QWidget(nullptr), styleMask_(styleMask)
{
    stackingOrder().push_back(this);
    AppActivation::trackFocus();
    static const bool watching = (windowsystem::watchWindowManager(windowManagerChanged), true);
    (void)watching;
    setGeometry(ScreenCoordinates::current().toQt(contentRect).toRect());
    FloatingWindow::setup();
}

FloatingWindow::~FloatingWindow()
{
    if (parent_)
        parent_->removeChildWindow(this);
    for (const auto& child : children_) {
        if (child)
            child->parent_ = nullptr;
    }
    auto& order = stackingOrder();
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
}

void FloatingWindow::operator delete(FloatingWindow* window, std::destroying_delete_t)
{
    printDeinit(typeid(*window));
    void* whole = dynamic_cast<void*>(window);
    window->~FloatingWindow();
    ::operator delete(whole);
}

void FloatingWindow::setup()
{
    // The owner keeps and releases the window; closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    styleMask_ = WindowStyleMask::borderless | WindowStyleMask::resizable;
    // Clear: only what the content paints shows.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    hasShadow_ = false;
    collectionBehavior_ = WindowCollectionBehavior::fullScreenAuxiliary | WindowCollectionBehavior::participatesInCycle
        | WindowCollectionBehavior::canJoinAllSpaces | WindowCollectionBehavior::managed;
    level_ = level;
    setFocusPolicy(Qt::StrongFocus);
    updateWindowFlags();
    if (isVisible())
        applyDesktopHints();
}

// A window manager that goes (killed, crashed) hands the windows it framed back to the server above
// ours, and one that comes frames the managed windows above our overlays: ours are put back above
// them (every window without a manager, as on a bare server; only the overlays, which no manager
// stacks, under one), and the focus is given anew to the window that had it.
void FloatingWindow::windowManagerChanged(bool managerRuns)
{
    if (!canRaise())
        return;
    QPointer<QWindow> key = QGuiApplication::focusWindow();
    restacking() = true;
    const std::vector<FloatingWindow*> order = stackingOrder();
    for (auto* window : order) {
        if (window->isVisible() && (!managerRuns || window->isOverlay()))
            window->raise();
    }
    restacking() = false;
    // The higher levels, the open dialogs and menus back above the rest.
    if (!order.empty())
        order.back()->restack(false);
    if (key && key->isVisible())
        AppActivation::activateWindow(key);
}

void FloatingWindow::updateWindowFlags()
{
    // i3 puts a window shown without the focus below its other floating windows and stretches it
    // to its smallest floating size (75 by 50 pixels): there a window that never takes the keys (a
    // tooltip, the strip) stays out of its hands, as an overlay.
    if (!overlay_ && !canBecomeKeyWindow() && windowsystem::windowManagerStacksOnlyByFocus())
        overlay_ = true;
    // A window the window manager stacks and focuses is a plain window rather than a Qt tool
    // window, which would name an unseen group leader as its owner: window managers then stack
    // all such windows as one group and refuse to raise one above another (the desktop hints make
    // it a utility window all the same). A child window is a tool window transient for its
    // parent, so that window managers keep it above that. Overlays and windows that never take
    // the focus (tooltips, notices) stay tool windows, which Qt never activates when shown.
    const bool managedTopLevel = !overlay_ && !parent_ && !isPanel_ && canBecomeKeyWindow();
    Qt::WindowFlags flags =
        (managedTopLevel ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (overlay_)
        flags |= Qt::BypassWindowManagerHint;
    if (!canBecomeKeyWindow())
        flags |= Qt::WindowDoesNotAcceptFocus;
    if (windowFlags() == flags)
        return;
    // Changing the flags of a shown window hides it; show it again where it was.
    const bool wasVisible = isVisible();
    const bool hadFocus = wasVisible && isActiveWindow();
    const bool leavesTheWindowManager = testAttribute(Qt::WA_WState_Created) && (flags & Qt::BypassWindowManagerHint)
        && !(windowFlags() & Qt::BypassWindowManagerHint);
    setWindowFlags(flags);
    // The native window stays: a window manager that lets it go late (KWin) unmaps it after it
    // has been shown as an overlay, and it would stay off the screen.
    if (leavesTheWindowManager)
        windowsystem::keepOverridingWindowsMapped();
    setAttribute(Qt::WA_ShowWithoutActivating, !canBecomeKeyWindow());
    if (wasVisible)
        orderFront();
    if (hadFocus)
        takeFocus();
}

void FloatingWindow::setOverlay(bool overlay)
{
    if (overlay_ == overlay)
        return;
    overlay_ = overlay;
    updateWindowFlags();
    if (overlay_ && windowHandle())
        AppActivation::activateOnPress(windowHandle());
}

void FloatingWindow::setIgnoresMouseEvents(bool ignores)
{
    if (ignores)
        setOverlay(true);
    // Through the input shape rather than Qt's transparent-for-input flag, which would also
    // keep the keys away and re-create the shown window.
    ignoresMouseEvents_ = ignores;
    applyClickRegion();
}

void FloatingWindow::setClickRegion(std::function<ClickRegion()> content)
{
    clickRegionSource_ = std::move(content);
    if (clickRegionSource_)
        setOverlay(true);
    applyClickRegion();
}

ClickRegion FloatingWindow::clickRegion() const
{
    if (ignoresMouseEvents_)
        return ClickRegion::none();
    return clickRegionSource_ ? clickRegionSource_() : ClickRegion::all();
}

void FloatingWindow::applyClickRegion()
{
    // Before the native window exists there is nothing to shape; its creation applies it.
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    AppliedClickRegion wanted{winId(), devicePixelRatioF(), clickRegion()};
    if (appliedClickRegion_ && appliedClickRegion_->window == wanted.window
        && appliedClickRegion_->scale == wanted.scale && appliedClickRegion_->region == wanted.region)
        return;
    // A new native window starts with the default shape.
    const bool fresh = !appliedClickRegion_ || appliedClickRegion_->window != wanted.window;
    if (fresh && wanted.region.takesAll()) {
        appliedClickRegion_ = std::move(wanted);
        return;
    }
    if (InputShape::shared().apply(wanted.window, wanted.region, wanted.scale))
        appliedClickRegion_ = std::move(wanted);
}

void FloatingWindow::setWindowLevel(int newLevel)
{
    level_ = newLevel;
    if (isVisible())
        restack();
}

void FloatingWindow::setCollectionBehavior(std::uint64_t behavior)
{
    collectionBehavior_ = behavior;
    if (isVisible())
        applyDesktopHints();
}

void FloatingWindow::applyDesktopHints()
{
    windowsystem::WindowHints hints;
    hints.above = level_ >= level;
    hints.skipTaskbar = true;
    hints.skipPager = true;
    // A panel is transient for its window, and of its kind where the window manager allows
    // (see windowsystem::panelsCanBeUtilityWindows): mutter and xfwm4 keep a tool's utility window
    // above the ordinary windows of the application, its own panels included.
    hints.utility = (!parent_ && !isPanel_) || windowsystem::panelsCanBeUtilityWindows();
    if (collectionBehavior_ & WindowCollectionBehavior::canJoinAllSpaces) {
        hints.sticky = true;
        hints.desktop = windowsystem::allDesktops;
    }
    windowsystem::applyWindowHints(winId(), hints);
}

void FloatingWindow::setVisible(bool visible)
{
    // A panel goes on screen only once it is a window's child, so that it is mapped transient for
    // that window: a window manager may never take a window it mapped as the application's
    // (transient for the group leader, as Qt names a tool window without a parent) for another
    // window's own later, and then stacks that window above it (xfwm4). Attaching shows it.
    if (visible && isPanel_ && !parent_)
        return;
    // The window that has the keys (not isActiveWindow(), which a parentless tool window shares
    // with whichever window is active).
    const bool resignsKey =
        !visible && isVisible() && windowHandle() && QGuiApplication::focusWindow() == windowHandle();
    // Asked while the window is still there: it may be gone by the time the focus moves.
    std::function<bool()> giveFocusBack;
    if (resignsKey && !AppActivation::passFocusBack(windowHandle()))
        giveFocusBack = AppActivation::focusReturnFrom(windowHandle());
    QWidget::setVisible(visible);
    // Attached to a window or no longer: changes its kind while hidden.
    if (!visible)
        updateWindowFlags();
    // On a later pass: the window that closed this one may still be showing another, which then
    // keeps the focus. Otherwise the focus goes back where the user was before this window took
    // it, or else to our topmost window.
    if (giveFocusBack) {
        QTimer::singleShot(0, qApp, [giveFocusBack] {
            if (const QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
                return;
            if (!giveFocusBack())
                focusTopmostWindow();
        });
    }
}

void FloatingWindow::orderFront()
{
    const bool showsWithoutActivating = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Qt reads the attribute only as it makes the native window; one made before (a panel made
    // transient for its window, a window shown again) carries it as its window's property, or it
    // maps stamped with the latest input and window managers give it the keys (xfwm4, openbox).
    QWindow* handle = windowHandle();
    const QVariant handleShowsWithoutActivating = handle ? handle->property("_q_showWithoutActivating") : QVariant();
    if (handle)
        handle->setProperty("_q_showWithoutActivating", true);
    // A window that was not shown goes on top when it is mapped: raising it as well would make
    // some window managers give it the focus.
    const bool wasVisible = isVisible();
    show();
    if (wasVisible)
        bringToTop();
    setAttribute(Qt::WA_ShowWithoutActivating, showsWithoutActivating);
    if (handle)
        handle->setProperty("_q_showWithoutActivating", handleShowsWithoutActivating);
}

void FloatingWindow::makeKeyAndOrderFront()
{
    // Where the user is, noted before the window maps: a window manager may focus it as it maps it.
    if (canBecomeKeyWindow()) {
        create();
        AppActivation::focusRequested(windowHandle());
    }
    show();
    bringToTop();
    if (canBecomeKeyWindow())
        takeFocus();
}

void FloatingWindow::takeFocus() { AppActivation::activateWindow(windowHandle()); }

void FloatingWindow::orderOut() { hide(); }

void FloatingWindow::bringToTop()
{
    if (canRaise() && !keptAboveByWindowManager(this, parent_ && windowsystem::windowManagerRuns()))
        raise(); // restacks through the z-order change
    else
        restack();
}

Rect FloatingWindow::frame() const { return ScreenCoordinates::current().fromQt(QRectF(geometry())); }

// Through the overridable one: a window whose frame is not its native geometry (an overlay only as
// large as what it draws) keeps its frame there.
void FloatingWindow::setFrame(const Rect& newFrame) { setFrame(newFrame, false); }

void FloatingWindow::setFrame(const Rect& newFrame, bool display)
{
    const QRectF qt = ScreenCoordinates::current().toQt(newFrame);
    setGeometry(QRect(QPoint(int(std::lround(qt.left())), int(std::lround(qt.top()))),
                      QSize(int(std::lround(qt.width())), int(std::lround(qt.height())))));
    if (display)
        repaint();
}

std::uint32_t FloatingWindow::windowNumber() const { return static_cast<std::uint32_t>(winId()); }

Size FloatingWindow::minSize() const { return {double(minimumWidth()), double(minimumHeight())}; }

void FloatingWindow::setMovableByWindowBackground(bool movable)
{
    movableByBackground_ = movable;
    if (!movable)
        dragOffset_.reset();
}

void FloatingWindow::mousePressEvent(QMouseEvent* event)
{
    if (!movableByBackground_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void FloatingWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragOffset_ || !movableByBackground_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - *dragOffset_);
    didDragByBackground(event->globalPosition().toPoint());
    event->accept();
}

void FloatingWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragOffset_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragOffset_.reset();
    event->accept();
}

void FloatingWindow::setFrameOrigin(Point origin)
{
    const QRectF qt = ScreenCoordinates::current().toQt(Rect{origin, Size{double(width()), double(height())}});
    move(int(std::lround(qt.left())), int(std::lround(qt.top())));
}

void FloatingWindow::addChildWindow(FloatingWindow* child)
{
    if (!child || child == this)
        return;
    if (child->parent_)
        child->parent_->removeChildWindow(child);
    child->parent_ = this;
    children_.emplace_back(child);
    // Above its parent whoever stacks them: the window manager keeps a transient window above the
    // window it belongs to; a child of an overlay is an overlay too, stacked by us with it, and so
    // is every child where the manager would leave it below its parent (i3).
    if (overlay_ || windowsystem::windowManagerStacksOnlyByFocus())
        child->setOverlay(true);
    // A shown window would be unmapped and mapped again at once, which a window manager may not
    // follow (openbox then leaves it off screen): it takes its new kind when it is hidden next.
    if (!child->isVisible())
        child->updateWindowFlags();
    if (!child->overlay_)
        child->setTransientFor(this);
    if (child->isVisible() || isVisible())
        restack();
}

void FloatingWindow::removeChildWindow(FloatingWindow* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    children_.erase(it);
    if (child && child->parent_ == this) {
        child->parent_ = nullptr;
        child->setTransientFor(nullptr);
        // A shown window would flicker: it takes its new kind when it is hidden next.
        if (!child->isVisible())
            child->updateWindowFlags();
    }
}

void FloatingWindow::setTransientFor(FloatingWindow* owner)
{
    create(); // the native windows must exist to name each other
    if (owner)
        owner->create();
    windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    // Qt writes the hint when it maps the window; a shown window has it written now, and window
    // managers follow the change.
    if (isVisible())
        windowsystem::setTransientFor(winId(), owner ? owner->winId() : 0);
}

std::vector<FloatingWindow*> FloatingWindow::childWindows() const
{
    std::vector<FloatingWindow*> result;
    for (const auto& child : children_) {
        if (child)
            result.push_back(child);
    }
    return result;
}

void FloatingWindow::restack(bool includingSelf)
{
    if (restacking())
        return;
    restacking() = true;
    std::vector<FloatingWindow*> sequence;
    appendWithChildren(this, sequence);
    // The higher levels in ascending order, each keeping the order they were last raised in.
    std::vector<FloatingWindow*> higher;
    for (auto* window : stackingOrder()) {
        if (window->level_ > level_ && !window->parent_)
            higher.push_back(window);
    }
    std::stable_sort(higher.begin(), higher.end(),
                     [](const FloatingWindow* a, const FloatingWindow* b) { return a->level_ < b->level_; });
    for (auto* window : higher)
        appendWithChildren(window, sequence);
    // Child windows too, though window managers should keep them above their parent (they are
    // transient for it): xfwm4 does not when the parent is raised, nor mutter when the child was
    // shown after it. Only those out of order are raised.
    std::vector<FloatingWindow*> shown;
    for (auto* window : sequence) {
        moveToTop(window);
        if (window->isVisible())
            shown.push_back(window);
    }
    // Without the window itself only what belongs above it is put back above it; windows shown
    // since may stay above them all.
    if (canRaise()) {
        for (auto* window : windowsToRaise(shown, !includingSelf)) {
            if (window != this || includingSelf)
                window->raise();
        }
    }
    // An open dialog stays above the windows it blocks, and a menu or popover above the windows it
    // was opened from.
    if (canRaise()) {
        DialogAbove::keepOpenDialogsAbove();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowType() == Qt::Popup)
                widget->raise();
        }
    }
    restacking() = false;
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (!windowHandle()->isExposed() && isVisible()) {
            // Taken off the screen while shown: the window manager let the window go (and cleared
            // the states it held, as it does for a withdrawn window) to manage it again (KWin does
            // so as the palette changes its layout). They are asked for again once it is back.
            hintsAskedAgainOnExpose_ = true;
        } else if (hintsAskedAgainOnExpose_ && windowHandle()->isExposed()) {
            hintsAskedAgainOnExpose_ = false;
            applyDesktopHints();
            // A window manager frames a window in its own time and puts the frame on top: the
            // order made when the window was shown may predate it.
            restack(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FloatingWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: {
        // Before the window is mapped: the window manager reads the hints when it maps it. Once
        // it is on screen they are asked for again: a manager still finishing an earlier hide
        // clears the properties of the window it withdraws.
        applyDesktopHints();
        hintsAskedAgainOnExpose_ = true;
        if (!overlay_ && windowsystem::windowManagerRuns())
            askedPosition_ = pos();
        applyClickRegion();
        const bool handled = QWidget::event(event);
        // Mapping puts the window on top of everything; put the higher levels back above it (not
        // the window itself: a window shown after it stays above it).
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                restack(false);
        });
        return handled;
    }
    case QEvent::ZOrderChange:
        restack();
        break;
    case QEvent::Move:
        // Our own moves come unprompted; the window manager's arrive from the window system.
        if (askedPosition_ && !event->spontaneous()) {
            askedPosition_ = pos();
        } else if (askedPosition_) {
            const QPoint asked = *askedPosition_;
            askedPosition_.reset();
            // Asked again only where the manager left room for a border and title it then dropped
            // (i3: 2 right, 18 down), as the window asks for none; any other move is the user's or
            // another client's (a drag, xdotool) and stands.
            const QPoint shift = pos() - asked;
            if (shift != QPoint() && shift.x() >= 0 && shift.x() <= 16 && shift.y() >= 0 && shift.y() <= 48) {
                QTimer::singleShot(0, this, [this, asked] {
                    if (isVisible())
                        move(asked);
                });
            }
        }
        break;
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
        askedPosition_.reset();
        break;
    case QEvent::WinIdChange:
        applyClickRegion();
        if (QWindow* handle = windowHandle()) {
            handle->installEventFilter(this);
            if (overlay_)
                AppActivation::activateOnPress(handle);
        }
        break;
    case QEvent::UpdateRequest:
        // Before the content paints: the region follows what is about to be drawn.
        applyClickRegion();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

ImmediatelyRespondingHostingView* FloatingWindow::setContentView(QWidget* view, ContentSizing sizing)
{
    auto* hosting = new ImmediatelyRespondingHostingView(this);
    auto* hosted = new QVBoxLayout(hosting);
    hosted->setContentsMargins(0, 0, 0, 0);
    hosted->addWidget(view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (sizing == ContentSizing::windowFitsContent)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(hosting);
    return hosting;
}

} // namespace solvandra
