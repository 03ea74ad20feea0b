/*
 * Maps each sensitivity to its colour-difference threshold and to its display title.
 */
#include "tools/crosshair/SensitivityType.h"

namespace solvandra {

std::uint32_t threshold(SensitivityType sensitivity)
{
    switch (sensitivity) {
    case SensitivityType::low:
        return 20;
    case SensitivityType::medium:
        return 6;
    case SensitivityType::high:
        return 2;
    }
    // A value outside the enum gets medium's threshold, 6.
    return 6;
}

QString title(SensitivityType sensitivity)
{
    switch (sensitivity) {
    case SensitivityType::low:
        return "Low";
    case SensitivityType::medium:
        return "Medium";
    case SensitivityType::high:
        return "High";
    }
    return {};
}

} // namespace solvandra
