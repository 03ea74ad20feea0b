#include "tools/monocle/MonocleStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

MonocleStore::~MonocleStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
