#pragma once

#include "SolvandraTool/ToolBoxStore.h"
#include "common/ColorSwatch.h"
#include "common/ColorTheme.h"
#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "common/ToolTip.h"
#include "platform/KeyEvent.h"
#include "base/Cancellable.h"

#include <QPointer>

#include <map>
#include <optional>
#include <vector>

namespace solvandra {

class ButtonContainer;
class DeleteButton;
class ImageButton;
class IndicatorViewModifier;
class ToolButton;

// The palette's content in one layout: a close button; the layout, colour-theme and mode buttons;
// one button per tool with its count badge; the active tool's indicator; the colour popover.
class PaletteView : public EnvironmentView {
public:
    static constexpr int padding = 8;
    static constexpr int stackSpacing = 8;

    PaletteView(ToolBoxStore& store, PaletteLayoutType layout, QWidget* parent = nullptr);
    ~PaletteView() override;

    PaletteLayoutType layout() const { return layout_; }
    bool isColorPopupVisible() const { return isColorPopupVisible_; }
    void setColorPopupVisible(bool visible);

    // The tool button's action: Option alone asks for one more instance; otherwise the first
    // click opens one and the next closes them all.
    void toggleTool(ToolType type);
    static void toggleTool(ToolBoxStore& store, ToolType type, ModifierFlags currentFlags);
    void closePalette();
    // The keyboard's modifier state now, in key-event flags.
    static ModifierFlags currentModifierFlags();

    DeleteButton* closeButton() const { return closeButton_; }
    ImageButton* layoutButton() const { return layoutButton_; }
    ButtonContainer* colorThemeButton() const { return colorThemeButton_; }
    ImageButton* modeButton() const { return modeButton_; }
    ToolButton* toolButton(ToolType type) const { return toolButtons_.at(type); }
    IndicatorViewModifier* indicator() const;
    // The colour popover while it is shown.
    QWidget* colorThemePopover() const { return popover_; }
    ButtonContainer* colorThemeSwatchButton(ColorType type) const;

    // "Switch to Vertical layout" and the like: what the layout and mode buttons' tooltips say.
    static QString layoutTooltip(PaletteLayoutType layout);
    static QString modeTooltip(InterfaceMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshTools();
    void refreshTheme(InterfaceMode mode, ColorType colorType);

    ToolBoxStore& store_;
    PaletteLayoutType layout_;
    bool isColorPopupVisible_ = false;
    QWidget* arrangement_ = nullptr;
    DeleteButton* closeButton_ = nullptr;
    ImageButton* layoutButton_ = nullptr;
    ButtonContainer* colorThemeButton_ = nullptr;
    ImageButton* modeButton_ = nullptr;
    std::map<ToolType, ToolButton*> toolButtons_;
    QPointer<IndicatorViewModifier> indicator_;
    QPointer<QWidget> popover_;
    std::map<ColorType, ButtonContainer*> swatchButtons_;
    QPointer<TooltipModifier> modeTooltip_;
    NextPassRefresh nextPassToolRefresh_{this, [this] { refreshTools(); }};
    NextPassRefresh nextPassTooltipRefresh_{this, [this] {
                                                if (modeTooltip_)
                                                    modeTooltip_->refresh();
                                            }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
