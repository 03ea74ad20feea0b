/*
 * Drives a lens selection view with synthetic mouse events and checks the pixel selection that
 * reaches the shared store. SelectingLens builds a store at zoom 8 in selection mode and a 400 x
 * 300 view over it. send delivers presses, moves and releases straight to the selection view. The
 * tests cover starting a selection, moving it once past a drag threshold, resizing by handles, and
 * the size text. After a test changes the store directly, it calls refresh so the view's rectangle
 * and handles match the store before the next event.
 */
#include "tools/lens/SelectionRectangle.h"

#include "common/Theme.h"
#include "support/LensTesting.h"
#include "support/RunLoop.h"
#include "tools/lens/LensView.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace solvandra;

namespace {

// Builds a mouse event at a widget-local point. The changing button is Left only for a press or a
// release. The held buttons are Left except after a release, which matches how Qt reports them.
void send(QWidget* target, QEvent::Type type, QPointF at)
{
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, target->mapToGlobal(at), press || release ? Qt::LeftButton : Qt::NoButton,
                      release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A lens at zoom 8 in selection mode, its selection view at hand.
struct SelectingLens {
    // The store is set up before the view is made, so the view starts at zoom 8 with selection on.
    // resize and refresh then give it the 400 x 300 geometry that the expected points below depend
    // on.
    SelectingLens()
    {
        store->zoom = 8;
        store->isSelectingPixels = true;
        view = std::make_unique<LensView>(store);
        view->resize(400, 300);
        view->refresh();
    }
    SelectionRectangle* selection() const { return view->selectionRectangle(); }
    void refresh() { view->refresh(); }
    // True when there is no selection, or when all four corner coordinates are finite numbers.
    bool finite() const
    {
        const auto& s = store->selection().get();
        return !s
            || (std::isfinite(s->from.x) && std::isfinite(s->from.y) && std::isfinite(s->to.x)
                && std::isfinite(s->to.y));
    }

    // Members are built in declaration order and destroyed in reverse, so the view goes first and
    // the store and desk outlive it.
    test::LensDesk desk;
    std::shared_ptr<LensStore> store = std::make_shared<LensStore>();
    std::unique_ptr<LensView> view;
};

} // namespace

TEST(SelectionRectangle, WithoutASelectionThereAreNoHandlesAndAPressAnywhereSelects)
{
    SelectingLens lens;
    SelectionRectangle* view = lens.selection();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->selectionRect(), Rect());
    EXPECT_FALSE(view->handle({0, 0}));
    // Where the handles of the empty rectangle would sit: a new selection, never a resize.
    send(view, QEvent::MouseButtonPress, {1, 1});
    send(view, QEvent::MouseMove, {30, 30});
    send(view, QEvent::MouseMove, {2, 2});
    send(view, QEvent::MouseButtonRelease, {2, 2});
    EXPECT_TRUE(lens.finite());
    ASSERT_TRUE(lens.store->selection().get());
    // With the rectangle used in the next test, pixel 0 spans 196 to 204 across and 146 to 154
    // down. The press at (1, 1) gives (1 − 196) / 8 = −24.375 and (1 − 146) / 8 = −18.125, which
    // are taken down to −25 and −19.
    EXPECT_EQ(lens.store->selection().get()->from, (Point{-25, -19}));
}

