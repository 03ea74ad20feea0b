#pragma once

#include "common/EnvironmentView.h"
#include "platform/ClickRegion.h"
#include "tools/guide/GuideGroupStore.h"
#include "tools/guide/GuideView.h"

#include <QRectF>

#include <memory>
#include <vector>

namespace solvandra {

class GuideToolStore;

// The content of a screen's guide window: every guide of the group in list order (the later
// ones on top and first to take a press), then, while the group shows its distances, each gap
// as a thin line with a capsule label of its length: the gaps between vertical guides in a row
// 50 points above the bottom edge, those between horizontal guides in a column 100 points from
// the left edge. Drags are measured in the window's points.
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

    // The size of the group's window (the zero size without one): the guides span it.
    Size windowSize() const;
    // The guide views, in the group's order.
    const std::vector<std::unique_ptr<GuideView>>& guideViews();
    // Where the window takes clicks: the guides' press areas.
    ClickRegion clickRegion();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Brings the guide views in line with the group's guides, keeping the views of kept guides.
    void syncGuideViews();

    std::shared_ptr<GuideGroupStore> group_;
    std::shared_ptr<GuideToolStore> toolStore_;
    std::vector<std::unique_ptr<GuideView>> guideViews_;
    // The guide being pressed, by identity: its view may be rebuilt meanwhile.
    std::shared_ptr<GuideStore> pressed_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
