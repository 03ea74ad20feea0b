/*
 * Gives each tour slide a display title and the name of its bundle picture.
 */
#include "preferences/TourSlide.h"

#include "SolvandraTool/ToolMetadata.h"

namespace solvandra {

QString title(TourSlide slide)
{
    switch (slide) {
    case TourSlide::start:
        return QStringLiteral("Welcome Start");
    case TourSlide::palette:
        return QStringLiteral("Tool Palette");
    case TourSlide::lens:
        return QStringLiteral("Lens");
    case TourSlide::ruler:
        return QStringLiteral("Ruler");
    // Named after the tool, as the catalogue names it.
    case TourSlide::frame:
        return ToolMetadata::of(ToolType::frame).title;
    case TourSlide::guide:
        return QStringLiteral("Guide");
    case TourSlide::monocle:
        return QStringLiteral("Monocle");
    case TourSlide::crosshair:
        return QStringLiteral("Crosshair");
    case TourSlide::shortcuts:
        return QStringLiteral("Shortcuts Viewer");
    case TourSlide::theme:
        return QStringLiteral("Colors themes, Light and Dark modes");
    case TourSlide::end:
        return QStringLiteral("Welcome End");
    }
    // This is reached only for a value outside the enumeration, and it yields an empty title.
    return {};
}

// For example, the crosshair slide's picture is named tour-crosshair.
QString imageName(TourSlide slide) { return QStringLiteral("tour-") + QString::fromStdString(rawValue(slide)); }

} // namespace solvandra
