#include "services/ColorSpaceType.h"

#include "services/ColorConversion.h"

namespace solvandra {

QString description(ColorSpaceType type)
{
    switch (type) {
    case ColorSpaceType::native: {
        const QString name = displayProfileDescription();
        return name.isEmpty() ? QStringLiteral("Native") : name;
    }
    case ColorSpaceType::srgb:
        return QStringLiteral("sRGB");
    case ColorSpaceType::adobe:
        return QStringLiteral("Adobe");
    case ColorSpaceType::generic:
        return QStringLiteral("Generic");
    }
    return {};
}

} // namespace solvandra
