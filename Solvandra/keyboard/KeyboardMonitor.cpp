/*
 * Routes key presses that reach any window to an Escape handler that closes the active window, and
 * binds the tool toggles to the global hot keys. start() installs one application-wide event
 * filter, and each translated key press goes to handleKeyDown, which consumes only Escape. Windows
 * marked through keepOwnEscape receive Escape themselves, as do all windows while a modal widget
 * is active.
 */
#include "keyboard/KeyboardMonitor.h"

#include "app/ToolBoxStore.h"
#include "keyboard/HotKeys.h"
#include "keyboard/QtKeyTranslation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <memory>
#include <utility>

namespace solvandra {

namespace {

constexpr std::uint16_t escapeKeyCode = 53;
constexpr const char* keepsEscapeProperty = "solvandra.keepsOwnEscape";

std::function<void()>& closeHandler()
{
    // Replaced on every start() call, so the most recent handler is the one that runs.
    static std::function<void()> handler;
    return handler;
}

// Sees every key press when it reaches a window, before the window hands it to its widgets.
class KeyDownFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWindowType())
            return false;
        if (QApplication::activeModalWidget() || receiver->property(keepsEscapeProperty).toBool())
            return false;
        const auto translated = translateKeyEvent(*static_cast<QKeyEvent*>(event));
        return translated && KeyboardMonitor::handleKeyDown(*translated);
    }
};

} // namespace

void KeyboardMonitor::start(std::function<void()> closeActiveWindow)
{
    closeHandler() = std::move(closeActiveWindow);
    static KeyDownFilter* filter = nullptr;
    // The filter is installed at most once. Without an application object nothing is installed,
    // and a later call can still install it.
    if (filter || !QCoreApplication::instance())
        return;
    // Owned by the application object: the monitor ends with it.
    filter = new KeyDownFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool KeyboardMonitor::handleKeyDown(const KeyEvent& event)
{
    // Returns true for an Escape press even when no handler is set, so the window never receives
    // it.
    if (event.keyCode != escapeKeyCode || event.isKeyUp || event.isModifierChange)
        return false;
    if (closeHandler())
        closeHandler()();
    return true;
}

void KeyboardMonitor::keepOwnEscape(QWindow* window, bool keep)
{
    if (window)
        window->setProperty(keepsEscapeProperty, keep);
}

void KeyboardMonitor::registerGlobalHotkeys(ToolBoxStore& store)
{
    // Captures the store by reference, so the store must outlive every registered hot-key action.
    for (auto type : allCases<ToolType>())
        HotKeys::onKeyUp(hotkeyName(type), [&store, type] { toggleTool(store, type); });
}

void KeyboardMonitor::toggleTool(ToolBoxStore& store, ToolType type)
{
    // A tool type with an empty entry is opened, otherwise closed, so one key both shows and hides
    // it.
    if (store.toolMap().at(type).empty())
        store.openTool(type);
    else
        store.closeTool(type);
}

} // namespace solvandra
