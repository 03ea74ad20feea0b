#pragma once

#include <utility>

namespace solvandra {

// Marks changes as animated: a view that sees a value change while the change runs inside
// withAnimation() moves to the new value over defaultDuration instead of jumping (guides glide
// to the places a distribution gives them). Stores say which changes animate; views decide how.
class Animation {
public:
    static constexpr int defaultDuration = 350; // milliseconds, ease in and out

    // Whether the change being made now runs inside withAnimation().
    static bool isAnimating() { return depth() > 0; }

    template <class F>
    friend void withAnimation(F&& change);

private:
    static int& depth()
    {
        static int nesting = 0;
        return nesting;
    }
};

// Runs the change as one animated change (nested calls stay animated).
template <class F>
void withAnimation(F&& change)
{
    struct Scope {
        Scope() { ++Animation::depth(); }
        ~Scope() { --Animation::depth(); }
    } scope;
    std::forward<F>(change)();
}

} // namespace solvandra
