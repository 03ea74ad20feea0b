/*
 * Draws the lens window's content from a LensStore and sends selection gestures back to it. The
 * constructor stacks the image, grid, outline, badge and toggle bar as children. It also
 * subscribes to the store's will-change notice, which only schedules refresh for the next pass.
 * refresh then copies the store's state into every part, creating or deleting the selection
 * rectangle as selection mode turns on or off. layoutParts centres the image at the store's lens
 * size and spreads the overlays over the whole view, on each resize and whenever refresh finds the
 * image out of step with the store.
 */
#include "tools/lens/LensView.h"

#include "tools/lens/ImageView.h"
#include "common/Theme.h"
#include "common/CrosshairView.h"
#include "common/PixelGridView.h"
#include "tools/lens/ToggleBar.h"

#include <QPainter>

#include <cmath>

namespace solvandra {

// MARK: - Badge

SelectionBadge::SelectionBadge(const ViewEnvironment& environment, QWidget* parent)
    : EnvironmentView(environment, parent)
{
    // Mouse events pass through the badge to the views below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionBadge::setText(const QString& text)
{
    // Unchanged text returns early, which avoids a relayout and repaint on every refresh.
    if (text == text_)
        return;
    text_ = text;
    // The size hint depends on the text, so the geometry is refreshed and the badge resized to it
    // before repainting.
    updateGeometry();
    adjustSize();
    update();
}

QFont SelectionBadge::font() const
{
    QFont bold = fonts().caption2Font;
    bold.setBold(true);
    return bold;
}

QColor SelectionBadge::fillColor() const
{
    return environment().isWindowActive ? colors().primary : colors().secondaryControl;
}

QColor SelectionBadge::textColor() const { return environment().isWindowActive ? colors().text : colors().controlText; }

QSize SelectionBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text extent plus padding on every side; for example, a 30 by 12 text with padding 4 gives 38
    // by 20.
    return QSize(metrics.horizontalAdvance(text_), metrics.height()) + QSize(2 * padding, 2 * padding);
}

void SelectionBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fillColor());
    painter.setFont(font());
    painter.setPen(textColor());
    painter.drawText(rect().adjusted(padding, padding, -padding, -padding), Qt::AlignCenter, text_);
}

// MARK: - Lens view

