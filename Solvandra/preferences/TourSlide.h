#pragma once

#include "base/RawValue.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace solvandra {

// The tour's eleven slides in the order they are shown; a slide's position in allCases() is the
// tour's index that shows it. Each slide's picture is the bundle image "tour-" + its raw value.
enum class TourSlide { start, palette, lens, ruler, frame, guide, monocle, crosshair, shortcuts, theme, end };

template <> struct RawValues<TourSlide> {
    static constexpr std::array<std::pair<TourSlide, std::string_view>, 11> table{{
        {TourSlide::start, "start"},
        {TourSlide::palette, "palette"},
        {TourSlide::lens, "lens"},
        {TourSlide::ruler, "ruler"},
        {TourSlide::frame, "frame"},
        {TourSlide::guide, "guide"},
        {TourSlide::monocle, "monocle"},
        {TourSlide::crosshair, "crosshair"},
        {TourSlide::shortcuts, "shortcuts"},
        {TourSlide::theme, "theme"},
        {TourSlide::end, "end"},
    }};
};

inline constexpr int tourSlideCount = static_cast<int>(RawValues<TourSlide>::table.size());

// What the slide's page dot shows as its tooltip.
QString title(TourSlide slide);

// The name of the slide's picture in the bundle: "tour-" followed by the raw value.
QString imageName(TourSlide slide);

} // namespace solvandra
