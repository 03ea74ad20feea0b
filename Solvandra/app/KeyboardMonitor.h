#pragma once

#include "SolvandraTool/ToolHotKeys.h"
#include "SolvandraTool/ToolType.h"
#include "keyboard/HotKeys.h"
#include "platform/KeyEvent.h"

#include <functional>
#include <optional>

class QWindow;

namespace solvandra {

class ToolBoxStore;

// The application's two keyboard entry points outside the tool windows' own key handling:
// Escape closes the active window, and the six global hot keys open or close the tools from any
// application. Both are installed once at start-up and live for the whole run.
class KeyboardMonitor {
public:
    KeyboardMonitor() = delete;

    // Installs the application-wide key-down monitor; Escape runs closeActiveWindow.
    static void start(std::function<void()> closeActiveWindow);
    // Escape (key code 53, with any modifiers) asks to close the active window and is consumed
    // (true); every other key goes on to the windows (false).
    static bool handleKeyDown(const KeyEvent& event);
    // A window that handles Escape itself (a selection it cancels) receives it untouched;
    // modal dialogs always do.
    static void keepOwnEscape(QWindow* window, bool keep = true);

    // One hot key per tool type, in tool order, each toggling its tool when released. While the
    // application is hidden ("Hide"), the hot key of an open tool brings the application back with
    // that tool in front (showTool), rather than closing the tool the user cannot see.
    static void registerGlobalHotkeys(ToolBoxStore& store, std::function<void(ToolType)> showTool = nullptr);
    // Opens one instance when none of the type is open, otherwise closes every one.
    static void toggleTool(ToolBoxStore& store, ToolType type);
};

} // namespace solvandra
