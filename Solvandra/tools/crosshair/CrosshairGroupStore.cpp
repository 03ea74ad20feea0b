#include "tools/crosshair/CrosshairGroupStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

CrosshairGroupStore::~CrosshairGroupStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
