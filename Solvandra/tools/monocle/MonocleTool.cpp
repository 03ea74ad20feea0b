#include "tools/monocle/MonocleTool.h"

#include "base/Diagnostics.h"
#include "platform/PointerSource.h"
#include "platform/ScreenChanges.h"
#include "services/ScreenService.h"
#include "tools/monocle/MonocleWindow.h"

namespace solvandra {

MonocleTool::MonocleTool(QUuid id) : ConnectedTool(id) {}

MonocleTool::~MonocleTool()
{
    screenSubscription_.cancel();
    printDeinit(typeid(*this));
}

SolvandraTool::WindowList MonocleTool::createWindows()
{
    const auto screen = ScreenService::shared().screen(PointerSource::shared().mouseLocation());
    if (!screen)
        return {};
    window_ = FloatingWindow::make<MonocleWindow>(store, screen->frame);
    store->window = window_;
    return {window_};
}

void MonocleTool::didOpen()
{
    // A screen that changes size or goes away takes the window's frame with it: follow the
    // location again against the screens as they are now.
    screenSubscription_ = ScreenChanges::shared().screenParametersChanged().sink(
        [this](const Void&) { store->location = store->location.get(); });
}

void MonocleTool::close()
{
    screenSubscription_.cancel();
    window_.reset();
    ConnectedTool::close();
}

} // namespace solvandra
