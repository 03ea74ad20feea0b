#pragma once

#include "common/ViewAnimation.h"
#include "services/SelectionHandler.h"
#include "tools/crosshair/CrosshairLayerView.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace solvandra {

class BoundingBoxInfoView;

// The bounding-box mode on the screen under the pointer: the whole window is a drag area. A
// drag draws a rectangle (Space held: moves it); at its end the rectangle shrinks onto the
// content inside it, and the box then goes to the screen's group. A click without a drag shows
// the help for 3 seconds.
class ActiveBoundingBoxModeView final : public CrosshairLayerView {
public:
    // A press that moves less than this before its release is a click.
    static constexpr double minimumDragDistance = 5;
    // The rectangle's shrinking onto the detected box (ease-out).
    static constexpr double boxAnimationDuration = 0.2;
    // From the drag's end to the box appearing in the screen's group.
    static constexpr double handOverDelay = 0.21;
    // How long a click shows the help.
    static constexpr double helpDuration = 3;

    ActiveBoundingBoxModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                              std::shared_ptr<CrosshairGroupStore> group, QWidget* parent);

    void refresh() override;

    // The gesture, in the window's points: press, motion with the button held, release.
    void pointerPressed(QPointF at);
    void pointerDragged(QPointF at);
    void pointerReleased(QPointF at);

    // The drag's steps and the click, as the gesture reports them.
    void dragChanged(Point start, Point current);
    void dragEnded();
    void tapEnded();

    const SelectionHandler& selector() const { return selector_; }
    // The rectangle shown now: the store's, or its way onto a detected box.
    std::optional<Rect> drawnRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<CrosshairGroupStore> group_;
    SelectionHandler selector_;
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
    ViewAnimation boxAnimation_;
    Rect animationFrom_;
    Rect animationTo_;
    std::optional<Rect> drawn_;
    QColor drawnColor_;
};

// The boxes kept on one screen and the screen's last detected box, each outlined with its
// caption; the detected box comes last, above the kept ones.
class BoundingBoxModeView final : public CrosshairLayerView {
public:
    BoundingBoxModeView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                        std::shared_ptr<CrosshairGroupStore> group, QWidget* parent);

    void refresh() override;
    // The captions: the kept boxes in the order kept, then the detected one.
    const std::vector<BoundingBoxInfoView*>& captions() const { return captions_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<CrosshairGroupStore> group_;
    std::vector<BoundingBoxInfo> kept_;
    std::optional<BoundingBoxInfo> pending_;
    QColor drawnColor_;
    bool drawnActive_ = false;
    std::vector<BoundingBoxInfoView*> captions_;
};

} // namespace solvandra
