#include "tools/lens/ColorPaletteWindow.h"

#include "colorpalettes/ColorPaletteView.h"
#include "common/HostingView.h"
#include "platform/Diagnostics.h"
#include "tools/lens/LensWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace solvandra {

ColorPaletteWindow::ColorPaletteWindow(std::shared_ptr<LensStore> store)
    : AttachedWindow(Rect{0, 0, 0, 0}), store_(std::move(store))
{
    setWindowTitle("Color Palette");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new ImmediatelyRespondingHostingView(this);
    auto* hosted = new QVBoxLayout(content);
    hosted->setContentsMargins(0, 0, 0, 0);
    hosted->setSizeConstraint(QLayout::SetFixedSize);
    paletteView_ = new ColorPaletteView(store_, content);
    hosted->addWidget(paletteView_);
    layout->addWidget(content);
    content->setFocus();
    adjustSize();
}

ColorPaletteWindow::~ColorPaletteWindow() { printDeinit(typeid(*this)); }

void ColorPaletteWindow::keyPressEvent(QKeyEvent* event)
{
    handleLensKey(*store_, *event);
    event->accept();
}

} // namespace solvandra
