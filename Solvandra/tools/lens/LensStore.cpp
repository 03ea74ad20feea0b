#include "tools/lens/LensStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

LensStore::~LensStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
