#include "preferences/PreferencesWindow.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/HostingView.h"
#include "common/KeyboardNavigation.h"
#include "common/PreferencesStore.h"
#include "common/WindowPlacer.h"
#include "base/Diagnostics.h"
#include "preferences/PreferencesView.h"

#include <QCloseEvent>

namespace solvandra {

PreferencesWindow::PreferencesWindow(PreferencesStore& store, ToolBoxStore& toolBox)
    : FloatingWindow(Rect{0, 0, 0, 0}, WindowStyleMask::borderless), store_(store), toolBox_(toolBox)
{
    setWindowTitle("Preferences");
    setMovableByWindowBackground(true);
    setHasShadow(true);
    setStyleMask((styleMask() | WindowStyleMask::closable) & ~WindowStyleMask::resizable);

    // The window has no size of its own: it is as large as its content, and follows the content
    // when another tab is shown.
    view_ = new PreferencesView(store_, toolBox_, this);
    setContentView(view_, ContentSizing::windowFitsContent);
    adjustSize();
    WindowPlacer::centre(*this);
    // The window holds the focus until Tab gives it to a control: none is chosen when it opens.
    setFocus();
}

PreferencesWindow::~PreferencesWindow() = default;

bool PreferencesWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        store_.isActive = true;
    else if (event->type() == QEvent::WindowDeactivate)
        store_.isActive = false;
    return FloatingWindow::event(event);
}

void PreferencesWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    store_.save();
    toolBox_.isPreferencesOpen = false;
}

bool PreferencesWindow::focusNextPrevChild(bool next) { return KeyboardNavigation::focusNext(this, next); }

} // namespace solvandra
