#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <QPointer>

#include <vector>

namespace solvandra {

class ConfigureRecordingSheet;
class FrameStore;
class GoldenGridView;
class GridView;
class SavePresetSheet;
class ScreenRecorder;

// What the frame window shows: a faint tint, the border (1 point, or 5 when thick) and the grid or
// the golden subdivision, in the theme's primary colour while the Frame is the active tool and
// grey otherwise; while the recorder records, without the tint. The Frame's dialog sheets hang
// from it.
class FrameView : public EnvironmentView {
public:
    // The recorder is the application's shared one, unless a test gives another.
    FrameView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent = nullptr,
              ScreenRecorder* recorder = nullptr);
    ~FrameView() override;

    // The colour of the border and the overlay.
    QColor drawingColor() const;
    QColor tintColor() const;
    // The border's rectangle (inset by half its width) and width.
    QRectF borderRect() const;
    double borderWidth() const;

    GridView* gridView() const { return grid_; }
    GoldenGridView* goldenGridView() const { return golden_; }
    // The save-preset sheet while it is shown.
    SavePresetSheet* savePresetSheet() const;
    // The recording options' sheet while it is shown.
    ConfigureRecordingSheet* configureRecordingSheet() const;
    // Gives the keyboard to the sheet shown, if any.
    void activateSheet();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void refresh();
    // Shows or ends a sheet as the store asks; says whether it is shown.
    template <class Sheet> void presentSheet(QPointer<Sheet>& sheet, bool wanted);

    FrameStore& store_;
    ScreenRecorder& recorder_;
    GridView* grid_;
    GoldenGridView* golden_;
    QPointer<SavePresetSheet> sheet_;
    QPointer<ConfigureRecordingSheet> recordingSheet_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
