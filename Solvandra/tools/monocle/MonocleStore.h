#pragma once

#include "platform/Published.h"

namespace solvandra {

// The state of one Monocle instance. It has no settings yet.
class MonocleStore {
public:
    MonocleStore() = default;
    ~MonocleStore();
    MonocleStore(const MonocleStore&) = delete;
    MonocleStore& operator=(const MonocleStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};

    void teardown() {}
    void reset() {}
    void save() const {}
    static void resetSettings() {}
};

} // namespace solvandra
