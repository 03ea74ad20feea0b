#pragma once

#include "base/Cancellable.h"
#include "base/Published.h"
#include "touchbar/TouchBar.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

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

protected:
    // A new bar of these items, in order, made by this provider: what makeTouchBar() and a
    // popover's bar usually are.
    std::shared_ptr<TouchBar> barOf(std::vector<QString> identifiers);

private:
    std::shared_ptr<TouchBar> touchBar_;
    PassthroughSubject<Void> touchBarChanged_;
};

} // namespace solvandra
