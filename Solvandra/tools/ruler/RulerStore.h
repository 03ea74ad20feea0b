#pragma once

#include "platform/DefaultsKey.h"
#include "platform/Published.h"

namespace solvandra {

// The state of one Ruler instance. So far it keeps one setting, the measuring length in points.
class RulerStore {
public:
    struct Keys {
        static const DefaultsKey<double>& length();
    };

    RulerStore();
    ~RulerStore();
    RulerStore(const RulerStore&) = delete;
    RulerStore& operator=(const RulerStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isActive{false, &objectWillChange};
    Published<double> length;

    void teardown() {}
    void reset();
    void save() const;
    static void resetSettings();
};

} // namespace solvandra
