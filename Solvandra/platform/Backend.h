#pragma once

// What the desktop layer asks of a window system beyond Qt. One back end answers for the whole
// process, the one PlatformLoader picks: platform/x11/ on an X server, NullBackend elsewhere. The
// factories hand out nothing where the back end has nothing to offer, and the caller then falls
// back on Qt or on doing nothing.
#include "platform/DisplayID.h"
#include "platform/ForeignFocus.h"
#include "platform/HeldModifiers.h"
#include "platform/KeyEvent.h"
#include "platform/KeyLayoutProvider.h"
#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solvandra {

class CaptureDevices;
class HotKeyService;
class InputShape;
class PointerSource;
class WindowCapture;

class Backend {
public:
    virtual ~Backend() = default;

    // Window management (see windowsystem:: in WindowSystem.h for what each means).
    virtual bool applyWindowHints(WId window, const windowsystem::WindowHints& hints) = 0;
    virtual bool windowManagerRuns() = 0;
    virtual void watchWindowManager(std::function<void(bool runs)> changed) = 0;
    // The running window manager's own name ("KWin", "i3"); empty when none runs or none can tell.
    virtual std::string windowManagerName() = 0;
    virtual bool compositingManagerRuns() = 0;
    virtual void setTransientFor(WId window, WId owner) = 0;
    virtual void keepOverridingWindowsMapped() = 0;
    // Top-level widgets: a back end that has no use for their native windows makes none.
    virtual std::optional<std::vector<QWidget*>> stackingOrder(const std::vector<QWidget*>& windows) = 0;
    virtual void watchRestacking(std::function<void()> restacked) = 0;
    virtual void stackBelow(const std::vector<QWidget*>& windows, QWidget* window) = 0;
    virtual void hideWhereCovered(QWidget* window, const std::vector<QWidget*>& covering) = 0;

    // Keys.
    virtual std::shared_ptr<const KeyLayoutProvider> keyLayout(std::string* error) = 0;
    virtual std::optional<KeyEvent> translateNativeKeyEvent(std::uint32_t scanCode, std::uint32_t modifiers,
                                                            bool isKeyUp) = 0;
    // None when the back end cannot tell: Qt's own query then answers.
    virtual std::optional<HeldModifiers> heldModifiers() = 0;

    // Focus between our windows and other applications' (see AppActivation).
    virtual ForeignFocus foreignFocus() = 0;
    virtual std::optional<ForeignFocus> takeFocusAtHotKeyPress() = 0;
    virtual bool returnFocus(const ForeignFocus& focus) = 0;
    virtual bool passFocusDirectly(const ForeignFocus& focus) = 0;
    virtual bool focusDirectly(WId window) = 0;
    virtual bool hasFocus(WId window) = 0;
    virtual bool takeFocusBack(WId window) = 0;
    virtual bool focusOverridingWindow(QWindow* window) = 0;
    virtual bool watchFocusDrops(std::function<void(WId from)> dropped) = 0;
    virtual bool watchActivationRequests() = 0;

    // Displays.
    virtual std::optional<std::uint32_t> displayID(const ScreenInfo& screen) = 0;
    virtual std::optional<DisplayPlacement> displayPlacement(const ScreenInfo& screen) = 0;
    // The ICC profile the desktop set for all screens, or for one (empty when none is set).
    virtual QByteArray displayProfile() = 0;
    virtual QByteArray displayProfile(int screen) = 0;

    // The launcher's feedback for a start-up id ends.
    virtual void completeStartup(const QByteArray& startupId) = 0;
    // Runs `saveState` once when the connection to the window system breaks (the server went
    // away: log-out, a crashed server), before Qt ends the process, which it does at once,
    // without the application's quit sequence. Install it once start-up has finished.
    virtual void onDisplayLost(std::function<void()> saveState) = 0;

    // What other parts of the desktop layer build on; nothing when the back end has none.
    virtual std::unique_ptr<PointerSource> makePointerSource() = 0;
    virtual std::unique_ptr<WindowCapture> makeWindowCapture() = 0;
    virtual std::unique_ptr<CaptureDevices> makeCaptureDevices() = 0;
    virtual std::unique_ptr<HotKeyService> makeHotKeyService() = 0;
    // Lives as long as the process.
    virtual InputShape& inputShape() = 0;
};

} // namespace solvandra
