/*
 * Draws the frame window's contents and keeps them in step with the store and the recorder. Each
 * announced change repaints at once and schedules refresh, which picks the grid or golden overlay
 * and opens or ends each dialog sheet to match the store's visibleDialog. Sheets are held by
 * QPointer, so a sheet destroyed elsewhere reads as null and a later refresh can create it again.
 */
#include "tools/frame/FrameView.h"

#include "common/FloatingWindow.h"
#include "common/Theme.h"
#include "tools/frame/ConfigureRecordingView.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/GoldenGridView.h"
#include "tools/frame/GridView.h"
#include "tools/frame/SavePresetView.h"
#include "tools/frame/ScreenRecorder.h"

#include <QPainter>

#include <iostream>

namespace solvandra {

FrameView::FrameView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent, ScreenRecorder* recorder)
    : EnvironmentView(environment, parent),
      store_(store),
      recorder_(recorder ? *recorder : ScreenRecorder::shared()),
      grid_(new GridView(
          store, [this] { return drawingColor(); }, this)),
      golden_(new GoldenGridView(
          store, [this] { return drawingColor(); }, this))
{
    // Clicks and drags belong to the window: it moves and resizes the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The store announces a change before making it: draw and rearrange on the next pass.
    subscriptions_.push_back(store_.objectWillChange.sink([this](const Void&) { scheduleRefresh(); }));
    // The recorder is watched too, since tintColor depends on whether it is recording.
    subscriptions_.push_back(recorder_.objectWillChange.sink([this](const Void&) { scheduleRefresh(); }));
    // The first refresh sets the overlays' visibility and any requested sheet before any
    // announcement arrives.
    refresh();
}

FrameView::~FrameView()
{
    // Subscriptions go first so no announcement can schedule a refresh on a view being torn down.
    subscriptions_.clear();
    delete sheet_.data();
    delete recordingSheet_.data();
}

SavePresetSheet* FrameView::savePresetSheet() const { return sheet_.data(); }

ConfigureRecordingSheet* FrameView::configureRecordingSheet() const { return recordingSheet_.data(); }

void FrameView::activateSheet()
{
    // Raises and activates whichever of the two sheets exists and is visible; a null QPointer is
    // skipped.
    for (QWidget* sheet : {static_cast<QWidget*>(sheet_.data()), static_cast<QWidget*>(recordingSheet_.data())}) {
        if (sheet && sheet->isVisible()) {
            sheet->raise();
            sheet->activateWindow();
        }
    }
}

QColor FrameView::drawingColor() const { return store_.isActive.get() ? colors().primary : colors().secondaryControl; }

QColor FrameView::tintColor() const
{
    // A recording shows what lies below the frame, not the frame's tint.
    if (recorder_.isRecording.get())
        return Qt::transparent;
    QColor tint = colors().background;
    tint.setAlphaF(0.1);
    return tint;
}

double FrameView::borderWidth() const { return store_.hasThickBorder.get() ? 5 : 1; }

QRectF FrameView::borderRect() const
{
    // A stroke is centred on its path, so insetting by half the width keeps it inside: a thick
    // border (5) insets by 2.5 and its outer edge meets the view's edge.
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
    nextPassRefresh_.schedule();
}

template <class Sheet> void FrameView::presentSheet(QPointer<Sheet>& sheet, bool wanted)
{
    // Nothing to do when the sheet's existence already matches the request, so repeated refreshes
    // neither duplicate nor close it.
    if (wanted == !sheet.isNull())
        return;
    if (std::is_same_v<Sheet, ConfigureRecordingSheet>)
        std::cout << (wanted ? "true" : "false") << std::endl;
    if (wanted) {
        sheet = new Sheet(environment(), store_, window());
        sheet->show();
        sheet->raise();
        sheet->activateWindow();
        return;
    }
    Sheet* ending = sheet;
    sheet = nullptr;
    // Read before close, which can move the activation elsewhere.
    const bool wasKey = ending->isActiveWindow();
    ending->close();
    // Deferred deletion lets the sheet finish any event it is handling before it is destroyed.
    ending->deleteLater();
    // As a sheet ends, its window becomes key again (not every desktop hands the focus back).
    if (auto* owner = dynamic_cast<FloatingWindow*>(window()); owner && wasKey)
        owner->makeKeyAndOrderFront();
}

void FrameView::refresh()
{
    // Any mode other than grid shows the golden overlay.
    const bool grid = store_.mode.get() == FrameMode::grid;
    grid_->setVisible(grid);
    golden_->setVisible(!grid);
    update();
    grid_->update();
    golden_->update();

    // Each sheet is shown exactly while the store names it.
    presentSheet(sheet_, store_.visibleDialog.get() == VisibleDialogType::customPresetName);
    presentSheet(recordingSheet_, store_.visibleDialog.get() == VisibleDialogType::recordingConfigurator);
}

} // namespace solvandra
