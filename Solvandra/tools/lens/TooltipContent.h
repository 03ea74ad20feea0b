#pragma once

#include "common/EnvironmentView.h"
#include "services/Color.h"

#include <vector>

class QLabel;

namespace solvandra {

class LensStore;

// The tooltip of a palette colour: a swatch beside the colour in the five tooltip formats (hex,
// HTML name, rgb, rgb percent, hsl) and, while the Lens's contrast checker is on, the colour over
// the Lens's background colour with its WCAG level and contrast ratio.
class TooltipContent : public EnvironmentView {
public:
    // Reads the store once, here: the tooltip keeps no hold on the Lens.
    TooltipContent(const ViewEnvironment& environment, const LensStore& store, const Color& color,
                   QWidget* parent = nullptr);

    const Color& color() const { return color_; }
    // The format lines, in order; the contrast row's level and ratio (none while the checker is off).
    std::vector<QLabel*> formatLabels() const { return formatLabels_; }
    QLabel* levelLabel() const { return levelLabel_; }
    QLabel* ratioLabel() const { return ratioLabel_; }

protected:
    void environmentDidChange() override;

private:
    void applyTheme();

    Color color_;
    std::vector<QLabel*> formatLabels_;
    QLabel* levelLabel_ = nullptr;
    QLabel* ratioLabel_ = nullptr;
};

} // namespace solvandra
