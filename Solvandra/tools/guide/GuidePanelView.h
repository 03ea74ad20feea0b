#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "tools/guide/GuideActionType.h"

#include <map>
#include <memory>
#include <vector>

namespace solvandra {

class GuideGroupStore;
class GuideToolStore;
class ImageButton;
class ImageToggleButton;

// The panel's counts: a short vertical bar and the number of vertical guides above a short
// horizontal bar and the number of horizontal guides, of one group. The bars are in the accent
// colour while the guide tool is active.
class GuideCountsView : public EnvironmentView {
public:
    GuideCountsView(const ViewEnvironment& environment, std::shared_ptr<GuideGroupStore> group,
                    QWidget* parent = nullptr);

    const std::shared_ptr<GuideGroupStore>& group() const { return group_; }
    void setGroup(std::shared_ptr<GuideGroupStore> group);
    QColor markerColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowHeight() const;

    std::shared_ptr<GuideGroupStore> group_;
    Cancellable subscription_;
};

// The guide panel's content: the counts, one button per guide action and the distances switch,
// all on the tool store's active group; the accent shows while the guide tool is active.
class GuidePanelView : public EnvironmentView {
public:
    GuidePanelView(const ViewEnvironment& environment, std::shared_ptr<GuideToolStore> store,
                   QWidget* parent = nullptr);
    ~GuidePanelView() override;

    GuideCountsView* countsView() const { return counts_; }
    ImageButton* button(GuideActionType action) const { return buttons_.at(action); }
    ImageToggleButton* distancesSwitch() const { return distances_; }

    // Follows the store now rather than on the next pass (the panel does so after every change).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<GuideToolStore> store_;
    GuideCountsView* counts_ = nullptr;
    std::map<GuideActionType, ImageButton*> buttons_;
    ImageToggleButton* distances_ = nullptr;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    Cancellable storeSubscription_;
    Cancellable groupSubscription_;
    std::shared_ptr<GuideGroupStore> observedGroup_;
};

} // namespace solvandra
