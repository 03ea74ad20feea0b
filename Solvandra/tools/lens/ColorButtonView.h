#pragma once

#include "touchbar/TouchBarItemView.h"

#include <functional>
#include <memory>

namespace solvandra {

class LensStore;
class TouchBarButton;

// The Lens's colour group, collapsed: a button titled with the colour format (it opens the format
// popover) and a button that adds the current colour, shown beside it, to the selected palette.
class ColorButtonView final : public TouchBarItemView {
public:
    ColorButtonView(std::shared_ptr<LensStore> store, std::function<void()> action, QWidget* parent = nullptr);
    ~ColorButtonView() override;

    TouchBarButton* formatButton() const { return format_; }
    TouchBarButton* addButton() const { return add_; }
    QString formatTitle() const;

private:
    std::shared_ptr<LensStore> store_;
    TouchBarButton* format_;
    TouchBarButton* add_;
};

} // namespace solvandra
