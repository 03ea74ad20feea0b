#include "preferences/StartSlide.h"

#include "SolvandraTool/ToolType.h"
#include "common/KeyboardNavigation.h"
#include "preferences/SlideView.h"
#include "preferences/ToolNavigationButton.h"
#include "preferences/TourSlide.h"

#include <QHBoxLayout>

namespace solvandra {

StartSlide::StartSlide(const ViewEnvironment& environment, TourStore& store, QWidget* parent)
    : EnvironmentView(environment, parent),
      picture_(new SlidePicture(imageName(TourSlide::start), iconSide, iconShiftUp, this)),
      row_(new QWidget(this))
{
    setFixedSize(SlideView::slideWidth, SlideView::slideHeight);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    // Each tool's slide follows the palette's, in tool order: lens 2 ... crosshair 7.
    int index = static_cast<int>(TourSlide::lens);
    for (ToolType type : allCases<ToolType>()) {
        auto* button = new ToolNavigationButton(environment, store, type, index++);
        row->addWidget(button, 1); // the buttons share the row equally
        buttons_.push_back(button);
    }
    // A row of buttons: the arrow keys go from tool to tool.
    new KeyboardNavigation(row_);
}

void StartSlide::resizeEvent(QResizeEvent*)
{
    picture_->setGeometry(rect());
    const int rowHeight = row_->sizeHint().height();
    row_->setGeometry(rowInset, (height() - rowHeight) / 2 + rowShiftDown, width() - 2 * rowInset, rowHeight);
}

} // namespace solvandra
