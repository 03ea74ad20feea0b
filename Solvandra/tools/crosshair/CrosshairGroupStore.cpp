/*
 * Defines the group's destructor, which only reports its teardown to diagnostics.
 */
#include "tools/crosshair/CrosshairGroupStore.h"

#include "base/Diagnostics.h"

namespace solvandra {

CrosshairGroupStore::~CrosshairGroupStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
