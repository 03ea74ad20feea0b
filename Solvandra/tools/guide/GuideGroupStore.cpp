/*
 * Keeps one screen's guides together with the state derived from them: per-type counts and the
 * gaps between neighbouring guides. setGuides replaces the list and runs guidesChanged, which
 * notifies the parent tool store and recomputes the counts and gaps. Selection, dragging with
 * optional edge snapping, moving, locking and distributing act on the GuideStore objects in the
 * list. The overlay held in window supplies the frame that gives the extent and turns pointer
 * positions into offsets.
 */
#include "tools/guide/GuideGroupStore.h"

#include "base/Animation.h"
#include "base/Diagnostics.h"
#include "platform/HeldModifiers.h"
#include "platform/PointerSource.h"
#include "platform/ScreenRegistry.h"
#include "services/DistanceDetector.h"
#include "tools/guide/GuideToolStore.h"

#include <algorithm>
#include <cmath>

namespace solvandra {

GuideGroupStore::GuideGroupStore(int screenId, std::weak_ptr<GuideToolStore> parentStore)
    : screenId(screenId), parentStore_(std::move(parentStore))
{
}

GuideGroupStore::~GuideGroupStore() { printDeinit(typeid(*this)); }

const std::shared_ptr<GuideGroupStore>& GuideGroupStore::placeholder()
{
    // Never freed: tool stores that outlive others may still hold it at exit.
    static const auto* group =
        new std::shared_ptr<GuideGroupStore>(std::make_shared<GuideGroupStore>(ScreenRegistry::placeholderNumber));
    return *group;
}

void GuideGroupStore::setGuides(GuideList guides)
{
    guides_ = std::move(guides);
    guidesChanged();
}

void GuideGroupStore::guidesChanged()
{
    // The parent hears of the change before the counts and gaps update; a parent that is already
    // gone is skipped.
    if (auto parent = parentStore_.lock())
        parent->objectWillChange.send(Void{});
    const auto count = [this](GuideType type) {
        return static_cast<int>(
            std::count_if(guides().begin(), guides().end(), [type](const auto& guide) { return guide->type == type; }));
    };
    horizontalGuideCount = count(GuideType::horizontal);
    verticalGuideCount = count(GuideType::vertical);
    updateGaps(GuideType::vertical);
    updateGaps(GuideType::horizontal);
}

void GuideGroupStore::setShowDistances(bool show)
{
    if (show) {
        updateGaps(GuideType::vertical);
        updateGaps(GuideType::horizontal);
    }
    // Gaps are recomputed before distances are switched on, so they match the current window;
    // switching off leaves the gaps as they were.
    showDistances_ = show;
}

double GuideGroupStore::extent(GuideType type) const
{
    const auto overlay = window.lock();
    if (!overlay)
        return 0;
    const Rect frame = overlay->frame();
    // Vertical guides are placed along x, so their extent is the width, and horizontal guides use
    // the height. Without a window the extent is 0.
    return type == GuideType::vertical ? frame.width() : frame.height();
}

void GuideGroupStore::updateGaps(GuideType type)
{
    // The points run from 0 to extent - 1, with this type's offsets sorted in between. With extent
    // 1000 and guides at 300 and 100 the points are 0, 100, 300 and 999, giving the gaps 0–100,
    // 100–300 and 300–999. Every recompute gives each gap a fresh id.
    std::vector<double> points{0};
    for (const auto& guide : guides()) {
        if (guide->type == type)
            points.push_back(guide->offset());
    }
    std::sort(points.begin() + 1, points.end());
    points.push_back(extent(type) - 1);

    std::vector<Gap> gaps;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        gaps.push_back(Gap{points[i], points[i + 1], QUuid::createUuid()});
    // Without a guide there is no gap worth showing.
    if (gaps.size() < 2)
        gaps.clear();
    (type == GuideType::vertical ? verticalGaps : horizontalGaps) = std::move(gaps);
}

void GuideGroupStore::select(GuideStore& guide, ModifierFlags modifiers)
{
    // Command is tested first, so command-shift toggles. Shift only adds, and a plain click leaves
    // this guide as the only one selected.
    if (modifiers & modifier::command) {
        guide.isSelected = !guide.isSelected.get();
        return;
    }
    if (modifiers & modifier::shift) {
        guide.isSelected = true;
        return;
    }
    for (const auto& each : guides())
        each->isSelected = false;
    guide.isSelected = true;
}

void GuideGroupStore::drag(GuideStore& guide, double position)
{
    // Only a selected guide drags, and it carries every other selected, unlocked guide of its type
    // by the same amount.
    if (!guide.isSelected.get())
        return;
    // The step is floored to whole points: from offset 100, a target of 103.7 moves by 3 and a
    // target of 99.5 moves by -1.
    const double target = snapToEdge(guide.type, position);
    // The dragged guide is the reference even when it is locked and stays put itself.
    const double delta = std::floor(target - guide.offset());
    const GuideList list = guides();
    for (const auto& each : list) {
        if (each->type == guide.type && each->isSelected.get() && !each->isLocked.get())
            each->setOffset(each->offset() + delta);
    }
}

double GuideGroupStore::snapToEdge(GuideType type, double position) const
{
    // Snapping needs shift held, an overlay window and a measurement from the distance detector;
    // if any is missing, the position stands.
    if (!(heldModifierFlags() & modifier::shift))
        return position;
    const auto overlay = window.lock();
    if (!overlay)
        return position;
    const auto measurement = DistanceDetector::shared().detect(overlay->windowNumber(), overlay->frame(), snapThreshold,
                                                               PointerSource::shared().mouseLocation());
    if (!measurement)
        return position;
    return snapped(type, position, *measurement);
}

double GuideGroupStore::snapped(GuideType type, double position, const DistanceInfo& measurement)
{
    const Point pivot = measurement.pivot;
    if (type == GuideType::vertical) {
        // Left is tested before right, and up before down. With pivot.x 200 and left 4 within
        // snapReach, the guide goes to 200 - 4 - 1 = 195.
        if (measurement.left <= snapReach)
            return pivot.x - measurement.left - 1;
        if (measurement.right <= snapReach)
            return pivot.x + measurement.right + 1;
        return position;
    }
    if (measurement.up <= snapReach)
        return pivot.y - measurement.up - 1;
    if (measurement.down <= snapReach)
        return pivot.y + measurement.down + 1;
    return position;
}

void GuideGroupStore::moveSelected(GuideType type, double delta)
{
    // Unlike drag, this moves locked guides too and leaves delta unrounded.
    const GuideList list = guides();
    for (const auto& each : list) {
        if (each->type == type && each->isSelected.get())
            each->setOffset(each->offset() + delta);
    }
}

void GuideGroupStore::removeSelected()
{
    modifyGuides([](GuideList& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& guide) { return guide->isSelected.get(); }),
                   list.end());
    });
}

