/*
 * Returns a one-character string for each of the four corners; the empty return after the switch
 * is reached only for a value outside the enumerators.
 */
#include "tools/frame/CornerType.h"

namespace solvandra {

QString symbol(CornerType corner)
{
    switch (corner) {
    case CornerType::topLeft:
        return QString(QChar(0x25E4));
    case CornerType::topRight:
        return QString(QChar(0x25E5));
    case CornerType::bottomRight:
        return QString(QChar(0x25E2));
    case CornerType::bottomLeft:
        return QString(QChar(0x25E3));
    }
    return {};
}

} // namespace solvandra
