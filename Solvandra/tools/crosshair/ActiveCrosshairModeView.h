#pragma once

#include "tools/crosshair/CrosshairLayerView.h"

#include <QRectF>

#include <array>

namespace solvandra {

// The crosshair mode on the screen under the pointer: a one-point vertical and horizontal line
// through the pointer's point cell, from edge to edge of the window.
class ActiveCrosshairModeView final : public CrosshairLayerView {
public:
    ActiveCrosshairModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store, QWidget* parent);

    // The vertical line, then the horizontal one, in the window's points.
    std::array<QRectF, 2> lines() const;

    void refresh() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QRectF, 2> drawn_;
    QColor drawnColor_;
};

} // namespace solvandra
