#pragma once

#include "platform/KeyEvent.h"
#include "tools/ruler/RulerStore.h"

#include <QPointF>

#include <optional>

namespace solvandra {

// The resize drag of an end handle. Its translation is measured in the handle's own space, which
// moves with the handle and turns with the ruler: each change resizes the ruler by what still
// separates the handle from the pointer along the ruler's axis, so the handle follows the pointer
// and motion across the axis does nothing. It starts once the pointer is 5 points from the press.
class CaliperResizeModifier {
public:
    static constexpr double minimumDistance = 5;

    CaliperResizeModifier(CaliperSide side, RulerStore& store) : caliperSide_(side), store_(store) {}

    CaliperSide caliperSide() const { return caliperSide_; }

    // A press at a point of the handle's own space.
    void began(QPointF inHandle);
    // The pointer now, in the handle's own space as the handle lies now; Shift among the flags
    // snaps the length to whole small ticks.
    void changed(QPointF inHandle, ModifierFlags flags);
    void ended();

    bool isActive() const { return start_.has_value(); }
    bool hasStarted() const { return started_; }

private:
    CaliperSide caliperSide_;
    RulerStore& store_;
    std::optional<QPointF> start_;
    bool started_ = false;
};

} // namespace solvandra
