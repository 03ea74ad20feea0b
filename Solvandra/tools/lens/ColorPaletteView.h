#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"
#include "services/Color.h"

#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class BarSpinner;
class ColorActionsPopupButton;
class ColorPalette;
class LensStore;

// The Lens's current colour as a 64-point square; with the contrast checker on, a 48-point square
// of it in the bottom-right corner of the background colour's square. While an automatic palette
// is extracted, a 4-point spinner lies across its middle.
class CurrentColorView : public EnvironmentView {
public:
    static constexpr int side = 64;
    static constexpr int colorSide = 48;
    static constexpr int spinnerHeight = 4;

    explicit CurrentColorView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    // color: nothing when unknown, shown as the unknown pattern.
    void setColors(const std::optional<Color>& color, const std::optional<Color>& background, bool busy);
    BarSpinner* spinner() const { return spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color_;
    std::optional<QColor> background_;
    BarSpinner* spinner_;
};

// The colours of one palette as rows 20 points high, newest first, with the multiple selection
// of the platform's lists: a click selects one row, Ctrl+click adds or removes a row, Shift+click
// selects the run from the last clicked row. The selection is the palette's selectedColors; rows
// are identified by their colour. Hovering a row shows its colour tooltip; the wheel scrolls.
// One view draws the rows that show, so a palette of any length costs no more than a screenful.
class PaletteColorList : public EnvironmentView {
public:
    static constexpr int rowHeight = 20;

    PaletteColorList(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, QWidget* parent = nullptr);

    // Shows the palette's colours and its selection, redrawing only what changed.
    void showPalette(const std::shared_ptr<ColorPalette>& palette);
    int rowCount() const { return static_cast<int>(shown_.size()); }
    // Where a row lies in the list now (above or below the visible part when scrolled away).
    QRect rowRect(int index) const;
    // The row at a point of the list; nothing between or past the rows.
    std::optional<int> rowAt(QPoint point) const;
    bool isRowSelected(int index) const;
    // A click on a row with the modifiers held.
    void clickRow(int index, Qt::KeyboardModifiers modifiers);
    // How far the rows are scrolled up, in points.
    int scrollOffset() const { return offset_; }
    void scrollTo(int offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void hover(std::optional<int> row);
    int maxOffset() const;

    std::shared_ptr<LensStore> store_;
    std::weak_ptr<ColorPalette> palette_;
    std::vector<Color> shown_;
    // The palette's selection as shown, and the same sorted for lookups while drawing.
    std::vector<Color> selection_;
    std::vector<Color> sortedSelection_;
    int offset_ = 0;
    int wheelRemainder_ = 0;
    std::optional<int> anchor_;
    std::optional<int> hovered_;
};

// The palette panel beside the Lens, exactly 300 points high: the current colour, the selected
// palette's colours and, at its foot, the button of the palette popover. It follows the store on
// the pass after each change the store announces.
class ColorPaletteView : public EnvironmentView {
public:
    static constexpr int height = 300;
    static constexpr int width = 66;
    static constexpr int padding = 1;
    static constexpr int spacing = 1;

    explicit ColorPaletteView(std::shared_ptr<LensStore> store, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {width, height}; }

    CurrentColorView* currentColor() const { return currentColor_; }
    PaletteColorList* colorList() const { return colorList_; }
    ColorActionsPopupButton* actionsButton() const { return actionsButton_; }

    // Brings the panel in line with the store now.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    std::shared_ptr<LensStore> store_;
    CurrentColorView* currentColor_;
    PaletteColorList* colorList_;
    ColorActionsPopupButton* actionsButton_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    Cancellable storeSubscription_;
};

} // namespace solvandra
