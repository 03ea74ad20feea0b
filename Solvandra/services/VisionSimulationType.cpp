/*
 * Maps each vision simulation type to the label the user sees, one case per enumerator of the
 * enumeration.
 */
#include "services/VisionSimulationType.h"

namespace solvandra {

QString description(VisionSimulationType type)
{
    // The switch has no default, so an enumerator added without a case here can draw a compiler
    // warning instead of silently getting no label.
    switch (type) {
    case VisionSimulationType::normal:
        return QStringLiteral("Normal");
    case VisionSimulationType::achromatopsia:
        return QStringLiteral("Achromatopsia");
    case VisionSimulationType::achromatomaly:
        return QStringLiteral("Achromatomaly");
    case VisionSimulationType::protanopia:
        return QStringLiteral("Protanopia");
    case VisionSimulationType::dueteranopia:
        return QStringLiteral("Dueteranopia");
    case VisionSimulationType::tritanopia:
        return QStringLiteral("Tritanopia");
    case VisionSimulationType::protanomaly:
        return QStringLiteral("Protanomaly");
    case VisionSimulationType::dueteranomaly:
        return QStringLiteral("Dueteranomaly");
    case VisionSimulationType::tritanomaly:
        return QStringLiteral("Tritanomaly");
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer; it then
    // yields an empty string.
    return {};
}

} // namespace solvandra
