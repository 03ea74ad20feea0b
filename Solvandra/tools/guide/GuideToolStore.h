#pragma once

#include "platform/Published.h"

namespace solvandra {

// The state of one Guide instance. It has no settings yet.
class GuideToolStore {
public:
    GuideToolStore() = default;
    ~GuideToolStore();
    GuideToolStore(const GuideToolStore&) = delete;
    GuideToolStore& operator=(const GuideToolStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};

    void teardown() {}
    void reset() {}
    void save() const {}
    static void resetSettings() {}
};

} // namespace solvandra
