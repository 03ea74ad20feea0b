/*
 * A frameless, resizable floating window that holds a LensView, with eight resize grips,
 * scroll-wheel zoom, key handling and the Lens's touch bar items. Each grip drag runs press, move
 * and release against the window. The press pauses the store's mouse tracking and capture timer,
 * each move sets a new geometry, and the release restarts them. Every resize repositions the grips
 * and writes the new frame size into the store, which the lens view follows. Touch bar items are
 * made on request by identifier, and each holds its own reference to the store.
 */
#include "tools/lens/LensWindow.h"

#include "common/HostingView.h"
#include "SolvandraTool/ToolKeyEntry.h"
#include "tools/lens/ColorButtonView.h"
#include "tools/lens/ColorFormatSelectionView.h"
#include "tools/lens/LensTouchBarView.h"
#include "tools/lens/LensView.h"
#include "touchbar/TouchBarItem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace solvandra {

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    // Diagonal corners get diagonal cursors. Any other edge set with left or right gets the
    // horizontal cursor, and the rest, an empty set included, get the vertical one.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

// One edge or corner of the frameless window that the user drags to resize it; the opposite
// edges stay where they are, and the window never gets smaller than its minimum size.
class ResizeGrip final : public QWidget {
public:
    ResizeGrip(LensWindow* window, Qt::Edges edges) : QWidget(window), window_(window), edges_(edges)
    {
        setCursor(cursorFor(edges));
        setAttribute(Qt::WA_NoSystemBackground);
    }
    Qt::Edges edges() const { return edges_; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Other buttons are ignored, so the event can go on to the parent.
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        start_ = event->globalPosition().toPoint();
        startGeometry_ = window_->geometry();
        window_->windowWillStartLiveResize();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves without a prior left press, or after the release, do nothing.
        if (!start_)
            return;
        const QPoint delta = event->globalPosition().toPoint() - *start_;
        const QSize minimum = window_->minimumSize();
        QRect next = startGeometry_;
        if (edges_ & Qt::LeftEdge) {
            // The right edge stays put while the left one moves. Starting at x 100 with width 300,
            // right() is 399. A delta of -50 gives width 350 and left 50, while a delta of 250
            // with a minimum width of 150 stops at width 150 and left 250.
            const int width = std::max(startGeometry_.width() - delta.x(), minimum.width());
            next.setLeft(startGeometry_.right() + 1 - width);
        }
        if (edges_ & Qt::RightEdge)
            next.setWidth(std::max(startGeometry_.width() + delta.x(), minimum.width()));
        if (edges_ & Qt::TopEdge) {
            const int height = std::max(startGeometry_.height() - delta.y(), minimum.height());
            next.setTop(startGeometry_.bottom() + 1 - height);
        }
        if (edges_ & Qt::BottomEdge)
            next.setHeight(std::max(startGeometry_.height() + delta.y(), minimum.height()));
        window_->setGeometry(next);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!start_)
            return;
        // Clearing the start point ends the drag, so later moves are ignored.
        start_.reset();
        window_->windowDidEndLiveResize();
        event->accept();
    }

private:
    LensWindow* window_;
    Qt::Edges edges_;
    std::optional<QPoint> start_;
    QRect startGeometry_;
};

} // namespace

