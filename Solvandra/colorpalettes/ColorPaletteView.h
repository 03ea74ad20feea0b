#pragma once

#include "common/EnvironmentView.h"

#include <memory>

namespace solvandra {

class LensStore;

// The palette panel beside the Lens, so far its container only: 300 points high, as wide as its
// 64-point swatch with a point of padding on either side, in the theme's background colour. The
// current colour, the palette's colours and the palette actions are not shown yet.
class ColorPaletteView : public EnvironmentView {
public:
    static constexpr int height = 300;
    static constexpr int width = 66;

    explicit ColorPaletteView(std::shared_ptr<LensStore> store, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<LensStore> store_;
};

} // namespace solvandra
