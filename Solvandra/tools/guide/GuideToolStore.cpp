#include "tools/guide/GuideToolStore.h"

#include "platform/Diagnostics.h"

namespace solvandra {

GuideToolStore::~GuideToolStore() { printDeinit(typeid(*this)); }

} // namespace solvandra
