#pragma once

#include "base/Published.h"
#include "tools/guide/GuideType.h"

#include <QUuid>

#include <memory>

namespace solvandra {

class GuideGroupStore;

// One guide on one screen: its orientation, its offset in the group window's points (x from the
// left edge for a vertical guide, y down from the top edge for a horizontal one), its selection
// and lock. The offset is always a whole number from 0 to the window's extent minus 1.
class GuideStore {
public:
    // The offset given is clamped to the group's window; the group's gaps are not recomputed
    // (callers assign the group's guides or write the offset afterwards).
    GuideStore(GuideType type, GuideGroupStore& group, double offset);
    ~GuideStore();
    GuideStore(const GuideStore&) = delete;
    GuideStore& operator=(const GuideStore&) = delete;

    ObjectWillChange objectWillChange;
    const GuideType type;
    Published<bool> isSelected{false, &objectWillChange};
    // Locked guides stay put when dragged or distributed; keyboard moves still move them.
    Published<bool> isLocked{false, &objectWillChange};
    const QUuid id = QUuid::createUuid();

    double offset() const { return offset_.get(); }
    // Stores the clamped value and recomputes the group's gaps of this guide's type.
    void setOffset(double value);
    Publisher<double> offsetPublisher() const { return offset_.publisher(); }

    // floor(max(0, min(value, extent - 1))), the extent being the group window's width for a
    // vertical guide and its height for a horizontal one (0 without a window).
    double clamp(double value) const;

    // The group holding the guide; none once it is gone.
    std::shared_ptr<GuideGroupStore> group() const { return group_.lock(); }

private:
    // Before offset_: the initial offset is clamped through the group.
    std::weak_ptr<GuideGroupStore> group_;
    Published<double> offset_;
};

} // namespace solvandra
