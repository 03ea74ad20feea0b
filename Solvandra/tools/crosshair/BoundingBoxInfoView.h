#pragma once

#include "common/ColorTheme.h"
#include "tools/crosshair/AnchoredView.h"
#include "services/BoundingBoxInfo.h"
#include "tools/crosshair/CrosshairStore.h"

#include <memory>

namespace solvandra {

class TemplateImageView;

// The caption of one bounding box: a camera button that copies the box's screen content to the
// clipboard, and the box's size, placed around the box where it fits. The box's outline is drawn
// by the layer below it.
class BoundingBoxInfoView final : public AnchoredView {
public:
    // How far the caption stands off the box.
    static constexpr Size captionOffset{4, 4};
    // Below the box, above it, on it, to its right, to its left, then at its outer corners.
    static const std::vector<RectAnchor>& boxAnchorPriorities();
    // "120 x 81": the box's size without a unit.
    static QString sizeText(const Rect& box);

    // owner: the group that holds the box, whose window the snapshot captures below.
    // activeColor: the caption's background while the tool is active.
    BoundingBoxInfoView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                        std::shared_ptr<CrosshairGroupStore> owner, const BoundingBoxInfo& info,
                        QColor BaseColorTheme::*activeColor, QWidget* parent);

    const BoundingBoxInfo& info() const { return info_; }
    QWidget* snapshotButton() const;
    // The caption's background now.
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::weak_ptr<CrosshairStore> store_;
    std::weak_ptr<CrosshairGroupStore> owner_;
    BoundingBoxInfo info_;
    QColor BaseColorTheme::*activeColor_;
    TemplateImageView* camera_;
};

} // namespace solvandra
