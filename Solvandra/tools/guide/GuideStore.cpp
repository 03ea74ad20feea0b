/*
 * Keeps a guide's offset inside its group's window: the constructor and setOffset pass values
 * through clamp, and setOffset then has the group recompute its gaps.
 */
#include "tools/guide/GuideStore.h"

#include "base/Diagnostics.h"
#include "tools/guide/GuideGroupStore.h"

#include <algorithm>
#include <cmath>

namespace solvandra {

GuideStore::GuideStore(GuideType type, GuideGroupStore& group, double offset)
    : type(type), group_(group.weak_from_this()), offset_(clamp(offset), &objectWillChange)
{
}

GuideStore::~GuideStore() { printDeinit(typeid(*this)); }

void GuideStore::setOffset(double value)
{
    offset_ = clamp(value);
    if (auto owner = group())
        owner->updateGaps(type);
}

double GuideStore::clamp(double value) const
{
    const auto owner = group();
    const double extent = owner ? owner->extent(type) : 0;
    if (std::isnan(value))
        return 0;
    // Extent 800: 799.7 gives floor(799.7) = 799, -3 gives 0; extent 0 always gives 0.
    return std::floor(std::max(0.0, std::min(value, extent - 1)));
}

} // namespace solvandra
