#pragma once

#include "SolvandraTool/ToolType.h"
#include "common/EnvironmentView.h"

namespace solvandra {

class ButtonContainer;
class TourStore;

// One tool's button on the start slide: the tool's icon (with a soft shadow) over its title, in
// black, in the application's button look. A click slides the tour to the tool's slide; it opens
// no tool.
class ToolNavigationButton : public EnvironmentView {
public:
    ToolNavigationButton(const ViewEnvironment& environment, TourStore& store, ToolType type, int index,
                         QWidget* parent = nullptr);

    ToolType type() const { return type_; }
    int index() const { return index_; }
    ButtonContainer* container() const { return container_; }

private:
    ToolType type_;
    int index_;
    ButtonContainer* container_;
};

} // namespace solvandra
