#include "tools/crosshair/CrosshairStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

CrosshairStore::~CrosshairStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
