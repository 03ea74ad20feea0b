#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <functional>

namespace solvandra {

// The pointer anywhere on screen: where it is, and monitors of its motion. A monitor handler runs
// on the main thread for every pointer motion with no button or with the left button held
// (mouse moved and left mouse dragged); motion with only the right or middle button does not
// count. A global monitor sees motion over other applications' windows, a local monitor motion
// over this application's own windows; together they see every motion once.
class PointerSource {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void()>;

    virtual ~PointerSource() = default;

    static PointerSource& shared();
    static void setShared(PointerSource* source); // nullptr: the display's own

    // The pointer now, in y-up screen points.
    virtual Point mouseLocation() = 0;

    virtual Token addGlobalMonitor(Handler handler) = 0;
    virtual Token addLocalMonitor(Handler handler) = 0;
    virtual void removeMonitor(Token token) = 0; // unknown tokens are ignored
};

} // namespace solvandra
