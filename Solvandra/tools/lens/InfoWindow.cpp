#include "tools/lens/InfoWindow.h"

#include "common/HostingView.h"
#include "platform/Diagnostics.h"
#include "tools/lens/LensInfoView.h"
#include "tools/lens/LensWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace solvandra {

InfoWindow::InfoWindow(std::shared_ptr<LensStore> store)
    : AttachedWindow(Rect{0, 0, 0, 0}), store_(std::move(store))
{
    setWindowTitle("Color Information");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new ImmediatelyRespondingHostingView(this);
    auto* hosted = new QVBoxLayout(content);
    hosted->setContentsMargins(0, 0, 0, 0);
    hosted->setSizeConstraint(QLayout::SetFixedSize);
    infoView_ = new LensInfoView(store_, content);
    hosted->addWidget(infoView_);
    layout->addWidget(content);
    content->setFocus();
    adjustSize();
}

InfoWindow::~InfoWindow() { printDeinit(typeid(*this)); }

void InfoWindow::keyPressEvent(QKeyEvent* event)
{
    handleLensKey(*store_, *event);
    event->accept();
}

} // namespace solvandra
