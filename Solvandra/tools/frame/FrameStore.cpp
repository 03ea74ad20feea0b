#include "tools/frame/FrameStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

FrameStore::~FrameStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
