#pragma once

#include "base/Cancellable.h"
#include "base/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace solvandra {

// Two-way access to a value that a view's user owns. A binding over a published value also tells
// the view when the value changes elsewhere, so the view can follow it.
template <class T> struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
    // Subscribes to later changes (called with the new value); empty when the owner gives none.
    std::function<Cancellable(std::function<void(const T&)>)> observe;

    static Binding to(Published<T>& published)
    {
        Published<T>* source = &published;
        return Binding{
            [source] { return source->get(); },
            [source](const T& value) { source->set(value); },
            [source](std::function<void(const T&)> fn) { return source->sink(std::move(fn)); },
        };
    }

    // A binding over a value of its own, for views whose user keeps no state.
    static Binding constant(T initial)
    {
        auto value = std::make_shared<T>(std::move(initial));
        return Binding{[value] { return *value; }, [value](const T& next) { *value = next; }, {}};
    }
};

} // namespace solvandra
