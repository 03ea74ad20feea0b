#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"
#include "tools/lens/LensStore.h"
#include "tools/lens/SelectionRectangle.h"

#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class CrosshairView;
class ImageView;
class PixelGridView;
class ToggleBar;

// The badge of the selection's size in pixels ("3 X 2"), in the selection colour.
class SelectionBadge : public EnvironmentView {
public:
    static constexpr int padding = 4;

    explicit SelectionBadge(const ViewEnvironment& environment, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    QColor fillColor() const;
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;
    QString text_;
};

// The lens window's content, back to front: the magnified capture through the vision filter
// (centred at the lens size), the pixel selection while selecting, the pixel grid and the
// centre outline from zoom 4 on, and a top row with the selection's size on the left and the
// toggle bar on the right. It has no gesture of its own: a drag outside the controls moves the
// window. Everything follows the store; the view redraws once per pass of the run loop.
class LensView : public EnvironmentView {
public:
    // From this zoom on the grid and the outline show (when switched on).
    static constexpr double overlayZoom = 4;

    explicit LensView(std::shared_ptr<LensStore> store, QWidget* parent = nullptr);
    ~LensView() override;

    // The badge's text: the selected pixels per axis ("4 X 2"); empty without a selection.
    static QString selectionSizeText(const std::optional<PixelSelectionInfo>& selection);

    // The selection gestures, in lens-view points.
    void onSelectionMade(Point start, Point current);
    void onSelectionResized(HandleType handle, Point location, const Rect& originalRect);
    void onSelectionMoved(Size translation, const Rect& originalRect);

    ImageView* imageView() const { return imageView_; }
    PixelGridView* pixelGrid() const { return grid_; }
    CrosshairView* crosshair() const { return crosshair_; }
    SelectionRectangle* selectionRectangle() const { return selection_; }
    SelectionBadge* badge() const { return badge_; }
    ToggleBar* toggleBar() const { return toggleBar_; }

    // Brings every part in line with the store now (it otherwise happens on the next pass).
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<LensStore> store_;
    ImageView* imageView_;
    SelectionRectangle* selection_ = nullptr;
    PixelGridView* grid_;
    CrosshairView* crosshair_;
    SelectionBadge* badge_;
    ToggleBar* toggleBar_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