void GuideGroupStore::toggleSelectAll(GuideType type)
{
    GuideList ofType;
    for (const auto& each : guides()) {
        if (each->type == type)
            ofType.push_back(each);
    }
    if (ofType.empty())
        return;
    // If every guide of the type is selected, all are cleared; otherwise all are selected. With no
    // guides of the type, nothing changes.
    const bool allSelected =
        std::all_of(ofType.begin(), ofType.end(), [](const auto& guide) { return guide->isSelected.get(); });
    for (const auto& each : ofType)
        each->isSelected = !allSelected;
}

void GuideGroupStore::toggleLock()
{
    const GuideList list = guides();
    for (const auto& each : list) {
        // Each selected guide flips on its own, so a mixed selection swaps its states instead of
        // all becoming locked.
        if (each->isSelected.get())
            each->isLocked = !each->isLocked.get();
    }
}

void GuideGroupStore::distribute(GuideType type)
{
    GuideList movable;
    for (const auto& each : guides()) {
        if (each->type == type && !each->isLocked.get())
            movable.push_back(each);
    }
    // Locked guides neither move nor count, and fewer than two movable guides leave the group
    // unchanged.
    if (movable.size() < 2)
        return;
    std::stable_sort(movable.begin(), movable.end(),
                     [](const auto& a, const auto& b) { return a->offset() < b->offset(); });
    // The first guide goes to 0 and the last to extent: three guides over a width of 1000 land at
    // 0, 500 and 1000. Guides with equal offsets keep their list order, because the sort is
    // stable.
    const double step = extent(type) / static_cast<double>(movable.size() - 1);
    withAnimation(Animation::standard(), [&] {
        for (std::size_t i = 0; i < movable.size(); ++i)
            movable[i]->setOffset(0 + static_cast<double>(i) * step);
    });
}

void GuideGroupStore::addGuide(GuideType type)
{
    const auto overlay = window.lock();
    if (!overlay)
        return;
    // The pointer in the window's own points: from its top left corner, y down.
    const Point mouse = PointerSource::shared().mouseLocation();
    const Rect frame = overlay->frame();
    // For a frame spanning y 0 to 900 with the pointer at y 600, a horizontal guide gets offset
    // 300.
    const double offset = type == GuideType::vertical ? mouse.x - frame.minX() : frame.maxY() - mouse.y;
    withAnimation(Animation::standard(), [&] { appendGuide(type, offset); });
}

void GuideGroupStore::appendGuide(GuideType type, double offset)
{
    auto guide = std::make_shared<GuideStore>(type, *this, offset);
    modifyGuides([&](GuideList& list) { list.push_back(guide); });
    guide->setOffset(offset);
}

} // namespace solvandra
