#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"
#include "base/Geometry.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace solvandra {

class ImageButton;
class LensStore;
class ZoomBar;

// The Lens information panel, above the lens: the contrast of the background colour (while the
// checker is on), the pickers of colour format (each item the current colour in that format),
// colour space and vision simulation, and a status row with the centre's position, the zoom
// bar, the zoom factor, the lens size and the snapshot button. It takes its ideal size; the
// pickers never take the keyboard focus, so keys in the panel go to the Lens's shortcuts.
class LensInfoView : public EnvironmentView {
public:
    static constexpr int padding = 4;

    explicit LensInfoView(std::shared_ptr<LensStore> store, QWidget* parent = nullptr);

    // "(13, 7)px" for the relative location (12.5, 7.2); none for the no-location point.
    static std::optional<QString> locationText(Point relativeLocation);
    // "400 X 300": width and height truncated.
    static QString sizeText(Size size);
    // "4X": the whole part of the zoom.
    static QString zoomText(double zoom);
    // "(4.50)".
    static QString ratioText(double ratio);

    QWidget* contrastRow() const { return contrastRow_; }
    QWidget* statusRow() const { return statusRow_; }
    QComboBox* formatPicker() const { return formatPicker_; }
    QComboBox* colorSpacePicker() const { return colorSpacePicker_; }
    QComboBox* visionPicker() const { return visionPicker_; }
    QLabel* backgroundText() const { return backgroundText_; }
    QLabel* levelLabel() const { return levelLabel_; }
    QLabel* ratioLabel() const { return ratioLabel_; }
    QLabel* locationLabel() const { return locationLabel_; }
    QLabel* zoomLabel() const { return zoomLabel_; }
    QLabel* sizeLabel() const { return sizeLabel_; }
    ImageButton* snapshotButton() const { return snapshotButton_; }

    void copySnapshotAction();
    // Brings the panel in line with the store now (it otherwise happens on the next pass).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    void applyTheme();

    std::shared_ptr<LensStore> store_;
    QWidget* contrastRow_;
    QWidget* backgroundSwatch_;
    QLabel* backgroundText_;
    QLabel* levelLabel_;
    QLabel* ratioLabel_;
    QWidget* pickerRow_;
    QComboBox* formatPicker_;
    QComboBox* colorSpacePicker_;
    QComboBox* visionPicker_;
    QWidget* statusRow_;
    QLabel* locationLabel_;
    ZoomBar* zoomBar_;
    QLabel* zoomLabel_;
    QLabel* sizeLabel_;
    ImageButton* snapshotButton_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    bool updatingPickers_ = false;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
