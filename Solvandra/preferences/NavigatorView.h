#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

#include <vector>

namespace solvandra {

class ButtonContainer;
class TourStore;

// The row under the slides: Back, one page dot per slide (its title as a tooltip) and Next, on
// the theme's background in its text colour and caption font. Back is disabled on the first
// slide and Next on the last; a dot shows its slide directly.
class NavigatorView : public EnvironmentView {
public:
    static constexpr int padding = 16;
    static constexpr int dotDiameter = 8;
    static constexpr int dotSpacing = 8;

    NavigatorView(const ViewEnvironment& environment, TourStore& store, QWidget* parent = nullptr);

    ButtonContainer* backButton() const { return back_; }
    ButtonContainer* nextButton() const { return next_; }
    // The page dots in slide order.
    const std::vector<ButtonContainer*>& dots() const { return dots_; }
    // The fill of the dot at a position: primary for the slide shown, secondaryControl otherwise.
    QColor dotColor(int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    void indexChanged(int index);

    TourStore& store_;
    ButtonContainer* back_;
    ButtonContainer* next_;
    std::vector<ButtonContainer*> dots_;
    int shownIndex_ = 0;
    Cancellable subscription_;
};

} // namespace solvandra
