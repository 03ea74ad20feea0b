#pragma once

#include "platform/Published.h"

namespace solvandra {

// The state of one Frame instance. It has no settings yet.
class FrameStore {
public:
    FrameStore() = default;
    ~FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};

    void teardown() {}
    void reset() {}
    void save() const {}
    static void resetSettings() {}
};

} // namespace solvandra
