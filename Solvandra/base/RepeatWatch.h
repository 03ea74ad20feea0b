#pragma once

#include "base/Cancellable.h"
#include "base/Published.h"

#include <cstdint>
#include <vector>

namespace solvandra {

// Tells a view that follows an observable object whether everything the object announced since
// the view last asked was the same value assigned again to one of the watched properties: a
// capture of a screen that did not change, which needs no refresh and no redraw.
class RepeatWatch {
public:
    RepeatWatch() = default;
    RepeatWatch(const RepeatWatch&) = delete;
    RepeatWatch& operator=(const RepeatWatch&) = delete;

    // Counts the announcements of the object.
    void follow(ObjectWillChange& owner)
    {
        subscriptions_.push_back(owner.sink([this](const Void&) { ++announced_; }));
    }

    // Counts the assignments that leave property as it was. Subscribers hear a value before it
    // is stored, so the property still holds the one it replaces.
    template <class T> void watch(const Published<T>& property)
    {
        const std::uint64_t before = repeated_;
        subscriptions_.push_back(property.publisher().sink([this, &property](const T& next) {
            if (next == property.get())
                ++repeated_;
        }));
        repeated_ = before; // the value handed over on subscribing was not assigned
    }

    // Whether there were announcements and each was a repeat; counting starts afresh.
    bool onlyRepeats()
    {
        const bool repeats = announced_ > 0 && announced_ == repeated_;
        announced_ = 0;
        repeated_ = 0;
        return repeats;
    }

private:
    std::uint64_t announced_ = 0;
    std::uint64_t repeated_ = 0;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
