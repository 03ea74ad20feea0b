/*
 * Providers make their bar lazily and announce each replacement to observers. touchBar() makes a
 * bar on the first call and again after a null replacement, and setTouchBar notifies even when the
 * new bar is null.
 */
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

std::shared_ptr<TouchBar> TouchBarProvider::barOf(std::vector<QString> identifiers)
{
    auto bar = std::make_shared<TouchBar>();
    bar->setDelegate(this);
    bar->defaultItemIdentifiers = std::move(identifiers);
    return bar;
}

Cancellable TouchBarProvider::observeTouchBar(std::function<void()> changed)
{
    return touchBarChanged_.sink([changed = std::move(changed)](const Void&) { changed(); });
}

} // namespace solvandra
