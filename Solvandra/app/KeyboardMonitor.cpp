#include "app/KeyboardMonitor.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "keyboard/EscapeKey.h"
#include "keyboard/QtKeyTranslation.h"
#include "platform/AppActivation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <memory>
#include <utility>

namespace solvandra {

namespace {

constexpr std::uint16_t escapeKeyCode = 53;

std::function<void()>& closeHandler()
{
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
        // A modal dialog and an open pop-up (a menu, a popover) take their own Escape: it closes
        // them, not the tool window below them.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || keepsOwnEscape(receiver))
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
    if (filter || !QCoreApplication::instance())
        return;
    // Owned by the application object: the monitor ends with it.
    filter = new KeyDownFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool KeyboardMonitor::handleKeyDown(const KeyEvent& event)
{
    if (event.keyCode != escapeKeyCode || event.isKeyUp || event.isModifierChange)
        return false;
    if (closeHandler())
        closeHandler()();
    return true;
}

void KeyboardMonitor::keepOwnEscape(QWindow* window, bool keep) { solvandra::keepOwnEscape(window, keep); }

void KeyboardMonitor::registerGlobalHotkeys(ToolBoxStore& store, std::function<void(ToolType)> showTool)
{
    for (auto type : allCases<ToolType>())
        HotKeys::onKeyUp(hotkeyName(type), [&store, type, showTool] {
            // A hot key activates the application: what "Hide" took away comes back first.
            const bool wasHidden = AppActivation::isHidden();
            AppActivation::unhide();
            if (wasHidden && !store.toolMap().at(type).empty()) {
                if (showTool)
                    showTool(type);
                return;
            }
            toggleTool(store, type);
        });
}

void KeyboardMonitor::toggleTool(ToolBoxStore& store, ToolType type)
{
    if (store.toolMap().at(type).empty())
        store.openTool(type);
    else
        store.closeTool(type);
}

} // namespace solvandra
