/*
 * Gives each guide orientation its display title; a value outside both cases yields an empty
 * string.
 */
#include "tools/guide/GuideType.h"

namespace solvandra {

QString displayName(GuideType type)
{
    switch (type) {
    case GuideType::vertical:
        return QStringLiteral("Vertical");
    case GuideType::horizontal:
        return QStringLiteral("Horizontal");
    }
    return {};
}

} // namespace solvandra
