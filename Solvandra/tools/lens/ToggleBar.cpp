/*
 * Builds the lens's row of flag switches and paints its rounded, shadowed backing. The constructor
 * lays the buttons out in a fixed-size row, binds each one to a flag of the store so that a click
 * writes the flag directly, and records each button with its image and tooltip for switches(). The
 * shadow is given the bar's corner radius and background opacity once at construction and again on
 * every environment change, so its cached blur matches the shape that paintEvent fills.
 */
#include "tools/lens/ToggleBar.h"

#include "common/CachedShadowEffect.h"
#include "common/Dot.h"
#include "common/ImageToggleButton.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "tools/lens/LensStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace solvandra {

ToggleBar::ToggleBar(const ViewEnvironment& environment, LensStore& store, QWidget* parent)
    : EnvironmentView(environment, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    // The bar takes exactly the size of its contents, so a parent layout cannot stretch it.
    row->setSizeConstraint(QLayout::SetFixedSize);
    // The order of the add calls sets both the on-screen order and the order of switches().
    const auto add = [&](const QString& image, const QString& tooltip, Published<bool>& flag) {
        auto* button = new ImageToggleButton(this->environment(), Binding<bool>::to(flag), image);
        new TooltipModifier(button, tooltip, Theme::shared());
        row->addWidget(button, 0, Qt::AlignVCenter);
        switches_.push_back({image, tooltip, button});
    };
    add("mouse", "Track Mouse", store.trackMouse);
    add("crosshair", "Center Crosshair", store.hasCrosshair);
    add("grid", "Pixel Grid", store.hasPixelGrid);
    add("frozen", "Freeze Frame", store.isFrozen);
    add("retina-mode", "Show as Retina pixels", store.showAsRetinaPixels);
    // The dot is added to the row but not recorded, so switches() holds seven entries while the
    // row holds eight widgets.
    row->addWidget(new Dot(this->environment()), 0, Qt::AlignVCenter);
    add("pixel-selection", "Pixel Selection", store.isSelectingPixels);
    add("contrast-checking", "Check Color Contrast", store.hasContrastChecker);

    // Drawn over the live image: the shadow is blurred once, not with every frame.
    shadow_ = new CachedShadowEffect({QColor::fromRgbF(0.5, 0.5, 0.5, 0.5), 3, QPointF(1, 1)}, this);
    setGraphicsEffect(shadow_);
    shadow_->setShape(Theme::cornerRadius, colors().background.alphaF());
}

void ToggleBar::environmentDidChange()
{
    // The check skips the work while shadow_ is still null, as it is before the constructor
    // creates it.
    if (shadow_)
        shadow_->setShape(Theme::cornerRadius, colors().background.alphaF());
    EnvironmentView::environmentDidChange();
}

void ToggleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // This uses the same corner radius as the shadow's shape, so the shadow hugs the fill.
    shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    painter.fillPath(shape, colors().background);
}

} // namespace solvandra
