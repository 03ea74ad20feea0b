#pragma once

#include "platform/KeyEvent.h"
#include "base/Published.h"
#include "services/DistanceInfo.h"
#include "platform/WindowHandle.h"
#include "tools/guide/GuideStore.h"
#include "tools/guide/GuideType.h"

#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

namespace solvandra {

class GuideToolStore;

// The guides of one screen and everything done to them: selecting, dragging with snapping to
// edges on screen, moving by keys, removing, selecting all, locking and distributing, with the
// gaps between neighbouring guides and the counts of each type kept current.
//
// Made with std::make_shared (its guides refer back to it weakly). Guide offsets are points of
// the group's window, which covers the screen; the extent of a type is that window's width
// (vertical) or height (horizontal), 0 without a window.
class GuideGroupStore : public std::enable_shared_from_this<GuideGroupStore> {
public:
    // The space between two neighbouring boundaries along one axis: 0, the guides' offsets in
    // ascending order, extent - 1. A new id each time the gaps are computed.
    struct Gap {
        double start = 0;
        double end = 0;
        QUuid id;
        bool operator==(const Gap&) const = default;
    };
    using GuideList = std::vector<std::shared_ptr<GuideStore>>;

    // Snapping measures with this colour threshold (the medium sensitivity) and snaps to an edge
    // at most this many pixels from the pointer.
    static constexpr std::uint32_t snapThreshold = 6;
    static constexpr int snapReach = 10;

    // screenId: the screen's number (ScreenRegistry::screenNumber); parentStore is told of every
    // change of the guides list.
    explicit GuideGroupStore(int screenId, std::weak_ptr<GuideToolStore> parentStore = {});
    ~GuideGroupStore();
    GuideGroupStore(const GuideGroupStore&) = delete;
    GuideGroupStore& operator=(const GuideGroupStore&) = delete;

    // The group of no screen (number -1, no window, no tool store): the tool's active group until
    // a real screen's group is activated. Adding a guide to it does nothing.
    static const std::shared_ptr<GuideGroupStore>& placeholder();

    ObjectWillChange objectWillChange;
    const int screenId;
    // The screen's guide window; set by the tool right after making it, empty once it is gone.
    std::weak_ptr<WindowHandle> window;
    // True while the group's window is the key window.
    Published<bool> isActive{false, &objectWillChange};

    // The guides in the order they were added or restored.
    const GuideList& guides() const { return guides_.get(); }
    // Every change of the list (assigning, emptying, adding or removing in place) tells the tool
    // store and leaves both counts and both gap lists describing the new list.
    void setGuides(GuideList guides);
    template <class F> void modifyGuides(F&& change)
    {
        GuideList copy = guides();
        change(copy);
        setGuides(std::move(copy));
    }

    // Current after every change of the guides list and of a guide's offset.
    Published<std::vector<Gap>> verticalGaps{{}, &objectWillChange};
    Published<std::vector<Gap>> horizontalGaps{{}, &objectWillChange};
    Published<int> verticalGuideCount{0, &objectWillChange};
    Published<int> horizontalGuideCount{0, &objectWillChange};

    bool showDistances() const { return showDistances_.get(); }
    // Switching on recomputes both gap lists first.
    void setShowDistances(bool show);
    Publisher<bool> showDistancesPublisher() const { return showDistances_.publisher(); }

    // The window's width (vertical) or height (horizontal) in points; 0 without a window.
    double extent(GuideType type) const;
    // Recomputes the gap list of a type from the guides' offsets.
    void updateGaps(GuideType type);

    // A press on a guide, with the modifiers held: command toggles it alone (and wins over
    // shift), shift adds it, a plain press selects it and nothing else.
    void select(GuideStore& guide, ModifierFlags modifiers);
    // A drag of a selected guide to a position along its axis (window points): every selected,
    // unlocked guide of its type moves by floor(position - the dragged guide's offset), after
    // snapping while Shift is held.
    void drag(GuideStore& guide, double position);
    // The position, or with Shift held the nearest edge on screen within snapReach of the pointer.
    double snapToEdge(GuideType type, double position) const;
    // The snapping rule for one measurement (pivot and runs in window points): the edge before
    // the pivot (left, above) when within reach, else the one after it, else the position.
    static double snapped(GuideType type, double position, const DistanceInfo& measurement);
    // Keyboard moves: every selected guide of the type, locked ones too, by delta points.
    void moveSelected(GuideType type, double delta);
    // Removes the selected guides of both types, locked ones too.
    void removeSelected();
    // Selects every guide of the type, or deselects them all when all are selected.
    void toggleSelectAll(GuideType type);
    // Each selected guide inverts its own lock.
    void toggleLock();
    // Spreads the unlocked guides of the type evenly from 0 to extent - 1, in offset order.
    void distribute(GuideType type);

    // Adds an unselected, unlocked guide at the pointer (converted into the window's points and
    // clamped); nothing without a window.
    void addGuide(GuideType type);
    // Adds an unselected, unlocked guide at an offset (clamped).
    void appendGuide(GuideType type, double offset);

private:
    void guidesChanged();

    Published<GuideList> guides_{{}, &objectWillChange};
    Published<bool> showDistances_{false, &objectWillChange};
    std::weak_ptr<GuideToolStore> parentStore_;
};

} // namespace solvandra
