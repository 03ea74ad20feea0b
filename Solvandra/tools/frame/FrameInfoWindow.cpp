/*
 * Builds the borderless panel that hosts a FrameInfoView for a shared FrameStore and sends its key
 * presses to the tool's shortcut handler.
 */
#include "tools/frame/FrameInfoWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/HostingView.h"
#include "common/Theme.h"
#include "tools/frame/FrameInfoView.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/FrameWindow.h"

#include <QKeyEvent>

namespace solvandra {

FrameInfoWindow::FrameInfoWindow(std::shared_ptr<FrameStore> frameStore)
    : AttachedWindow(Rect{0, 0, 0, 0}, WindowStyleMask::borderless), store(std::move(frameStore))
{
    setWindowTitle("Frame Information");
    // The panel is exactly as large as its content and follows it.
    view_ = new FrameInfoView(ViewEnvironment{&Theme::shared(), store->isActive.get(), true}, *store, this);
    auto* hosting = setContentView(view_, ContentSizing::windowFitsContent);
    // The zero rectangle above is replaced here by the content's size.
    adjustSize();
    hosting->setFocus();
}

FrameInfoWindow::~FrameInfoWindow() = default;

// Every key goes to the tool's handler; the base class never sees it.
void FrameInfoWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store, *event); }

} // namespace solvandra
