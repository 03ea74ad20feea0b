#include "tools/frame/FrameView.h"

#include "common/FloatingWindow.h"
#include "common/Theme.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/GoldenGridView.h"
#include "tools/frame/GridView.h"
#include "tools/frame/SavePresetView.h"

#include <QPainter>

namespace solvandra {

FrameView::FrameView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent)
    : EnvironmentView(environment, parent)
    , store_(store)
    , grid_(new GridView(store, [this] { return drawingColor(); }, this))
    , golden_(new GoldenGridView(store, [this] { return drawingColor(); }, this))
{
    // Clicks and drags belong to the window: it moves and resizes the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The store announces a change before making it: draw and rearrange on the next pass.
    subscriptions_.push_back(store_.objectWillChange.sink([this](const Void&) { scheduleRefresh(); }));
    refresh();
}

FrameView::~FrameView()
{
    subscriptions_.clear();
    delete sheet_.data();
}

SavePresetSheet* FrameView::savePresetSheet() const { return sheet_.data(); }

QColor FrameView::drawingColor() const
{
    return store_.isActive.get() ? colors().primary : colors().secondaryControl;
}

QColor FrameView::tintColor() const
{
    QColor tint = colors().background;
    tint.setAlphaF(0.1);
    return tint;
}

double FrameView::borderWidth() const { return store_.hasThickBorder.get() ? 5 : 1; }

QRectF FrameView::borderRect() const
{
    const double inset = borderWidth() / 2;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

void FrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), tintColor());
    QPen pen(drawingColor(), borderWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(borderRect());
}

void FrameView::resizeEvent(QResizeEvent* event)
{
    EnvironmentView::resizeEvent(event);
    grid_->setGeometry(rect());
    golden_->setGeometry(rect());
}

void FrameView::scheduleRefresh()
{
    update();
    grid_->update();
    golden_->update();
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void FrameView::refresh()
{
    const bool grid = store_.mode.get() == FrameMode::grid;
    grid_->setVisible(grid);
    golden_->setVisible(!grid);
    update();
    grid_->update();
    golden_->update();

    // The save-preset sheet is shown exactly while the store names it.
    const bool wantsSheet = store_.visibleDialog.get() == VisibleDialogType::customPresetName;
    if (wantsSheet && !sheet_) {
        sheet_ = new SavePresetSheet(environment(), store_, window());
        sheet_->show();
        sheet_->raise();
        sheet_->activateWindow();
    } else if (!wantsSheet && sheet_) {
        SavePresetSheet* sheet = sheet_;
        sheet_ = nullptr;
        const bool wasKey = sheet->isActiveWindow();
        sheet->close();
        sheet->deleteLater();
        // As a sheet ends, its window becomes key again (not every desktop hands the focus back).
        if (auto* owner = dynamic_cast<FloatingWindow*>(window()); owner && wasKey)
            owner->makeKeyAndOrderFront();
    }
}

} // namespace solvandra
