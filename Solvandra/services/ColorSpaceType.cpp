/*
 * Turns a colour space choice into the name shown to the user. For native it finds the screen
 * under the pointer, looks up that screen's position in Screens::list() and asks for that
 * display's profile description, falling back to "Native".
 */
#include "services/ColorSpaceType.h"

#include "platform/PointerSource.h"
#include "platform/Screens.h"
#include "services/ColorConversion.h"
#include "services/ScreenService.h"

namespace solvandra {

namespace {

// The description of the profile of the screen containing the point; empty with no screen there.
QString screenProfileName(Point at)
{
    const auto screen = ScreenService::shared().screen(at);
    if (!screen)
        return {};
    const auto screens = Screens::list();
    // The screen's position in Screens::list() is the display index that displayProfileDescription
    // takes. A screen missing from the list gives an empty name.
    for (std::size_t index = 0; index < screens.size(); ++index) {
        if (screens[index] == *screen)
            return displayProfileDescription(int(index));
    }
    return {};
}

} // namespace

QString description(ColorSpaceType type)
{
    switch (type) {
    case ColorSpaceType::native: {
        const QString name = screenProfileName(PointerSource::shared().mouseLocation());
        return name.isEmpty() ? QStringLiteral("Native") : name;
    }
    case ColorSpaceType::srgb:
        return QStringLiteral("sRGB");
    case ColorSpaceType::adobe:
        return QStringLiteral("Adobe");
    case ColorSpaceType::generic:
        return QStringLiteral("Generic");
    }
    // Reached only for a value outside the four enumerators, which gives an empty name.
    return {};
}

} // namespace solvandra
