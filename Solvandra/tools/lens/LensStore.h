#pragma once

#include "platform/Published.h"

namespace solvandra {

// The state of one Lens instance. It has no settings yet.
class LensStore {
public:
    LensStore() = default;
    ~LensStore();
    LensStore(const LensStore&) = delete;
    LensStore& operator=(const LensStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};

    void teardown() {}
    void reset() {}
    void save() const {}
    static void resetSettings() {}
};

} // namespace solvandra
