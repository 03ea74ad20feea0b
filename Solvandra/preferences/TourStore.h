#pragma once

#include "base/Published.h"

namespace solvandra {

// The tour window's two tabs: the slides, and the release notes.
enum class TourTab { welcome, whatsNew };

// The state of one opening of the tour, shared by the tour window's views and any other control
// that moves through the slides (a Touch Bar navigator). A plain observable store: it announces
// every change on objectWillChange, then on the property's own publisher, before the value
// changes.
//
// Published properties:
// - index: the position in TourSlide's allCases() of the slide shown. Starts at 0; the operations
//   below keep it from 0 to tourSlideCount - 1. Every move made by next(), previous() and
//   select() is published inside an ease-out animation (currentAnimation() in a sink), so views
//   that follow it slide to the new slide.
// - isActive: whether the tour window is the key window; starts false. The window sets it.
// - tab: the tab shown. Changing it leaves index alone, so the slides come back where they were.
class TourStore {
public:
    // The animation of every move between slides.
    static constexpr double slideAnimationDuration = 0.35;

    // Starts on the first slide, then publishes `tab` as the tab shown.
    explicit TourStore(TourTab tab);
    ~TourStore();
    TourStore(const TourStore&) = delete;
    TourStore& operator=(const TourStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<int> index{0, &objectWillChange};
    Published<bool> isActive{false, &objectWillChange};
    Published<TourTab> tab{TourTab::welcome, &objectWillChange};

    // One slide on; nothing on the last.
    void next();
    // One slide back; nothing on the first.
    void previous();
    // Straight to the slide at `position` (page dots, the start slide's tool buttons); a position
    // outside the slides is ignored.
    void select(int position);
};

} // namespace solvandra
