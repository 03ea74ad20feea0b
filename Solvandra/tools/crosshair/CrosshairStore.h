#pragma once

#include "platform/Published.h"

namespace solvandra {

// The state of one Crosshair instance. It has no settings yet.
class CrosshairStore {
public:
    CrosshairStore() = default;
    ~CrosshairStore();
    CrosshairStore(const CrosshairStore&) = delete;
    CrosshairStore& operator=(const CrosshairStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};

    void teardown() {}
    void reset() {}
    void save() const {}
    static void resetSettings() {}
};

} // namespace solvandra