LensView::LensView(std::shared_ptr<LensStore> store, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store->isActive.get(), true}, parent), store_(std::move(store))
{
    setMinimumSize(int(LensStore::minimumViewSize), int(LensStore::minimumViewSize));
    const ViewEnvironment environment = this->environment();
    imageView_ = new ImageView(this);
    grid_ = new PixelGridView(environment, this);
    crosshair_ = new CrosshairView(environment, this);
    badge_ = new SelectionBadge(environment, this);
    toggleBar_ = new ToggleBar(environment, *store_, this);
    // Back to front as created: image, grid, outline, badge, toggle bar; the selection goes in
    // below the grid when selection mode starts.

    // The store announces a change before making it: read it on the next pass.
    subscriptions_.push_back(store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    // Brings the parts in line at once rather than waiting for the first change notice.
    refresh();
}

LensView::~LensView() = default;

QSize LensView::sizeHint() const
{
    const Size size = store_->size.get();
    return {int(std::lround(size.width)), int(std::lround(size.height))};
}

QSize LensView::minimumSizeHint() const { return minimumSize(); }

QString LensView::selectionSizeText(const std::optional<PixelSelectionInfo>& selection)
{
    if (!selection)
        return {};
    // Both ends count, so a selection from (2, 3) to (5, 4) covers 4 by 2 pixels and reads "4 X
    // 2", whichever way it was dragged.
    const double width = std::abs(selection->to.x - selection->from.x) + 1;
    const double height = std::abs(selection->to.y - selection->from.y) + 1;
    return QString::number(static_cast<long long>(width)) + " X " + QString::number(static_cast<long long>(height));
}

void LensView::onSelectionMade(Point start, Point current) { store_->selectPixels(start, current); }

void LensView::onSelectionResized(HandleType handle, Point location, const Rect& originalRect)
{
    // SelectionRectangle turns the dragged handle and the original rectangle into two corners at
    // the store's pixel side, and the store then selects between them.
    const auto [from, to] = SelectionRectangle::resizedCorners(handle, location, originalRect, store_->pixelSide());
    store_->selectPixels(from, to);
}

void LensView::onSelectionMoved(Size translation, const Rect& originalRect)
{
    const double side = store_->pixelSide();
    // The original rectangle shrinks by half a pixel side on each edge before moving. With side 8,
    // a rectangle from (0, 0) to (16, 16) becomes (4, 4) to (12, 12), and a translation of (8, 0)
    // selects from (12, 4) to (20, 12).
    const Rect r = originalRect.insetBy(side / 2, side / 2);
    store_->selectPixels({r.minX() + translation.width, r.minY() + translation.height},
                         {r.maxX() + translation.width, r.maxY() + translation.height});
}

void LensView::refresh()
{
    const LensStore& store = *store_;
    // The environment is replaced only when the store's active state differs from it.
    if (store.isActive.get() != environment().isWindowActive)
        setEnvironment(environment().windowActive(store.isActive.get()));

    imageView_->setVisionType(store.visionType.get());
    imageView_->setImage(store.image().get());

    // The rectangle exists only while selecting. It is created with this view as parent and placed
    // under the grid, so the grid lines draw over it.
    if (store.isSelectingPixels.get() && !selection_) {
        selection_ = new SelectionRectangle(
            environment(), [this](Point start, Point current) { onSelectionMade(start, current); },
            [this](HandleType handle, Point location, const Rect& original) {
                onSelectionResized(handle, location, original);
            },
            [this](Size translation, const Rect& original) { onSelectionMoved(translation, original); }, this);
        selection_->setGeometry(rect());
        selection_->stackUnder(grid_);
        selection_->show();
    } else if (!store.isSelectingPixels.get() && selection_) {
        delete selection_;
        selection_ = nullptr;
    }
    if (selection_)
        selection_->setSelectionRect(store.selectionRect());

    const double zoom = store.zoom.get();
    grid_->setZoom(zoom);
    crosshair_->setZoom(zoom);
    // Each overlay shows only when its flag is on and the zoom is at least overlayZoom; below that
    // zoom it hides even when switched on.
    grid_->setVisible(zoom >= overlayZoom && store.hasPixelGrid.get());
    crosshair_->setVisible(zoom >= overlayZoom && store.hasCrosshair.get());

    badge_->setText(selectionSizeText(store.selection().get()));
    // Visibility changes only when it differs, so an unchanged badge is not shown or hidden again
    // on each pass.
    if (badge_->isVisibleTo(this) != store.selection().get().has_value())
        badge_->setVisible(store.selection().get().has_value());
    // The image follows the lens size, which the view takes a pass later when the window resizes.
    if (imageView_->size() != QSizeF(store.size->width, store.size->height).toSize())
        layoutParts();
}

void LensView::resizeEvent(QResizeEvent* event)
{
    EnvironmentView::resizeEvent(event);
    layoutParts();
}

void LensView::layoutParts()
{
    const Size size = store_->size.get();
    const QSizeF lens(size.width, size.height);
    // Centred in the view: a 300 by 200 view with a 280 by 180 lens places the image at (10, 10).
    // A view smaller than the lens gives a negative origin, and the image is clipped.
    const QPointF origin((width() - lens.width()) / 2, (height() - lens.height()) / 2);
    imageView_->setGeometry(QRectF(origin, lens).toRect());
    grid_->setGeometry(rect());
    crosshair_->setGeometry(rect());
    if (selection_)
        selection_->setGeometry(rect());
    badge_->move(0, 0);
    // The bar is sized to its contents first, so its width is known for the right-aligned
    // placement.
    toggleBar_->adjustSize();
    // A little inside the lens's top-right corner.
    toggleBar_->move(width() - toggleBar_->width() - 4, 4);
}

} // namespace solvandra
