#pragma once

#include <optional>
#include <utility>

namespace solvandra {

// How a change of a published value should be shown: stores say it, views that follow the value
// carry it out. Stores keep their values exact; only what the views draw moves over time.
struct Animation {
    enum class Curve { easeInOut, easeOut, spring };

    Curve curve = Curve::easeInOut;
    double duration = 0.35; // seconds; for a spring, the time it is given to settle
    double response = 0; // spring: seconds of one undamped oscillation
    double dampingFraction = 1; // spring: 1 settles without overshoot, less overshoots

    // The animation of an unqualified "animated" change.
    static Animation standard() { return {}; }
    static Animation easeOut(double seconds) { return {Curve::easeOut, seconds, 0, 1}; }
    static Animation spring(double response, double dampingFraction)
    {
        return {Curve::spring, 2.5 * response, response, dampingFraction};
    }

    // The share of the way from the start to the end at `progress` (0 to 1) of the duration; a
    // spring may pass 1 before it settles there.
    double value(double progress) const;
};

// The animation of the change being made now, if the code making it asked for one.
std::optional<Animation> currentAnimation();

namespace detail {
std::optional<Animation>& animationOfCurrentChange();
} // namespace detail

// Makes the changes of `body` under `animation`: views that see them while it runs animate them.
template <class F> void withAnimation(const Animation& animation, F&& body)
{
    auto& current = detail::animationOfCurrentChange();
    const auto outer = std::exchange(current, animation);
    struct Restore {
        std::optional<Animation>& slot;
        std::optional<Animation> value;
        ~Restore() { slot = value; }
    } restore{current, outer};
    std::forward<F>(body)();
}

} // namespace solvandra
