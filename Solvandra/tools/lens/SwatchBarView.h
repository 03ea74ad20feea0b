#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <QMargins>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace solvandra {

class ColorPalette;
class ImageButton;
class LensStore;

// One palette slot of the Lens: the palette at `paletteIndex`, shown as a strip of its colours,
// framed in the theme's primary colour while it is the selected palette, selected by a click,
// with a row of buttons while the pointer is over it (clear, delete unless `canDelete` is off,
// preview as a colour sheet, export as a colour file). A slot without a palette offers to add a
// new palette or import one; only the first free slot's buttons work, as both append there.
class SwatchBarView : public EnvironmentView {
public:
    static constexpr int barHeight = 40;
    static constexpr QMargins padding{8, 3, 3, 3}; // leading, top, trailing, bottom
    static constexpr int buttonSpacing = 4;
    static constexpr int buttonRowPadding = 4;

    // The tooltip texts, which name the buttons.
    static inline const QString clearText = QStringLiteral("Clear palette");
    static inline const QString deleteText = QStringLiteral("Delete Palette");
    static inline const QString previewText = QStringLiteral("Preview HTML color sheet");
    static inline const QString exportText = QStringLiteral("Export JSON");
    static inline const QString addText = QStringLiteral("Add new Palette");
    static inline const QString importText = QStringLiteral("Import JSON");
    static inline const QString previewFailedText = QStringLiteral("Failed to generate the HTML page of Colors");

    SwatchBarView(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, int paletteIndex,
                  bool canDelete, QWidget* parent = nullptr);

    int paletteIndex() const { return index_; }
    bool canDelete() const { return canDelete_; }
    bool isHovering() const { return isHovering_; }
    bool paletteExists() const;
    bool isSelected() const;

    // The buttons on offer now, leading to trailing, by tooltip text; shown only while hovering
    // for an existing palette.
    std::vector<QString> buttonTexts() const;
    ImageButton* button(const QString& text) const;
    QWidget* buttonRow() const { return row_; }

    // The bar's actions.
    void select();
    void clearPalette();
    void deletePalette();
    void previewPalette();
    void exportPalette();
    void addPalette();
    void importPalette();

    // Brings the bar in line with the store now (it otherwise happens on the next pass).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct State {
        bool exists = false;
        bool hasColors = false;
        bool slotUsable = false;
        bool active = false;
        bool operator==(const State&) const = default;
    };
    State currentState() const;
    std::shared_ptr<ColorPalette> palette() const;
    void rebuildButtons(const State& state);
    void placeButtonRow();
    // Closes the popover around the bar, if any, before a panel takes over.
    void dismissPopover();
    QWidget* lensWindow() const;

    std::shared_ptr<LensStore> store_;
    int index_;
    bool canDelete_;
    bool isHovering_ = false;
    bool pressed_ = false;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    std::optional<State> built_;
    QWidget* row_ = nullptr;
    std::vector<std::pair<QString, ImageButton*>> buttons_;
    Cancellable storeSubscription_;
};

} // namespace solvandra
