#pragma once

#include "tools/lens/palettes/AutoPalette.h"
#include "common/EnvironmentView.h"
#include "common/FloatingWindow.h"
#include "base/Cancellable.h"

#include <functional>
#include <optional>

namespace solvandra {

// The content of the selection window: a faint white veil over the screen and the dragged
// rectangle in the theme's primary colour. A drag of 5 points or more changes the controller's
// selection; its end calls onSelected.
class AutoPaletteView : public EnvironmentView {
public:
    static constexpr double minimumDragDistance = 5;
    static constexpr double veilOpacity = 0.1;
    static constexpr double fillOpacity = 0.25;

    AutoPaletteView(const ViewEnvironment& environment, AutoPalette& store, std::function<void()> onSelected,
                    QWidget* parent = nullptr);

    // The rectangle drawn, in the view's points (y down); 1 x 1 at the top left before any drag.
    Rect selectionRect() const { return store_.selector->selectedRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AutoPalette& store_;
    std::function<void()> onSelected_;
    std::optional<Point> pressedAt_;
    bool dragging_ = false;
    Cancellable selectorSubscription_;
};

// The window in which the user drags out the automatic palette's area: borderless and clear over
// a whole screen, above the other windows, with a crosshair cursor. Space held moves the
// rectangle instead of resizing it; Escape cancels. It keeps Escape to itself, so the
// application's Escape handling never closes it behind the controller's back.
class AutoPaletteWindow final : public FloatingWindow {
public:
    // The hand-off: the selected area in screen points, or none when the user cancelled.
    using OnSelection = std::function<void(std::optional<Rect>)>;

    static constexpr std::uint16_t spaceKeyCode = 49;
    static constexpr std::uint16_t escapeKeyCode = 53;

    // A bare window with a hand-off that does nothing, no content and the floating set-up only.
    explicit AutoPaletteWindow(const Rect& frame);
    ~AutoPaletteWindow() override;

    // The selection window over a screen frame (screen points); the caller shows it.
    static AutoPaletteWindow* make(const Rect& frame, OnSelection onSelection);

    AutoPaletteView* view() const { return view_; }
    bool hasHandOff() const { return static_cast<bool>(onSelection_); }

    // The end of the drag: hands over the selection flipped into screen points, once.
    void finishSelection();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void handOff(std::optional<Rect> area);

    OnSelection onSelection_;
    AutoPaletteView* view_ = nullptr;
    // While Space is held: the selection when it went down, so that a tap without a drag leaves
    // a selection that has not begun as it was.
    std::optional<SelectionHandler> beforeSpace_;
};

} // namespace solvandra