TEST(SelectionRectangle, AMoveStartsAfterEightPointsAndGoesByWholePixels)
{
    SelectingLens lens;
    lens.store->selectPixels({192, 142}, {208, 158}); // (−1, −1) to (1, 1): 188, 138, 24, 24
    lens.refresh();
    SelectionRectangle* view = lens.selection();
    send(view, QEvent::MouseButtonPress, {200, 150});
    send(view, QEvent::MouseMove, {205, 150}); // under the threshold
    EXPECT_FALSE(view->originalRect());
    send(view, QEvent::MouseMove, {208, 150}); // the first change only records the rectangle
    ASSERT_TRUE(view->originalRect());
    EXPECT_EQ(*view->originalRect(), Rect(188, 138, 24, 24));
    EXPECT_EQ(lens.store->selection().get(), (PixelSelectionInfo{{-1, -1}, {1, 1}}));
    send(view, QEvent::MouseMove, {208.5, 150}); // +8.5 from where it began: one pixel right
    EXPECT_EQ(lens.store->selection().get(), (PixelSelectionInfo{{0, -1}, {2, 1}}));
    lens.refresh();
    send(view, QEvent::MouseMove, {216.5, 166.5}); // measured from the start again: two right, two down
    // Offsets of 16.5 points are two whole pixels at 8 points each, so both corners shift by (2,
    // 2) from (−1, −1) and (1, 1).
    EXPECT_EQ(lens.store->selection().get(), (PixelSelectionInfo{{1, 1}, {3, 3}}));
    send(view, QEvent::MouseButtonRelease, {216.5, 166.5});
    // The release ends the move and drops the recorded rectangle.
    EXPECT_FALSE(view->originalRect());
}

TEST(SelectionRectangle, DraggingAHandlePastTheOppositeCornerSwapsTheCorners)
{
    SelectingLens lens;
    lens.store->selectPixels({192, 142}, {208, 158});
    lens.refresh();
    SelectionRectangle* view = lens.selection();
    ASSERT_EQ(view->handle({188, 138}), HandleType::topLeft);
    ASSERT_EQ(view->handle({212, 150}), HandleType::centerRight);
    send(view, QEvent::MouseButtonPress, {188, 138});
    // Ten points from the press passes the threshold before the large move.
    send(view, QEvent::MouseMove, {198, 138});
    send(view, QEvent::MouseMove, {230, 175}); // past the bottom-right corner
    send(view, QEvent::MouseButtonRelease, {230, 175});
    const auto& selection = lens.store->selection().get();
    ASSERT_TRUE(selection);
    // The far point lands in pixel 4 across, since (230 − 196) / 8 = 4.25, and in pixel 3 down,
    // since (175 − 146) / 8 = 3.6. The dragged corner becomes from, while the untouched corner (1,
    // 1) stays as to.
    EXPECT_EQ(selection->from, (Point{4, 3}));
    EXPECT_EQ(selection->to, (Point{1, 1}));
    // The result covers pixels 1 through 4 across and 1 through 3 down. That gives left 196 + 8 =
    // 204, width 4 × 8 = 32, top 146 + 8 = 154 and height 3 × 8 = 24.
    EXPECT_EQ(lens.store->selectionRect(), Rect(204, 154, 32, 24));
    EXPECT_EQ(LensView::selectionSizeText(selection), "4 X 3");

    // One side only: the bottom-centre handle moves the bottom edge.
    lens.store->selectPixels({192, 142}, {208, 158});
    lens.refresh();
    send(view, QEvent::MouseButtonPress, {200, 162});
    send(view, QEvent::MouseMove, {200, 172});
    // (180 − 146) / 8 = 4.25, so the bottom edge reaches pixel row 4 while the other three sides
    // stay where they were.
    send(view, QEvent::MouseMove, {200, 180});
    send(view, QEvent::MouseButtonRelease, {200, 180});
    EXPECT_EQ(lens.store->selection().get(), (PixelSelectionInfo{{-1, -1}, {1, 4}}));
}

// Each axis counts the distance between the corners plus one, whatever their order. From 5 to −5
// gives 11, from −2 to 2 gives 5, and equal corners give 1 X 1. No selection gives an empty
// string.
TEST(SelectionRectangle, TheSizeTextCountsThePixelsOnEachAxis)
{
    EXPECT_EQ(LensView::selectionSizeText(std::nullopt), "");
    EXPECT_EQ(LensView::selectionSizeText(PixelSelectionInfo{{-1, 0}, {2, 1}}), "4 X 2");
    EXPECT_EQ(LensView::selectionSizeText(PixelSelectionInfo{{3, 3}, {3, 3}}), "1 X 1");
    EXPECT_EQ(LensView::selectionSizeText(PixelSelectionInfo{{5, -2}, {-5, 2}}), "11 X 5");
}
