/*
 * Builds one touch-bar row bound to a FrameStore and the shared ScreenRecorder: a mode picker, a
 * columns and rows pair or a divisions stepper, a snapshot button and a record toggle. The
 * steppers and buttons go through the store's handleShortcut, takeSnapshot and toggleRecording, so
 * they act like the keys and the information panel. The view follows the change announcements of
 * both objects, and refresh decides which steppers show for the current mode.
 */
#include "tools/frame/FrameTouchBarView.h"

#include "tools/frame/FrameStore.h"
#include "tools/frame/ScreenRecorder.h"
#include "touchbar/TouchBarButton.h"
#include "touchbar/TouchBarContent.h"
#include "touchbar/TouchBarPicker.h"
#include "touchbar/TouchBarStepper.h"
#include "touchbar/TouchBarToggle.h"

#include <QHBoxLayout>

#include <algorithm>

namespace solvandra {

QString FrameTouchBarView::unitWord(double value, const QString& singular, const QString& plural)
{
    // The comparison is exact: 1 gives the singular, while 0, 2 and 1.5 all give the plural.
    return value == 1 ? singular : plural;
}

FrameTouchBarView::FrameTouchBarView(std::shared_ptr<FrameStore> store, ScreenRecorder& recorder, QWidget* parent)
    : TouchBarItemView(parent), store_(std::move(store)), recorder_(recorder)
{
    const ViewEnvironment env = environment();
    // The picker binding and the record action capture this shared copy of the store, while the
    // stepper and snapshot callbacks capture only the raw pointer frame.
    auto owner = store_;
    FrameStore* frame = store_.get();
    using Action = FrameStore::ShortcutAction;

    const auto modes = allCases<FrameMode>();
    std::vector<QString> titles;
    for (auto mode : modes)
        titles.push_back(title(mode));
    // caseSelection maps the picker's index to the order of allCases<FrameMode>, so the titles are
    // built in that same order.
    modes_ = new TouchBarPicker(env, titles, caseSelection(owner, owner->mode, modes));
    modes_->setAccessibleName("Mode");

    // This captures env, owner and frame by reference and is used only during construction; the
    // callbacks it makes copy frame and the two actions.
    const auto stepper = [&](Published<double>& value, Action minus, Action plus, const QString& singular,
                             const QString& plural, const QString& name) {
        auto* made = new TouchBarStepper(
            env, bindingTo(owner, value), [frame, minus] { frame->handleShortcut(minus); },
            [frame, plus] { frame->handleShortcut(plus); },
            [singular, plural](double v) { return unitWord(v, singular, plural); });
        made->setAccessibleName(name);
        return made;
    };
    columns_ =
        stepper(store_->columns, Action::decreaseColumnsBy1, Action::increaseColumnsBy1, "col", "cols", "Columns");
    rows_ = stepper(store_->rows, Action::decreaseRowsBy1, Action::increaseRowsBy1, "row", "rows", "Rows");
    // In golden-grid mode the columns actions step the divisions.
    divisions_ = stepper(store_->goldenDivisions, Action::decreaseColumnsBy1, Action::increaseColumnsBy1, "division",
                         "divisions", "Divisions");

    // Columns and rows share one widget, so refresh can show or hide them together.
    gridSteppers_ = new QWidget;
    auto* gridRow = new QHBoxLayout(gridSteppers_);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(4);
    gridRow->addWidget(columns_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(gridRow, 8);
    gridRow->addWidget(rows_, 0, Qt::AlignVCenter);

    // The modifiers are read when the button is pressed, not when it is built.
    snapshot_ = new TouchBarButton(env, new touchbar::Image("camera", {}, 8), [frame] {
        // Option alone saves to a file; anything else copies. The bar never includes the grid.
        frame->takeSnapshot(frame->modifierFlags() == modifier::option, false);
    });
    snapshot_->setAccessibleName("Snapshot");

    // The setter ignores writes, so the toggle's pressed state comes only from the recorder; a
    // press acts only through toggleRecording.
    ScreenRecorder* rec = &recorder_;
    // The pressed look follows the recorder, whoever starts or stops it.
    Binding<bool> isRecording{
        [rec] { return rec->isRecording.get(); }, [](const bool&) {},
        [rec](std::function<void(const bool&)> fn) { return rec->isRecording.sink(std::move(fn)); }};
    auto* recordLabel = touchbar::row(
        {new touchbar::Image([rec] { return QString(rec->isRecording.get() ? "stop-video" : "start-video"); }),
         new touchbar::Text([this] { return recordText(); })},
        6, 16);
    // The same control as the information panel's record button: it stops a recording, or asks
    // for the capture directory, opens the options (Alt alone) or starts one.
    record_ = new TouchBarToggle(
        env, std::move(isRecording), [owner] { owner->toggleRecording(); }, recordLabel);
    record_->setAccessibleName("Record");

    auto* row = makeRow(4);
    row->addWidget(modes_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 8);
    row->addWidget(gridSteppers_, 0, Qt::AlignVCenter);
    row->addWidget(divisions_, 0, Qt::AlignVCenter);
    touchbar::addFlexibleSpace(row, 16);
    row->addWidget(snapshot_, 0, Qt::AlignVCenter);
    row->addWidget(record_, 0, Qt::AlignVCenter);
    // Both objects are followed: the store for mode changes and the recorder for the record label
    // and elapsed time.
    follow(store_->objectWillChange);
    follow(recorder_.objectWillChange);
    refresh();
}

FrameTouchBarView::~FrameTouchBarView() { stopFollowing(); }

QString FrameTouchBarView::recordText() const
{
    // While idle the label's text is empty and only the start icon shows; while recording it stays
    // empty until the recorder has an elapsed time.
    if (!recorder_.isRecording.get())
        return {};
    return recorder_.elapsedRecordingTime->value_or(QString());
}

void FrameTouchBarView::refresh()
{
    // Only FrameMode::grid shows columns and rows; every other mode shows the divisions stepper.
    const bool grid = store_->mode.get() == FrameMode::grid;
    gridSteppers_->setVisible(grid);
    divisions_->setVisible(!grid);
}

} // namespace solvandra
