/*
 * Declares a Backend where every call does nothing: queries answer nothing, empty or false,
 * watchers are dropped without being called, and the factories and input shape are defined in its
 * source file.
 */
#pragma once

// The back end where there is no window system to talk to (another Qt platform, or
// SOLVANDRA_PLATFORM=null): it changes nothing and knows nothing.
#include "platform/Backend.h"

namespace solvandra {

class NullBackend final : public Backend {
public:
    // False: no hints were applied.
    bool applyWindowHints(WId, const windowsystem::WindowHints&) override { return false; }
    // No window manager is reported, and the callback given to watchWindowManager() is never
    // called, so it never hears of one starting.
    bool windowManagerRuns() override { return false; }
    void watchWindowManager(std::function<void(bool)>) override {}
    std::string windowManagerName() override { return {}; }
    // Nothing to say: translucent windows are taken to blend.
    bool compositingManagerRuns() override { return true; }
    void setTransientFor(WId, WId) override {}
    void keepOverridingWindowsMapped() override {}
    // No order is known, so callers cannot compare the widgets' stacking.
    std::optional<std::vector<QWidget*>> stackingOrder(const std::vector<QWidget*>&) override { return std::nullopt; }
    void watchRestacking(std::function<void()>) override {}
    void stackBelow(const std::vector<QWidget*>&, QWidget*) override {}
    void hideWhereCovered(QWidget*, const std::vector<QWidget*>&) override {}

    // The error text is left as it was, although no layout comes back.
    std::shared_ptr<const KeyLayoutProvider> keyLayout(std::string*) override { return nullptr; }
    std::optional<KeyEvent> translateNativeKeyEvent(std::uint32_t, std::uint32_t, bool) override
    {
        return std::nullopt;
    }
    std::optional<HeldModifiers> heldModifiers() override { return std::nullopt; }

    // A default ForeignFocus: nothing to give focus back to.
    ForeignFocus foreignFocus() override { return {}; }
    std::optional<ForeignFocus> takeFocusAtHotKeyPress() override { return std::nullopt; }
    // False from each of these: no focus is moved and no focus drop or activation is watched.
    bool returnFocus(const ForeignFocus&) override { return false; }
    bool passFocusDirectly(const ForeignFocus&) override { return false; }
    bool focusDirectly(WId) override { return false; }
    bool hasFocus(WId) override { return false; }
    bool takeFocusBack(WId) override { return false; }
    bool focusOverridingWindow(QWindow*) override { return false; }
    bool watchFocusDrops(std::function<void(WId)>) override { return false; }
    bool watchActivationRequests() override { return false; }

    // No display identity, placement or colour profile is known for any screen.
    std::optional<std::uint32_t> displayID(const ScreenInfo&) override { return std::nullopt; }
    std::optional<DisplayPlacement> displayPlacement(const ScreenInfo&) override { return std::nullopt; }
    QByteArray displayProfile() override { return {}; }
    QByteArray displayProfile(int) override { return {}; }

    // Startup and display loss need no work without a display, so the handler is never kept.
    void completeStartup(const QByteArray&) override {}
    void onDisplayLost(std::function<void()>) override {}

    std::unique_ptr<PointerSource> makePointerSource() override;
    std::unique_ptr<WindowCapture> makeWindowCapture() override;
    std::unique_ptr<CaptureDevices> makeCaptureDevices() override;
    std::unique_ptr<HotKeyService> makeHotKeyService() override;
    InputShape& inputShape() override;
};

} // namespace solvandra
