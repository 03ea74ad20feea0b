/*
 * Forwards each window-system query and request to the back end that backend() returns, handing
 * arguments and results through unchanged. The two window-manager quirk checks are the only ones
 * that decide anything here: each compares the back end's reported window manager name with a
 * fixed name.
 */
#include "platform/WindowSystem.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

namespace solvandra::windowsystem {

bool applyWindowHints(WId window, const WindowHints& hints) { return backend().applyWindowHints(window, hints); }

bool windowManagerRuns() { return backend().windowManagerRuns(); }

// The callback is moved into the back end, so the back end keeps it for later calls rather than
// this function holding a copy.
void watchWindowManager(std::function<void(bool runs)> changed) { backend().watchWindowManager(std::move(changed)); }

// The comparison is exact, case included, so every name other than "KWin" answers true.
bool panelsCanBeUtilityWindows() { return backend().windowManagerName() != "KWin"; }

// True only for the exact name "i3"; every other name, including variants in spelling or case,
// answers false.
bool windowManagerStacksOnlyByFocus() { return backend().windowManagerName() == "i3"; }

bool compositingManagerRuns() { return backend().compositingManagerRuns(); }

void setTransientFor(WId window, WId owner) { backend().setTransientFor(window, owner); }

void keepOverridingWindowsMapped() { backend().keepOverridingWindowsMapped(); }

std::optional<std::vector<QWidget*>> stackingOrder(const std::vector<QWidget*>& windows)
{
    return backend().stackingOrder(windows);
}

// As with watchWindowManager, the callback is moved into the back end, which keeps it.
void watchRestacking(std::function<void()> restacked) { backend().watchRestacking(std::move(restacked)); }

void stackBelow(const std::vector<QWidget*>& windows, QWidget* window) { backend().stackBelow(windows, window); }

void hideWhereCovered(QWidget* window, const std::vector<QWidget*>& covering)
{
    backend().hideWhereCovered(window, covering);
}

std::shared_ptr<const KeyLayoutProvider> keyLayout(std::string* error) { return backend().keyLayout(error); }

std::optional<KeyEvent> translateNativeKeyEvent(std::uint32_t scanCode, std::uint32_t modifiers, bool isKeyUp)
{
    return backend().translateNativeKeyEvent(scanCode, modifiers, isKeyUp);
}

} // namespace solvandra::windowsystem
