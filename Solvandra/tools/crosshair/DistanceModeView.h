#pragma once

#include "tools/crosshair/CrosshairLayerView.h"
#include "services/DistanceInfo.h"

#include <QPainterPath>

#include <optional>
#include <vector>

namespace solvandra {

class AnchoredText;

// The lines of a distance measurement: every rectangle of its lineRects, horizontal ones first,
// each moved to whole points.
QPainterPath linesPath(const DistanceInfo& info);

// The distance mode's live measurement on the screen under the pointer: its lines, no caption
// (the pointer's caption reads the size).
class ActiveDistanceModeView final : public CrosshairLayerView {
public:
    ActiveDistanceModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store, QWidget* parent);

    void refresh() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<DistanceInfo> drawn_;
    QPainterPath drawnPath_;
    QColor drawnColor_;
};

// The distances kept on one screen, each with its lines and its size caption.
class DistanceModeView final : public CrosshairLayerView {
public:
    DistanceModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                     std::shared_ptr<CrosshairGroupStore> group, QWidget* parent);

    void refresh() override;
    // One caption per kept distance, in the order kept.
    const std::vector<AnchoredText*>& captions() const { return captions_; }

    // How far a kept distance's caption stands off its pivot.
    static constexpr Size captionOffset{4, 4};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<CrosshairGroupStore> group_;
    std::vector<DistanceInfo> drawn_;
    QColor drawnColor_;
    std::vector<AnchoredText*> captions_;
};

} // namespace solvandra
