#pragma once

#include "platform/Cancellable.h"
#include "platform/Published.h"
#include "touchbar/TouchBar.h"

#include <functional>
#include <memory>

namespace solvandra {

// An object that offers a bar while it is the key window (or, for the application delegate,
// always) and makes its items: every provider is its bar's delegate.
class TouchBarProvider : public TouchBarDelegate {
public:
    // A new bar with this provider as its delegate.
    virtual std::shared_ptr<TouchBar> makeTouchBar() = 0;

    // The provider's bar: the one made when first asked for, kept until the provider replaces it.
    std::shared_ptr<TouchBar> touchBar();
    // Replaces the bar and tells the observers: only providers whose items depend on state do.
    void setTouchBar(std::shared_ptr<TouchBar> bar);
    // Called after every replacement of the bar.
    Cancellable observeTouchBar(std::function<void()> changed);

private:
    std::shared_ptr<TouchBar> touchBar_;
    PassthroughSubject<Void> touchBarChanged_;
};

} // namespace solvandra
