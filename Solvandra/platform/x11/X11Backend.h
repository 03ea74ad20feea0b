/*
 * Declares the X11 implementation of Backend; every member overrides the interface and the class
 * holds no state of its own, so its instances behave alike. The members cover window hints and
 * stacking, key layout and translation, focus handling, display identity, placement and colour
 * profile, start-up completion and display loss, and factories for the X11 services.
 */
#pragma once

// The desktop layer's back end on an X server: each operation is the x11 code's own.
#include "platform/Backend.h"

namespace solvandra::x11 {

class X11Backend final : public Backend {
public:
    bool applyWindowHints(WId window, const windowsystem::WindowHints& hints) override;
    bool windowManagerRuns() override;
    void watchWindowManager(std::function<void(bool runs)> changed) override;
    std::string windowManagerName() override;
    bool compositingManagerRuns() override;
    void setTransientFor(WId window, WId owner) override;
    void keepOverridingWindowsMapped() override;
    // Returns the given widgets in the server's stacking order, leaving out any the order does not
    // list; nullopt when no order is available.
    std::optional<std::vector<QWidget*>> stackingOrder(const std::vector<QWidget*>& windows) override;
    void watchRestacking(std::function<void()> restacked) override;
    void stackBelow(const std::vector<QWidget*>& windows, QWidget* window) override;
    // Only covering widgets with a shown rectangle count toward the hidden area.
    void hideWhereCovered(QWidget* window, const std::vector<QWidget*>& covering) override;

    // error may be null; when it is not and loading fails without a message, it receives a generic
    // one.
    std::shared_ptr<const KeyLayoutProvider> keyLayout(std::string* error) override;
    std::optional<KeyEvent> translateNativeKeyEvent(std::uint32_t scanCode, std::uint32_t modifiers,
                                                    bool isKeyUp) override;
    std::optional<HeldModifiers> heldModifiers() override;

    ForeignFocus foreignFocus() override;
    std::optional<ForeignFocus> takeFocusAtHotKeyPress() override;
    bool returnFocus(const ForeignFocus& focus) override;
    bool passFocusDirectly(const ForeignFocus& focus) override;
    bool focusDirectly(WId window) override;
    bool hasFocus(WId window) override;
    bool takeFocusBack(WId window) override;
    bool focusOverridingWindow(QWindow* window) override;
    bool watchFocusDrops(std::function<void(WId from)> dropped) override;
    bool watchActivationRequests() override;

    std::optional<std::uint32_t> displayID(const ScreenInfo& screen) override;
    std::optional<DisplayPlacement> displayPlacement(const ScreenInfo& screen) override;
    QByteArray displayProfile() override;
    // Differs from the overload above only in passing a screen index to the root profile reader.
    QByteArray displayProfile(int screen) override;

    void completeStartup(const QByteArray& startupId) override;
    void onDisplayLost(std::function<void()> saveState) override;

    std::unique_ptr<PointerSource> makePointerSource() override;
    std::unique_ptr<WindowCapture> makeWindowCapture() override;
    std::unique_ptr<CaptureDevices> makeCaptureDevices() override;
    std::unique_ptr<HotKeyService> makeHotKeyService() override;
    // Returns one object shared by all instances for the life of the process.
    InputShape& inputShape() override;
};

} // namespace solvandra::x11
