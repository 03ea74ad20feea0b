/*
 * Passes the colour through unchanged and, when it is empty, first shows the unknown-colour notice
 * under the given tool icon.
 */
#include "SolvandraTool/KnownColor.h"

#include "common/Notifier.h"

namespace solvandra {

std::optional<Color> knownColorOrNotice(const std::optional<Color>& color, const QString& toolIcon)
{
    if (!color)
        Notifier::shared().show(3, Notifier::iconNotice(toolIcon, QString::fromUtf8(unknownColorNotice)));
    return color;
}

} // namespace solvandra
