#pragma once

#include "common/EnvironmentView.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace solvandra {

class LensStore;
class SwatchBarView;

// The palette popover: "Auto Palette...", which starts the automatic palette, and the swatch bars
// of the five palette slots (the first without deletion), 300 points wide on the theme's
// background in the theme's light or dark look. It closes on a click outside or Escape.
class ActionsPopup : public EnvironmentView {
public:
    static constexpr int popoverWidth = 300;
    static constexpr int contentPadding = 12;
    static constexpr int slotCount = 5;
    static inline const QString autoPaletteTitle = QStringLiteral("Auto Palette...");
    static inline const QString autoPaletteTooltip =
        QStringLiteral("Extract colors from a selected area on the screen");

    ActionsPopup(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, std::function<void()> onHide);

    QPushButton* autoPaletteButton() const { return autoPaletteButton_; }
    const std::vector<SwatchBarView*>& bars() const { return bars_; }

    // Starts the automatic palette; the popover closes first, as the selection takes the screen.
    void autoPalette();
    // Places the popover below the anchor (global, y-down pixels), or above it when the screen has
    // no room below, kept on the anchor's screen.
    void place(const QRect& anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void environmentDidChange() override;

private:
    void applyTheme();

    std::shared_ptr<LensStore> store_;
    std::function<void()> onHide_;
    QPushButton* autoPaletteButton_;
    std::vector<SwatchBarView*> bars_;
};

// The strip of three dots at the foot of the palette panel; a click opens the palette popover
// above everything else and a second click (or a click outside it) closes it.
class ColorActionsPopupButton : public EnvironmentView {
public:
    static constexpr int barHeight = 20;
    static constexpr int dotSide = 3;
    static constexpr int dotSpacing = 3;

    ColorActionsPopupButton(const ViewEnvironment& environment, std::shared_ptr<LensStore> store,
                            QWidget* parent = nullptr);
    ~ColorActionsPopupButton() override;

    bool isShowing() const { return popover_ != nullptr; }
    ActionsPopup* popover() const { return popover_; }
    // A click: opens the popover, or closes the one shown.
    void toggle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<LensStore> store_;
    QPointer<ActionsPopup> popover_;
    bool pressed_ = false;
    // The press that closed the popover (a click outside it, on this button) must not reopen it.
    bool ignoreNextClick_ = false;
};

} // namespace solvandra
