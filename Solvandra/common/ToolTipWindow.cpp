#include "common/ToolTipWindow.h"

#include <QVBoxLayout>

namespace solvandra {

ToolTipWindow::ToolTipWindow() : ToolTipWindow(Rect{}) {}

ToolTipWindow::ToolTipWindow(const Rect& frame) : ToolTipWindow(frame, WindowStyleMask::borderless) {}

ToolTipWindow::ToolTipWindow(const Rect& contentRect, std::uint64_t styleMask) : FloatingWindow(contentRect, styleMask)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setupTooltip();
}

ToolTipWindow::~ToolTipWindow() = default;

void ToolTipWindow::setupTooltip()
{
    setHasShadow(true);
    setCollectionBehavior(collectionBehavior() & ~WindowCollectionBehavior::participatesInCycle);
    setStyleMask((styleMask() & ~WindowStyleMask::resizable) | WindowStyleMask::fullSizeContentView);
    setWindowLevel(tooltipLevel);
    setIgnoresMouseEvents(true);
    updateWindowFlags();
}

void ToolTipWindow::setContentView(QWidget* view)
{
    if (content_ == view)
        return;
    delete content_;
    content_ = view;
    if (view) {
        layout()->addWidget(view);
        // In a shown window a new child would only appear on a later pass, and until then
        // the layout leaves it out of the size.
        view->show();
    }
    layoutIfNeeded();
}

void ToolTipWindow::layoutIfNeeded()
{
    // Exactly as large as the content wants to be, also before the window was ever shown.
    ensurePolished();
    if (content_)
        content_->ensurePolished();
    layout()->invalidate();
    setFixedSize(layout()->totalSizeHint().expandedTo(layout()->totalMinimumSize()));
}

} // namespace solvandra
