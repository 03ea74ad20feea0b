#include "platform/AppActivation.h"
#include "platform/WindowSystem.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace solvandra {

namespace {

// The windows "Hide" took off the screen, to show again on the next activation.
std::vector<QPointer<QWidget>>& hiddenWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

bool& hidden()
{
    static bool isHidden = false;
    return isHidden;
}

QPointer<QWindow>& lastFocusRequest()
{
    static QPointer<QWindow> window;
    return window;
}

// Where the focus goes back to when a window of ours that has it goes away.
struct FocusReturn {
    QPointer<QWindow> window;
    QPointer<QWindow> ours; // another window of ours, or
    ForeignFocus foreign; // another application's window
};

std::vector<FocusReturn>& focusReturns()
{
    static std::vector<FocusReturn> returns;
    return returns;
}

// The entry of a window that took the focus, if it has one.
FocusReturn* findFocusReturn(QWindow* window)
{
    auto& returns = focusReturns();
    const auto entry =
        std::find_if(returns.begin(), returns.end(), [&](const FocusReturn& r) { return r.window == window; });
    return entry == returns.end() ? nullptr : &*entry;
}

FocusReturn& focusReturn(QWindow* window)
{
    auto& returns = focusReturns();
    returns.erase(std::remove_if(returns.begin(), returns.end(), [](const FocusReturn& r) { return !r.window; }),
                  returns.end());
    for (auto& entry : returns) {
        if (entry.window == window)
            return entry;
    }
    returns.push_back({window, nullptr, {}});
    return returns.back();
}

// The window of ours that had the focus last.
QPointer<QWindow>& lastFocusWindow()
{
    static QPointer<QWindow> window;
    return window;
}

// The window we last asked the window system to focus, until it has the focus or the user clicks:
// an activation meanwhile goes to it, not to the window that has the focus still.
QPointer<QWindow>& activationUnderway()
{
    static QPointer<QWindow> window;
    return window;
}

// Whether one window is the other's panel (transient for it, or for one of its panels).
bool sameFamily(const QWindow* a, const QWindow* b)
{
    const auto descends = [](const QWindow* window, const QWindow* ancestor) {
        for (const QWindow* up = window->transientParent(); up; up = up->transientParent()) {
            if (up == ancestor)
                return true;
        }
        return false;
    };
    return descends(a, b) || descends(b, a);
}

// Q_OBJECT: found again among the window's children by its own type (findChild).
class ActivateOnPress final : public QObject {
    Q_OBJECT
public:
    explicit ActivateOnPress(QWindow* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::MouseButtonPress && QGuiApplication::focusWindow() != window
            && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
            AppActivation::activateWindow(window);
        return false;
    }
};

int& userPresses()
{
    static int presses = 0;
    return presses;
}

// A click of the user's ends any focus request still on its way: the user chose the window.
class UserInput final : public QObject {
public:
    explicit UserInput(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            activationUnderway() = nullptr;
            ++userPresses();
        }
        return false;
    }
};

// A window that asked for the keys before it was on screen asks for them once it is, unless another
// window of ours asked after it, or it has them already (the window manager gave them as it mapped
// it), or the user clicked meanwhile. Qt would send a request made before the window was mapped as
// the window maps, after a later request of another window's (a window manager may map and focus
// the other first), and the keys would go to the window asked first.
class FocusOnExpose final : public QObject {
    Q_OBJECT
public:
    explicit FocusOnExpose(QWindow* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(watched);
        const bool exposed = event->type() == QEvent::Expose && window->isExposed();
        if (!exposed && event->type() != QEvent::Hide)
            return false;
        window->removeEventFilter(this);
        deleteLater();
        if (exposed && activationUnderway() == window) {
            window->requestActivate();
            if (window->flags().testFlag(Qt::BypassWindowManagerHint))
                backend().focusDirectly(window->winId());
        }
        return false;
    }
};

// Notes where the focus is before the window takes it, to give it back there when the window goes,
// and that the window is to have it. Asked again before the focus arrived (the window manager may
// already have focused the window as it mapped it), the first note stands.
void noteWhereTheUserIs(QWindow* window)
{
    if (!window)
        return;
    AppActivation::trackFocus();
    FocusReturn& entry = focusReturn(window);
    // Asked of the server first: Qt keeps a window that lost the focus to another application as
    // its focus window a little while. A window opened by a global hot key takes where the focus
    // was as the hot key was pressed: a client may have dropped it to nowhere since (Tk, as the
    // hot key's grab passed over it).
    const ForeignFocus foreign = backend().takeFocusAtHotKeyPress().value_or(backend().foreignFocus());
    QWindow* focus = foreign ? nullptr : QGuiApplication::focusWindow();
    if (focus != window && activationUnderway() != window) {
        // Where the user was: a window of ours, or else another application's (asked before the
        // focus moves, while the server still gives that window the keys). With the focus nowhere
        // (the window that had it closed), the place noted before is still the better one.
        if (focus || foreign) {
            entry.ours = focus;
            entry.foreign = foreign;
        }
    }
    activationUnderway() = window;
}

