/*
 * Tracks one handle drag from press to release and forwards each change to the store's resize once
 * the pointer is past the start distance.
 */
#include "tools/ruler/CaliperResizeModifier.h"

#include <cmath>

namespace solvandra {

void CaliperResizeModifier::began(QPointF inHandle)
{
    start_ = inHandle;
    started_ = false;
}

void CaliperResizeModifier::changed(QPointF inHandle, ModifierFlags flags)
{
    // Changes that come without a press are ignored.
    if (!start_)
        return;
    const QPointF translation = inHandle - *start_;
    if (!started_) {
        // Once passed, the threshold is never checked again. A move of (3, 4) is exactly 5 points
        // and starts the drag.
        if (std::hypot(translation.x(), translation.y()) < minimumDistance)
            return;
        started_ = true;
    }
    store_.resize(translation.x(), caliperSide_ == CaliperSide::trailing, (flags & modifier::shift) != 0);
}

void CaliperResizeModifier::ended()
{
    start_.reset();
    started_ = false;
}

} // namespace solvandra
