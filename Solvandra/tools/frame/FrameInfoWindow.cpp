#include "tools/frame/FrameInfoWindow.h"

#include "common/HostingView.h"
#include "common/Theme.h"
#include "tools/frame/FrameInfoView.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/FrameWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace solvandra {

FrameInfoWindow::FrameInfoWindow(std::shared_ptr<FrameStore> frameStore)
    : AttachedWindow(Rect{0, 0, 0, 0}, WindowStyleMask::borderless), store(std::move(frameStore))
{
    setWindowTitle("Frame Information");
    // The panel is exactly as large as its content and follows it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* hosting = new ImmediatelyRespondingHostingView(this);
    auto* hostingLayout = new QVBoxLayout(hosting);
    hostingLayout->setContentsMargins(0, 0, 0, 0);
    view_ = new FrameInfoView(ViewEnvironment{&Theme::shared(), store->isActive.get(), true}, *store, hosting);
    hostingLayout->addWidget(view_);
    layout->addWidget(hosting);
    adjustSize();
    hosting->setFocus();
}

FrameInfoWindow::~FrameInfoWindow() = default;

void FrameInfoWindow::keyPressEvent(QKeyEvent* event) { FrameWindow::handleKey(*store, event); }

} // namespace solvandra