// The window we last gave the focus for the user, when, and how many clicks of the user's we had
// seen by then.
struct LastActivation {
    QPointer<QWindow> window;
    std::chrono::steady_clock::time_point when;
    int presses = 0;
};

LastActivation& lastActivation()
{
    static LastActivation activation;
    return activation;
}

// Another client dropped the focus to nowhere (see Backend::watchFocusDrops): the window we gave it to
// last takes it back, so that the window manager's fallback to the window it focused last loses.
// An override-redirect window, which no window manager gives the focus back to, only just after
// it came on screen: later, a drop may come with the user's own move to another window, which must
// stand. A managed window only when it (or its panel) had the keys until the drop and the user clicked nowhere of
// ours since it took them: a window manager's own moves between windows (i3's) may pass through
// nowhere, but not from a window that keeps the keys (Tk drops them as the pointer leaves it, after
// a hot key's grab passed the focus through it).
void takeBackDroppedFocus(WId from)
{
    constexpr auto shortly = std::chrono::seconds(2);
    QWindow* window = lastActivation().window;
    if (!window || !window->isVisible() || window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    const bool overlay = window->flags().testFlag(Qt::BypassWindowManagerHint);
    if (overlay) {
        if (std::chrono::steady_clock::now() - lastActivation().when > shortly)
            return;
        // Still on its way, or arrived (Qt keeps the window that lost the focus as the focus window
        // a little while, for a focus moving between its windows); not when another window of ours
        // has it.
        if (activationUnderway() != window && QGuiApplication::focusWindow() != window)
            return;
    } else {
        if (!from || lastActivation().presses != userPresses())
            return;
        // The keys go back where they were: to the window, or to its panel that the window
        // manager handed them to (xfwm4 does).
        const auto windows = QGuiApplication::allWindows();
        const auto had =
            std::find_if(windows.begin(), windows.end(), [&](QWindow* w) { return w->handle() && w->winId() == from; });
        if (had == windows.end() || (*had != window && !sameFamily(*had, window)) || !(*had)->isVisible())
            return;
        window = *had;
    }
    const auto takeBack = [overlay](QWindow* window) {
        return overlay ? backend().focusDirectly(window->winId()) : backend().takeFocusBack(window->winId());
    };
    activationUnderway() = window;
    if (overlay)
        window->requestActivate();
    takeBack(window);
    // The window manager's fallback may still come after ours, stamped the same instant: looked at
    // again a moment later, the focus goes back to the window once more, unless the user clicked
    // meanwhile.
    QTimer::singleShot(
        100, window,
        [window = QPointer<QWindow>(window), activated = lastActivation().window, presses = userPresses(), takeBack] {
            if (window && window->isVisible() && presses == userPresses() && lastActivation().window == activated
                && !backend().hasFocus(window->winId()))
                takeBack(window);
        });
}

// Asks for the focus for a window whose place to go back to is noted already.
void giveFocus(QWindow* window)
{
    lastActivation() = {window, std::chrono::steady_clock::now(), userPresses()};
    // Qt's request carries the time of the latest input it saw (a click, a menu choice, a global
    // hot key), which focus-stealing prevention weighs. An override-redirect window gets the focus
    // directly; a managed one through the window manager.
    // A window manager may answer a request Qt sent as the window mapped after a later one of
    // ours (xfwm4): under one, a window not yet shown asks once it is.
    const bool deferred = !window->isExposed();
    if (deferred && windowsystem::windowManagerRuns()) {
        if (!window->findChild<FocusOnExpose*>(QString(), Qt::FindDirectChildrenOnly))
            new FocusOnExpose(window);
        return;
    }
    window->requestActivate();
    if (window->flags().testFlag(Qt::BypassWindowManagerHint)) {
        if (!deferred)
            backend().focusOverridingWindow(window);
        else if (!window->findChild<FocusOnExpose*>(QString(), Qt::FindDirectChildrenOnly))
            new FocusOnExpose(window);
    }
}

// Gives the focus back to a window of ours the user came from: where that window itself goes back
// to stays as noted when it took the focus first, whatever its own panels did meanwhile (a window
// manager may have handed the focus to another of our windows as a panel closed, KWin does).
void returnFocusTo(QWindow* window)
{
    if (!findFocusReturn(window))
        noteWhereTheUserIs(window);
    activationUnderway() = window;
    giveFocus(window);
}

class QtAppActivation final : public AppActivation {
public:
    void activate() override
    {
        if (!QGuiApplication::instance())
            return;
        unhide();
        QWindow* target =
            activationUnderway() && activationUnderway()->isVisible() ? activationUnderway().data() : nullptr;
        if (!target)
            target = QGuiApplication::focusWindow();
        if (!target && lastFocusRequest() && lastFocusRequest()->isVisible())
            target = lastFocusRequest();
        if (!target) {
            // The most recently shown visible top-level window that can take the focus stands for
            // the application (a strip or notice that never takes it would refuse).
            const auto windows = QGuiApplication::topLevelWindows();
            for (auto it = windows.rbegin(); it != windows.rend() && !target; ++it) {
                if ((*it)->isVisible() && !(*it)->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
                    target = *it;
            }
        }
        if (!target)
            return;
        target->raise();
        AppActivation::activateWindow(target);
    }
};

AppActivation*& current()
{
    static AppActivation* activation = nullptr;
    return activation;
}

} // namespace

AppActivation& AppActivation::shared()
{
    if (current())
        return *current();
    static QtAppActivation desktop;
    return desktop;
}

void AppActivation::setShared(AppActivation* activation) { current() = activation; }

void AppActivation::hide()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    hidden() = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Menus and popovers close rather than wait. The status item's icon lives in the
        // desktop's tray, not among the application's windows: it stays, as the way back.
        if (!widget->isVisible() || widget->windowType() == Qt::Popup || widget->inherits("QSystemTrayIconSys"))
            continue;
        hiddenWindows().emplace_back(widget);
        widget->hide();
    }
}

