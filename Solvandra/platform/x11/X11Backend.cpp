/*
 * Implements the Backend interface for X11 by forwarding each call to the free functions of the
 * x11 layer. Most methods pass straight through. The adapters turn QWidget lists into window ids
 * and back, and turn the root window's pixel geometry into point offsets from a display's
 * lower-left corner. Factories hand out the X11 pointer, capture, capture-device and hot-key
 * objects, and the input shape is a single process-wide object.
 */
#include "platform/x11/X11Backend.h"

#include "platform/x11/X11Capture.h"
#include "platform/x11/X11CaptureSession.h"
#include "platform/x11/X11CoveredShape.h"
#include "platform/x11/X11DisplayConnection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11Focus.h"
#include "platform/x11/X11HeldModifiers.h"
#include "platform/x11/X11HotKeyService.h"
#include "platform/x11/X11IccProfile.h"
#include "platform/x11/X11InputShape.h"
#include "platform/x11/X11KeyLayout.h"
#include "platform/x11/X11KeyTranslation.h"
#include "platform/x11/X11OverlayFocus.h"
#include "platform/x11/X11Pointer.h"
#include "platform/x11/X11StartupNotification.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowManagerWatch.h"

#include <algorithm>

namespace solvandra::x11 {

bool X11Backend::applyWindowHints(WId window, const windowsystem::WindowHints& hints)
{
    // Qualified with x11:: so the call reaches the free function rather than this member of the
    // same name; the same holds for the other one-line forwards.
    return x11::applyWindowHints(window, hints);
}

bool X11Backend::windowManagerRuns() { return x11::windowManagerRuns(); }

void X11Backend::watchWindowManager(std::function<void(bool runs)> changed)
{
    x11::watchWindowManager(std::move(changed));
}

std::string X11Backend::windowManagerName() { return x11::windowManagerName(); }

bool X11Backend::compositingManagerRuns() { return x11::compositingManagerRuns(); }

void X11Backend::setTransientFor(WId window, WId owner) { x11::setTransientFor(window, owner); }

void X11Backend::keepOverridingWindowsMapped() { x11::keepOverridingWindowsMapped(); }

namespace {

// Ids come out in the widgets' order; winId() in Qt creates a native window for any widget that
// does not have one yet.
std::vector<WId> idsOf(const std::vector<QWidget*>& windows)
{
    std::vector<WId> ids;
    ids.reserve(windows.size());
    for (QWidget* window : windows)
        ids.push_back(window->winId());
    return ids;
}

} // namespace

std::optional<std::vector<QWidget*>> X11Backend::stackingOrder(const std::vector<QWidget*>& windows)
{
    const auto order = x11::stackingOrder(idsOf(windows));
    // When the x11 layer cannot give an order, neither does this.
    if (!order)
        return std::nullopt;
    std::vector<QWidget*> stacked;
    // Walking the x11 result keeps its order. Each id is matched back to a widget by a linear
    // search, so ids without a widget are dropped and the cost grows with the square of the window
    // count.
    for (WId id : *order) {
        const auto found = std::find_if(windows.begin(), windows.end(), [id](QWidget* w) { return w->winId() == id; });
        if (found != windows.end())
            stacked.push_back(*found);
    }
    return stacked;
}

void X11Backend::watchRestacking(std::function<void()> restacked) { x11::watchRestacking(std::move(restacked)); }

void X11Backend::stackBelow(const std::vector<QWidget*>& windows, QWidget* window)
{
    x11::stackBelow(idsOf(windows), window->winId());
}

void X11Backend::hideWhereCovered(QWidget* window, const std::vector<QWidget*>& covering)
{
    std::vector<QRect> covered;
    for (QWidget* widget : covering) {
        // Only covering widgets that shownRect reports as shown add a rectangle; the rest are left
        // out.
        if (const auto rect = shownRect(widget->winId()))
            covered.push_back(*rect);
    }
    x11::hideWhereCovered(window->winId(), covered);
}

std::shared_ptr<const KeyLayoutProvider> X11Backend::keyLayout(std::string* error)
{
    auto layout = X11KeyLayout::load(error);
    // A failed load that left the error empty gets a generic message, while a message from load
    // itself is kept; a null error pointer is never written.
    if (!layout && error && error->empty())
        *error = "the keymap could not be read";
    return layout;
}

std::optional<KeyEvent> X11Backend::translateNativeKeyEvent(std::uint32_t scanCode, std::uint32_t modifiers,
                                                            bool isKeyUp)
{
    // Scan code 0 names no key, so it yields no event without calling the translator.
    if (scanCode == 0)
        return std::nullopt;
    return translateKeyEvent(scanCode, modifiers, isKeyUp);
}

std::optional<HeldModifiers> X11Backend::heldModifiers() { return queryHeldModifiers(); }

ForeignFocus X11Backend::foreignFocus() { return x11::foreignFocus(); }

std::optional<ForeignFocus> X11Backend::takeFocusAtHotKeyPress() { return x11::takeFocusAtHotKeyPress(); }

bool X11Backend::returnFocus(const ForeignFocus& focus) { return x11::returnFocus(focus); }

bool X11Backend::passFocusDirectly(const ForeignFocus& focus) { return x11::passFocusDirectly(focus); }

bool X11Backend::focusDirectly(WId window) { return x11::focusDirectly(window); }

bool X11Backend::hasFocus(WId window) { return x11::hasFocus(window); }

bool X11Backend::takeFocusBack(WId window) { return x11::takeFocusBack(window); }

bool X11Backend::focusOverridingWindow(QWindow* window) { return x11::focusOverridingWindow(window); }

bool X11Backend::watchFocusDrops(std::function<void(WId from)> dropped)
{
    return x11::watchFocusDrops(std::move(dropped));
}

bool X11Backend::watchActivationRequests() { return x11::watchActivationRequests(); }

std::optional<std::uint32_t> X11Backend::displayID(const ScreenInfo& screen) { return x11DisplayID(screen.name); }

std::optional<DisplayPlacement> X11Backend::displayPlacement(const ScreenInfo& screen)
{
    const auto placement = x11DisplayPlacement(screen.name);
    if (!placement)
        return std::nullopt;
    // Pixels of the root window (y down) to points from the display's lower-left corner.
    const double scale = screen.backingScaleFactor > 0 ? screen.backingScaleFactor : 1;
    const X11DisplayArea& display = placement->display;
    const X11DisplayArea& shown = placement->screen;
    // Root y grows downward, so the offset compares bottom edges. E.g. display at (0,0) of
    // 3840x2160 and shown area at (1920,1080) of 1920x1080 with scale 2: x = 1920/2 = 960, y =
    // (2160 − 2160)/2 = 0.
    return DisplayPlacement{
        placement->displayID,
        {(shown.x - display.x) / scale, ((display.y + display.height) - (shown.y + shown.height)) / scale}};
}

QByteArray X11Backend::displayProfile() { return readRootIccProfile(); }

QByteArray X11Backend::displayProfile(int screen) { return readRootIccProfile(screen); }

void X11Backend::completeStartup(const QByteArray& startupId) { sendStartupRemove(startupId); }

void X11Backend::onDisplayLost(std::function<void()> saveState) { solvandra::onDisplayLost(std::move(saveState)); }

std::unique_ptr<PointerSource> X11Backend::makePointerSource() { return makeX11PointerSource(); }

std::unique_ptr<WindowCapture> X11Backend::makeWindowCapture() { return makeX11WindowCapture(); }

std::unique_ptr<CaptureDevices> X11Backend::makeCaptureDevices() { return makeX11CaptureDevices(); }

std::unique_ptr<HotKeyService> X11Backend::makeHotKeyService() { return X11HotKeyService::create(); }

InputShape& X11Backend::inputShape()
{
    // Function-local static: every call on any X11Backend returns the same object, built on first
    // use.
    static X11InputShape shape;
    return shape;
}

} // namespace solvandra::x11
