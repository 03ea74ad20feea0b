/*
 * Builds a touch-bar picker with one segment per colour format case, titled by description(). A
 * get/set binding maps between the store's colorFormat and the segment index. The view follows the
 * store's objectWillChange until its destructor stops it.
 */
#include "tools/lens/ColorFormatSelectionView.h"

#include "tools/lens/LensStore.h"
#include "touchbar/TouchBarPicker.h"

#include <QHBoxLayout>

#include <algorithm>

namespace solvandra {

ColorFormatSelectionView::ColorFormatSelectionView(std::shared_ptr<LensStore> store, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store))
{
    const auto formats = allCases<ColorFormatType>();
    std::vector<QString> titles;
    for (auto format : formats)
        titles.push_back(description(format));
    auto owner = store_;
    auto selection = binding<int>(
        [owner, formats] {
            const auto found = std::find(formats.begin(), formats.end(), owner->colorFormat.get());
            // A format missing from the list yields the segment count, one past the last segment.
            return int(found - formats.begin());
        },
        [owner, formats](const int& index) { owner->colorFormat = formats[std::size_t(index)]; });
    picker_ = new TouchBarPicker(environment(), titles, std::move(selection));
    picker_->setAccessibleName("Color Format");
    makeRow(0)->addWidget(picker_, 0, Qt::AlignVCenter);
    follow(store_->objectWillChange);
}

ColorFormatSelectionView::~ColorFormatSelectionView() { stopFollowing(); }

} // namespace solvandra
