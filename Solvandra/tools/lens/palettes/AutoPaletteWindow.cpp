/*
 * Implements the full-screen selection surface for the automatic palette. The view paints a white
 * veil with the controller's current selection filled and outlined in the primary colour. It turns
 * left-button drags into controller updates and, on release after a real drag, asks its window to
 * finish. The window converts the selection into a rectangle in screen points and hands it off at
 * most once. Escape hands off none, and holding Space puts the selection in move mode until Space
 * is released.
 */
#include "tools/lens/palettes/AutoPaletteWindow.h"

#include "common/Cursors.h"
#include "common/Theme.h"
#include "keyboard/EscapeKey.h"
#include "keyboard/QtKeyTranslation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace solvandra {

// MARK: - View

AutoPaletteView::AutoPaletteView(const ViewEnvironment& environment, AutoPalette& store,
                                 std::function<void()> onSelected, QWidget* parent)
    : EnvironmentView(environment, parent), store_(store), onSelected_(std::move(onSelected))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
    // The view repaints on every selector change, including the mode changes made by the window's
    // Space handling.
    selectorSubscription_ = store_.selector.sink([this](const SelectionHandler&) { update(); });
}

void AutoPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor veil = Qt::white;
    veil.setAlphaF(float(veilOpacity));
    painter.fillRect(rect(), veil);

    const Rect r = selectionRect();
    const QRectF area(r.minX(), r.minY(), r.width(), r.height());
    QColor fill = colors().primary;
    fill.setAlphaF(float(fillOpacity));
    painter.fillRect(area, fill);
    QPen stroke(colors().primary, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    stroke.setMiterLimit(10);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    // The outline is inset by half a point so that the one-point stroke stays inside the area.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

void AutoPaletteView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        EnvironmentView::mousePressEvent(event);
        return;
    }
    // A new press clears any drag state, so every drag starts from its own press point.
    pressedAt_ = Point{event->position().x(), event->position().y()};
    dragging_ = false;
    event->accept();
}

void AutoPaletteView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) {
        EnvironmentView::mouseMoveEvent(event);
        return;
    }
    const Point at{event->position().x(), event->position().y()};
    // Until the move passes minimumDragDistance, nothing reaches the controller. Once dragging_ is
    // set, later moves update even when the pointer comes back near the press point.
    if (!dragging_ && std::hypot(at.x - pressedAt_->x, at.y - pressedAt_->y) < minimumDragDistance)
        return;
    dragging_ = true;
    store_.updateSelection(*pressedAt_, at);
    event->accept();
}

void AutoPaletteView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressedAt_) {
        EnvironmentView::mouseReleaseEvent(event);
        return;
    }
    // The value is read before the reset, because the reset clears it.
    const bool dragged = dragging_;
    pressedAt_.reset();
    dragging_ = false;
    event->accept();
    // A click or a movement of less than 5 points is no drag.
    if (dragged && onSelected_)
        onSelected_();
}

// MARK: - Window

AutoPaletteWindow::AutoPaletteWindow(const Rect& frame)
    : FloatingWindow(frame), onSelection_([](std::optional<Rect>) {})
{
}

AutoPaletteWindow::~AutoPaletteWindow() = default;

AutoPaletteWindow* AutoPaletteWindow::make(const Rect& frame, OnSelection onSelection)
{
    // The window first holds a no-op hand-off, which is replaced just below.
    auto* window = new AutoPaletteWindow(frame);
    window->setWindowTitle("Auto Palette");
    window->onSelection_ = std::move(onSelection);
    window->setHasShadow(false);
    window->setStyleMask(window->styleMask() | WindowStyleMask::fullSizeContentView);
    window->setCollectionBehavior(WindowCollectionBehavior::transient | WindowCollectionBehavior::ignoresCycle
                                  | WindowCollectionBehavior::fullScreenNone);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view's callback can run after the window is gone, so it finishes only while the window
    // still exists.
    QPointer<AutoPaletteWindow> weak(window);
    window->view_ = new AutoPaletteView(
        ViewEnvironment{&Theme::shared(), true, true}, AutoPalette::shared(),
        [weak] {
            if (weak)
                weak->finishSelection();
        },
        window);
    layout->addWidget(window->view_);

    window->setCursor(Qt::CrossCursor);
    // The native window exists from here on, so the Escape monitor can recognise it.
    window->winId();
    keepOwnEscape(window->windowHandle());
    return window;
}

void AutoPaletteWindow::finishSelection()
{
    AutoPalette& controller = AutoPalette::shared();
    // With no window shown, a zero rectangle is handed off.
    Rect area{0, 0, 0, 0};
    if (const AutoPaletteWindow* shown = controller.window()) {
        const Rect f = shown->frame();
        const Rect r = controller.selector->selectedRect();
        // This flips the view's top-down y into the frame's bottom-up points. For example, with
        // frame (0,0,1440,900) and a selection x 50, y 100–300, the result is (50, 600, 200, 200).
        area = Rect(f.minX() + r.minX(), f.minY() + f.height() - r.maxY(), r.width(), r.height());
    }
    handOff(area);
}

void AutoPaletteWindow::handOff(std::optional<Rect> area)
{
    // Cleared before the call: the hand-off runs at most once per window.
    if (auto handOff = std::exchange(onSelection_, nullptr))
        handOff(area);
}

void AutoPaletteWindow::keyPressEvent(QKeyEvent* event)
{
    // Every key is consumed, so none of them reach other handlers.
    event->accept();
    const auto key = translateKeyEvent(*event);
    if (!key || key->isModifierChange)
        return;
    AutoPalette& controller = AutoPalette::shared();
    if (key->keyCode == spaceKeyCode) {
        // The selection is saved on the first press, and auto-repeats do not overwrite a saved
        // copy. This keeps the state from before Space was held.
        if (!event->isAutoRepeat() || !beforeSpace_)
            beforeSpace_ = controller.selector.get();
        setCursor(Cursors::move());
        controller.selector.modify([](SelectionHandler& s) { s.mode = SelectionHandler::Mode::move; });
    } else if (key->keyCode == escapeKeyCode) {
        // Handing off none makes the controller close the window and return to idle.
        handOff(std::nullopt);
    }
}

void AutoPaletteWindow::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // The window system repeats a held key as release and press pairs: only the last release counts.
    if (event->isAutoRepeat())
        return;
    const auto key = translateKeyEvent(*event);
    if (!key || key->keyCode != spaceKeyCode)
        return;
    setCursor(Qt::CrossCursor);
    AutoPalette& controller = AutoPalette::shared();
    const auto before = std::exchange(beforeSpace_, std::nullopt);
    // Space tapped before any drag leaves the selection unstarted, so the drag that follows
    // starts where the user presses rather than from the screen's corner.
    if (before && before->mode == SelectionHandler::Mode::none && before->from == controller.selector->from
        && before->to == controller.selector->to) {
        controller.selector.modify([](SelectionHandler& s) { s.mode = SelectionHandler::Mode::none; });
        return;
    }
    // In every other case the selection returns to select mode, keeping any move made while Space
    // was held.
    controller.selector.modify([](SelectionHandler& s) { s.mode = SelectionHandler::Mode::select; });
}

} // namespace solvandra
