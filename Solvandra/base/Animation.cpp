/*
 * Keeps the animation of the change in progress in a single function-local slot, which
 * withAnimation swaps in and restores and currentAnimation() reads. value() maps clamped progress
 * through one of three curves: a smoothstep, a quadratic ease-out, or a damped spring.
 */
#include "base/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solvandra {

namespace detail {
std::optional<Animation>& animationOfCurrentChange()
{
    static std::optional<Animation> current;
    return current;
}
} // namespace detail

std::optional<Animation> currentAnimation() { return detail::animationOfCurrentChange(); }

double Animation::value(double progress) const
{
    const double p = std::clamp(progress, 0.0, 1.0);
    switch (curve) {
    case Curve::easeInOut:
        // Smoothstep: p = 0.25 gives 0.15625, and p = 0.5 gives 0.5.
        return p * p * (3 - 2 * p);
    case Curve::easeOut:
        // For example, p = 0.5 gives 0.75.
        return 1 - (1 - p) * (1 - p);
    case Curve::spring: {
        // A response that is zero, negative or NaN fails the comparison, so the value jumps
        // straight to the end.
        if (p >= 1 || !(response > 0))
            return 1;
        // A damped spring released from rest at the start, pulled towards the end.
        const double t = p * duration;
        // Turns the undamped period in seconds into an angular frequency.
        const double omega = 2 * std::numbers::pi / response;
        const double zeta = std::clamp(dampingFraction, 0.0, 1.0);
        // The critically damped form, which reaches 1 without overshooting.
        if (zeta >= 1)
            return 1 - (1 + omega * t) * std::exp(-omega * t);
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        // The underdamped form, which oscillates about 1 with a shrinking amplitude.
        return 1 - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    }
    return 1;
}

} // namespace solvandra
