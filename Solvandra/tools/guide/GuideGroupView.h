#pragma once

#include "common/EnvironmentView.h"
#include "platform/ClickRegion.h"
#include "tools/guide/GuideGroupStore.h"
#include "tools/guide/GuideView.h"

#include <QRect>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

namespace solvandra {

class GuideToolStore;

// The content of a screen's guide window: every guide of the group in list order (the later
// ones on top and first to take a press), then, while the group shows its distances, each gap
// as a thin line with a capsule label of its length: the gaps between vertical guides in a row
// 50 points above the bottom edge, those between horizontal guides in a column 100 points from
// the left edge. Drags are measured in the screen's points.
//
// The view thinks in its screen's points (origin at the screen's top left, y down), but its window
// is only as large as what it draws there: a window's backing store is as large as the window, and
// a screen of clear pixels around a few guides would be held for nothing. The view asks the window
// to stand where it draws (the placer) and paints moved by where the window stands.
class GuideGroupView : public EnvironmentView {
public:
    GuideGroupView(const ViewEnvironment& environment, std::shared_ptr<GuideGroupStore> group,
                   std::shared_ptr<GuideToolStore> toolStore, QWidget* parent = nullptr);
    ~GuideGroupView() override;

    // Where a gap is drawn in a window of the given height.
    struct GapGeometry {
        QRectF line;
        QPointF labelCenter;
        QString label;
    };
    static GapGeometry gapGeometry(const GuideGroupStore::Gap& gap, GuideType type, double windowHeight);

    // The size of the group's screen (the zero size without one): the guides span it.
    Size windowSize() const;

    // Who puts the window on the part of the screen the view draws (a rectangle in the screen's
    // points). Without one the view is the whole screen.
    void setPlacer(std::function<void(const QRect&)> placer);
    // Moves the window to what the view draws now, when that changed: before every repaint.
    void place();
    // Where the window stands in its screen.
    QRect placement() const { return placement_; }
    // The guide views, in the group's order.
    const std::vector<std::unique_ptr<GuideView>>& guideViews();
    // Where the window takes clicks: the guides' press areas, in the view's own points.
    ClickRegion clickRegion();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Brings the guide views in line with the group's guides, keeping the views of kept guides.
    void syncGuideViews();
    QRect wantedPlacement();
    // A mouse event's point in the screen's points, whether or not the window moved since.
    QPointF onScreen(const QMouseEvent& event) const;

    std::shared_ptr<GuideGroupStore> group_;
    std::shared_ptr<GuideToolStore> toolStore_;
    std::vector<std::unique_ptr<GuideView>> guideViews_;
    // The guide being pressed, by identity: its view may be rebuilt meanwhile.
    std::shared_ptr<GuideStore> pressed_;
    std::function<void(const QRect&)> placer_;
    QRect placement_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
