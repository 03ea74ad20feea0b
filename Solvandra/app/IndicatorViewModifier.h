#pragma once

#include "SolvandraTool/ToolBoxStore.h"
#include "app/ToolButton.h"
#include "common/EnvironmentView.h"

#include <QPointer>

#include <optional>

class QVariantAnimation;

namespace solvandra {
class GeometryWatcher;
}

namespace solvandra {

// The short capsule that marks the active tool's button just outside a row of tool buttons
// (above a horizontal row, left of a vertical column), sliding with a spring from button to
// button. It draws over the row's window, since the bar stands outside the row itself.
class IndicatorViewModifier : public EnvironmentView {
public:
    // The spring's settling time: response 0.55 s, damping fraction 0.825.
    static constexpr int animationDuration = 750;

    IndicatorViewModifier(const ViewEnvironment& environment, QWidget* content, PaletteLayoutType layout,
                          double thickness, double length);

    // The geometries the buttons of the row report, in layout order.
    void setItems(ItemGeometryPreferenceKey::Value items);
    // Marks `tool`'s button (nothing when absent); animated unless `animated` is false.
    void setTool(std::optional<ToolType> tool, bool animated = true);

    std::optional<ToolType> tool() const { return tool_; }
    bool isAnimating() const;

    // Where the bar comes to rest, in the row's coordinates.
    QRectF targetBar() const;
    // Where the bar is drawn now, in the row's coordinates.
    QRectF currentBar() const;

    // The bar for `tool` over the buttons of `items`, resolved in `space`: centred `thickness`
    // above the button of a horizontal row, `thickness` left of the button of a vertical column;
    // an empty rectangle at the origin when no button of that tool is listed.
    static QRectF barRect(std::optional<ToolType> tool, const ItemGeometryPreferenceKey::Value& items,
                          const QWidget* space, PaletteLayoutType layout, double thickness, double length);
    // The spring's progress towards its target at `seconds` after the start, 1 at rest.
    static double spring(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> content_;
    PaletteLayoutType layout_;
    double thickness_;
    double length_;
    ItemGeometryPreferenceKey::Value items_;
    std::optional<ToolType> tool_;
    QRectF from_;
    double progress_ = 1.0;
    QVariantAnimation* animation_;
    std::vector<QPointer<GeometryWatcher>> watchers_;
};

} // namespace solvandra
