/*
 * Moves the tour's index one step or to a chosen slide, each time inside an ease-out animation,
 * and ignores moves past either end.
 */
#include "preferences/TourStore.h"

#include "base/Animation.h"
#include "base/Diagnostics.h"
#include "preferences/TourSlide.h"

namespace solvandra {

namespace {

void moveAnimated(Published<int>& index, int position)
{
    // The assignment publishes inside the animation, so sinks see it through currentAnimation().
    withAnimation(Animation::easeOut(TourStore::slideAnimationDuration), [&] { index = position; });
}

} // namespace

// Assigning tab in the body publishes it, unlike the member initialiser.
TourStore::TourStore(TourTab tab) { this->tab = tab; }

TourStore::~TourStore() { printDeinit(typeid(*this)); }

void TourStore::next()
{
    if (index.get() < tourSlideCount - 1)
        moveAnimated(index, index.get() + 1);
}

void TourStore::previous()
{
    if (index.get() > 0)
        moveAnimated(index, index.get() - 1);
}

void TourStore::select(int position)
{
    if (position >= 0 && position < tourSlideCount)
        moveAnimated(index, position);
}

} // namespace solvandra
