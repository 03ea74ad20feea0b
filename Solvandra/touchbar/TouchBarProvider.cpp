#include "touchbar/TouchBarProvider.h"

namespace solvandra {

std::shared_ptr<TouchBar> TouchBarProvider::touchBar()
{
    if (!touchBar_)
        touchBar_ = makeTouchBar();
    return touchBar_;
}

void TouchBarProvider::setTouchBar(std::shared_ptr<TouchBar> bar)
{
    touchBar_ = std::move(bar);
    touchBarChanged_.send(Void{});
}

Cancellable TouchBarProvider::observeTouchBar(std::function<void()> changed)
{
    return touchBarChanged_.sink([changed = std::move(changed)](const Void&) { changed(); });
}

} // namespace solvandra
