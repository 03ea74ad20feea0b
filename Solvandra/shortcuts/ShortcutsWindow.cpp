#include "shortcuts/ShortcutsWindow.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/HostingView.h"
#include "common/WindowPlacer.h"
#include "common/KeyboardNavigation.h"
#include "shortcuts/ShortcutsView.h"
#include "shortcuts/ShortcutViewerStore.h"

#include <QCloseEvent>
#include <QLayout>

namespace solvandra {

ShortcutsWindow::ShortcutsWindow(std::unique_ptr<ShortcutViewerStore> store, ToolBoxStore& toolBox)
    : FloatingWindow(Rect{0, 0, 0, 0}, WindowStyleMask::borderless), store_(std::move(store)), toolBox_(toolBox)
{
    setWindowTitle("Tool Shortcuts");
    setMovableByWindowBackground(true);
    setHasShadow(true);

    view_ = new ShortcutsView(*store_, toolBox_, this);
    setContentView(view_);
    // The size its content asks for when made; the action list scrolls within it.
    layout()->activate();
    resize(sizeHint().expandedTo(minimumSizeHint()));
    WindowPlacer::centre(*this);
    // The window holds the focus until Tab gives it to a control: none is chosen when it opens.
    setFocus();
}

// The store goes with the window; its view goes first, while the store it reads is still there.
ShortcutsWindow::~ShortcutsWindow() { delete view_; }

bool ShortcutsWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        store_->isActive = true;
    else if (event->type() == QEvent::WindowDeactivate)
        store_->isActive = false;
    return FloatingWindow::event(event);
}

void ShortcutsWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    toolBox_.isShortcutViewerOpen = false;
}

bool ShortcutsWindow::focusNextPrevChild(bool next) { return KeyboardNavigation::focusNext(this, next); }

} // namespace solvandra
