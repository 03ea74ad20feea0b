#include "tools/frame/FrameTool.h"

#include "common/WindowPlacer.h"
#include "platform/ApplicationActive.h"
#include "base/Diagnostics.h"
#include "tools/frame/FrameInfoWindow.h"
#include "tools/frame/FrameWindow.h"

namespace solvandra {

FrameTool::~FrameTool()
{
    subscriptions_.clear();
    printDeinit(typeid(*this));
}

SolvandraTool::WindowList FrameTool::createWindows()
{
    auto frame = FloatingWindow::make<FrameWindow>(store, store->frame);
    frameWindow_ = frame;
    store->window = frame;
    // A golden-grid Frame opens with the golden proportions.
    store->modeChanged(store->mode);

    infoWindow_ = FloatingWindow::make<FrameInfoWindow>(store);
    infoWindow_->side = AnchorSide::top;
    infoWindow_->offset = Point{0, 1};
    // Of the frame's kind from the start, as it becomes once attached: a panel first shown as a
    // managed window and turned into an overlay is unmapped again by a window manager that lets
    // go of it late (KWin), and the first clicks on it are lost.
    infoWindow_->setOverlay(frame->isOverlay());
    store->infoWindow = infoWindow_;

    // Beside the windows already open rather than over them, with its panel when it shows.
    std::vector<Rect> panels;
    if (store->hasOverlay.get())
        panels.push_back(infoWindow_->frameNextTo(frame->frame()));
    WindowPlacer::place(*frame, panels);
    return {frame, infoWindow_};
}

void FrameTool::observeStore()
{
    // The panel comes and goes with the store's overlay flag, the current value first.
    subscriptions_.push_back(store->hasOverlay.sink([this](bool shown) {
        auto frame = frameWindow_.lock();
        if (!frame || !infoWindow_)
            return;
        if (shown)
            infoWindow_->attach(frame.get());
        else if (infoWindow_->isAttached())
            infoWindow_->detach();
    }));
    // Clicks pass through the frame to other applications until the user activates this one.
    subscriptions_.push_back(ApplicationActive::activePublisher().sink([this](bool active) {
        if (auto frame = frameWindow_.lock())
            frame->setApplicationActive(active);
    }));
}

void FrameTool::close()
{
    for (auto& subscription : subscriptions_)
        subscription.cancel();
    subscriptions_.clear();
    infoWindow_.reset();
    ConnectedTool::close();
}

} // namespace solvandra
