/*
 * Hosts a Lens panel in an attached window that starts with a zero frame and takes the panel's
 * size, and hands every key press to the tool's key handler with the shared store.
 */
#include "tools/lens/LensPanelWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/HostingView.h"
#include "tools/lens/LensWindow.h"

#include <QKeyEvent>
#include <QLayout>

namespace solvandra {

LensPanelWindow::LensPanelWindow(std::shared_ptr<LensStore> store, const QString& title)
    : AttachedWindow(Rect{0, 0, 0, 0}), store_(std::move(store))
{
    setWindowTitle(title);
}

void LensPanelWindow::host(QWidget* panel)
{
    auto* hosting = setContentView(panel, ContentSizing::windowFitsContent);
    // The hosting view too is exactly as large as the panel.
    hosting->layout()->setSizeConstraint(QLayout::SetFixedSize);
    hosting->setFocus();
    // Grows the window from its zero frame to the fixed-size hosting view.
    adjustSize();
}

void LensPanelWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store_, *event); }

} // namespace solvandra