LensWindow::LensWindow(const Rect& frame, std::shared_ptr<LensStore> store)
    : FloatingWindow(frame), store_(std::move(store))
{
    setWindowTitle("Lens");
    lensView_ = new LensView(store_, this);
    contentView_ = setContentView(lensView_);
    // Four edges, then four corners. placeGrips and resizeGrip tell the grips apart only by
    // edges().
    for (Qt::Edges edges : {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
                            Qt::Edges(Qt::BottomEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                            Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge})
        grips_.push_back(new ResizeGrip(this, edges));
    LensWindow::setup();
    placeGrips();
}

LensWindow::~LensWindow() = default;

void LensWindow::setup()
{
    FloatingWindow::setup();
    setMinimumSize(int(LensStore::minimumViewSize), int(LensStore::minimumViewSize));
    // While pixel selection is on, background drags don't move the window, which leaves them to
    // the selection. A null store leaves the window movable.
    setMovableByWindowBackground(!store_ || !store_->isSelectingPixels.get());
    setHasShadow(true);
    setStyleMask(styleMask() | WindowStyleMask::resizable | WindowStyleMask::fullSizeContentView);
    if (contentView_)
        contentView_->setFocus();
}

double LensWindow::zoomAfterScroll(double zoom, double deltaY)
{
    // One wheel notch of 120 adds 0.6, so zoom 3 becomes 4. The result is always rounded to a
    // whole number between 1 and maximumZoom, so any scroll snaps a fractional zoom to a whole
    // one.
    return std::clamp(std::round(zoom + deltaY * 0.005), 1.0, LensStore::maximumZoom);
}

const QString& LensWindow::TouchBarItems::actions()
{
    // A function-local static gives each identifier one string that lives for the whole program,
    // so the returned reference stays valid.
    static const QString identifier = QStringLiteral("lens.actions");
    return identifier;
}

const QString& LensWindow::TouchBarItems::colorFormat()
{
    static const QString identifier = QStringLiteral("lens.actions.colorFormat");
    return identifier;
}

const QString& LensWindow::TouchBarItems::colorFormatSelection()
{
    static const QString identifier = QStringLiteral("lens.actions.colorFormat.selection");
    return identifier;
}

std::shared_ptr<TouchBar> LensWindow::makeTouchBar()
{
    // The bar's order is the actions row, a large fixed space, then the colour format popover.
    return barOf({TouchBarItems::actions(), TouchBarItemIdentifier::fixedSpaceLarge(), TouchBarItems::colorFormat()});
}

std::shared_ptr<TouchBarItem> LensWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    // Each factory captures its own copy of the store pointer, so the views it makes later keep
    // the store alive on their own.
    auto store = store_;
    if (identifier == TouchBarItems::actions())
        return std::make_shared<CustomTouchBarItem>(identifier,
                                                    [store] { return std::make_unique<LensTouchBarView>(store); });
    if (identifier == TouchBarItems::colorFormat()) {
        auto item = std::make_shared<PopoverTouchBarItem>(identifier);
        // The popover opens onto a bar holding the format selection item, which this method also
        // builds. The collapsed button receives the popover's opener.
        item->popoverTouchBar = barOf({TouchBarItems::colorFormatSelection()});
        item->showsCloseButton = true;
        item->setCollapsedRepresentation([store, open = PopoverTouchBarItem::opener(item)] {
            return std::make_unique<ColorButtonView>(store, open);
        });
        return item;
    }
    if (identifier == TouchBarItems::colorFormatSelection())
        return std::make_shared<CustomTouchBarItem>(
            identifier, [store] { return std::make_unique<ColorFormatSelectionView>(store); });
    // Unknown identifiers yield no item.
    return nullptr;
}

QWidget* LensWindow::resizeGrip(Qt::Edges edges) const
{
    for (QWidget* grip : grips_) {
        // Matches the exact edge set, so TopEdge alone never finds a corner grip.
        if (static_cast<ResizeGrip*>(grip)->edges() == edges)
            return grip;
    }
    return nullptr;
}

void LensWindow::windowDidResize()
{
    // This is how a resize reaches LensView, which follows the store's size.
    if (store_)
        store_->size = frame().size;
}

void LensWindow::windowWillStartLiveResize()
{
    inLiveResize_ = true;
    // Mouse tracking and capture pause for the whole drag and restart in windowDidEndLiveResize,
    // so the two calls must stay paired.
    store_->mouseSubscription.cancel();
    store_->timerSubscription.cancel();
}

void LensWindow::windowDidEndLiveResize()
{
    inLiveResize_ = false;
    store_->startMouseSubscription();
    store_->startCaptureTimer();
}

void LensWindow::placeGrips()
{
    const int w = width();
    const int h = height();
    for (QWidget* widget : grips_) {
        auto* grip = static_cast<ResizeGrip*>(widget);
        const Qt::Edges edges = grip->edges();
        const bool corner = (edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge));
        QRect area;
        if (corner) {
            // Corners are cornerGripSide squares at their corner. Edges are gripThickness strips
            // along their full side, so they overlap the corners.
            const int x = (edges & Qt::LeftEdge) ? 0 : w - cornerGripSide;
            const int y = (edges & Qt::TopEdge) ? 0 : h - cornerGripSide;
            area = QRect(x, y, cornerGripSide, cornerGripSide);
        } else if (edges & Qt::LeftEdge) {
            area = QRect(0, 0, gripThickness, h);
        } else if (edges & Qt::RightEdge) {
            area = QRect(w - gripThickness, 0, gripThickness, h);
        } else if (edges & Qt::TopEdge) {
            area = QRect(0, 0, w, gripThickness);
        } else {
            area = QRect(0, h - gripThickness, w, gripThickness);
        }
        grip->setGeometry(area);
        grip->raise();
    }
    // Corners above the edges they join.
    for (QWidget* widget : grips_) {
        const Qt::Edges edges = static_cast<ResizeGrip*>(widget)->edges();
        if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge)))
            widget->raise();
    }
}

void LensWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void LensWindow::resizeEvent(QResizeEvent* event)
{
    FloatingWindow::resizeEvent(event);
    // The grips are repositioned before the store sees the new size.
    placeGrips();
    windowDidResize();
}

void LensWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store_, *event); }

void LensWindow::wheelEvent(QWheelEvent* event)
{
    // Only the vertical wheel delta zooms, and the event is accepted so it goes no further.
    store_->zoom = zoomAfterScroll(store_->zoom.get(), event->angleDelta().y());
    event->accept();
}

} // namespace solvandra
