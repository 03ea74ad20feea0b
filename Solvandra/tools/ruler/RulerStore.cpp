#include "tools/ruler/RulerStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

const DefaultsKey<double>& RulerStore::Keys::length()
{
    static const DefaultsKey<double> key{"ruler.length", 300};
    return key;
}

RulerStore::RulerStore() : length(Keys::length().read(), &objectWillChange) {}

RulerStore::~RulerStore() { printDeinit(typeid(*this)); }

void RulerStore::reset() { length = Keys::length().defaultValue(); }

void RulerStore::save() const { Keys::length().write(length); }

void RulerStore::resetSettings() { Keys::length().writeDefault(); }

} // namespace solvandra