void AppActivation::unhide()
{
    hidden() = false;
    for (const auto& widget : std::exchange(hiddenWindows(), {})) {
        if (widget)
            widget->show();
    }
}

bool AppActivation::isHidden() { return hidden(); }

void AppActivation::focusRequested(QWindow* window)
{
    lastFocusRequest() = window;
    noteWhereTheUserIs(window);
}

void AppActivation::activateWindow(QWindow* window)
{
    if (!window)
        return;
    noteWhereTheUserIs(window);
    giveFocus(window);
}

std::function<bool()> AppActivation::focusReturnFrom(QWindow* closing)
{
    // A panel that had the focus (some window managers hand it to the panel of the window the
    // application activated) gives it back where its window would.
    QWindow* activated = closing;
    while (activated && !findFocusReturn(activated))
        activated = activated->transientParent();
    if (!activated)
        return [] { return false; };
    const FocusReturn& entry = *findFocusReturn(activated);
    return [ours = entry.ours, foreign = entry.foreign, closing = QPointer<QWindow>(closing)] {
        if (ours && ours != closing && ours->isVisible() && !ours->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            returnFocusTo(ours);
            return true;
        }
        return foreign && backend().returnFocus(foreign);
    };
}

bool AppActivation::passFocusBack(QWindow* closing)
{
    // Another window asked for the focus meanwhile: it is to have it.
    if (!closing || !closing->flags().testFlag(Qt::BypassWindowManagerHint)
        || (activationUnderway() && activationUnderway() != closing))
        return false;
    const FocusReturn* entry = findFocusReturn(closing);
    if (!entry)
        return false;
    QWindow* ours = entry->ours;
    if (!ours)
        return backend().passFocusDirectly(entry->foreign);
    if (ours == closing || !ours->isVisible() || ours->flags().testFlag(Qt::WindowDoesNotAcceptFocus)
        || !backend().focusDirectly(ours->winId()))
        return false;
    activationUnderway() = ours;
    return true;
}

void AppActivation::activateOnPress(QWindow* window)
{
    if (window && !window->findChild<ActivateOnPress*>(QString(), Qt::FindDirectChildrenOnly))
        new ActivateOnPress(window);
}

void AppActivation::trackFocus()
{
    static bool tracking = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (tracking || !app)
        return;
    tracking = true;
    app->installEventFilter(new UserInput(app));
    backend().watchFocusDrops(takeBackDroppedFocus);
    backend().watchActivationRequests();
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* now) {
        QPointer<QWindow> before = std::exchange(lastFocusWindow(), now);
        if (!now)
            return;
        // Our activation noted where the user was when it asked; windows the window manager
        // handed the focus to on the way (a tool's panel, under xfwm4) are not that place.
        if (activationUnderway() == now) {
            activationUnderway() = nullptr;
            return;
        }
        if (before && before != now) {
            // Between a window and its own panels the place to go back to stays the window's.
            if (sameFamily(before, now))
                return;
            // Moved between our windows (a click): back to that one.
            FocusReturn& entry = focusReturn(now);
            entry.ours = before;
            entry.foreign = {};
        } else if (!before) {
            // Came from another application by the window manager's hand: we cannot tell from
            // where, so an older note must not send the focus somewhere stale.
            FocusReturn& entry = focusReturn(now);
            entry.ours = nullptr;
            entry.foreign = {};
        }
    });
}

} // namespace solvandra

#include "AppActivation.moc"
