#include "colorpalettes/ColorPaletteView.h"

#include "common/Theme.h"
#include "tools/lens/LensStore.h"

#include <QPainter>

namespace solvandra {

ColorPaletteView::ColorPaletteView(std::shared_ptr<LensStore> store, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store->isActive.get(), true}, parent), store_(std::move(store))
{
    setFixedSize(width, height);
}

void ColorPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors().background);
}

} // namespace solvandra
