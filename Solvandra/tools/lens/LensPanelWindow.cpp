#include "tools/lens/LensPanelWindow.h"

#include "common/HostingView.h"
#include "tools/lens/LensWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace solvandra {

LensPanelWindow::LensPanelWindow(std::shared_ptr<LensStore> store, const QString& title)
    : AttachedWindow(Rect{0, 0, 0, 0}), store_(std::move(store))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content_ = new ImmediatelyRespondingHostingView(this);
    auto* hosted = new QVBoxLayout(content_);
    hosted->setContentsMargins(0, 0, 0, 0);
    hosted->setSizeConstraint(QLayout::SetFixedSize);
}

void LensPanelWindow::host(QWidget* panel)
{
    content_->layout()->addWidget(panel);
    layout()->addWidget(content_);
    content_->setFocus();
    adjustSize();
}

void LensPanelWindow::keyPressEvent(QKeyEvent* event)
{
    handleLensKey(*store_, *event);
    event->accept();
}

} // namespace solvandra
