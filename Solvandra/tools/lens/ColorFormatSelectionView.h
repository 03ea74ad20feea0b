#pragma once

#include "touchbar/TouchBarItemView.h"

#include <memory>

namespace solvandra {

class LensStore;
class TouchBarPicker;

// The format popover's content: one segment per colour format, in order; choosing one writes the
// Lens's format at once.
class ColorFormatSelectionView final : public TouchBarItemView {
public:
    explicit ColorFormatSelectionView(std::shared_ptr<LensStore> store, QWidget* parent = nullptr);
    ~ColorFormatSelectionView() override;

    TouchBarPicker* picker() const { return picker_; }

private:
    std::shared_ptr<LensStore> store_;
    TouchBarPicker* picker_;
};

} // namespace solvandra
