/*
 * Builds the palette: a cluster holding the close, layout, colour-theme and mode controls, then
 * one tool button per ToolType, all laid out in a row or a column depending on the layout it was
 * built with. An IndicatorViewModifier is laid over the tool buttons using their collected
 * geometry. Subscriptions to the store and the shared Theme keep the button counts, the
 * active-tool indicator, the window-active environment and the theme images current. The
 * colour-theme popover is created only while it is open, and its swatch buttons are tracked only
 * for that time.
 */
#include "app/PaletteView.h"

#include "platform/HeldModifiers.h"

#include "app/IndicatorViewModifier.h"
#include "app/ToolButton.h"
#include "SolvandraTool/ToolMetadata.h"
#include "common/ButtonContainer.h"
#include "common/DeleteButton.h"
#include "common/ImageButton.h"
#include "common/KeyboardNavigation.h"
#include "common/TemplateImageView.h"
#include "common/ToolTip.h"
#include "common/Theme.h"
#include "base/MainQueue.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace solvandra {

namespace {

// Returns the image of the layout the button switches to: a horizontal palette shows
// "layout-vertical".
QString layoutImage(PaletteLayoutType layout)
{
    return layout == PaletteLayoutType::horizontal ? "layout-vertical" : "layout-horizontal";
}

// Like layoutImage, this names the mode a click would switch to, so light mode shows "dark-mode".
QString modeImage(InterfaceMode mode) { return mode == InterfaceMode::light ? "dark-mode" : "light-mode"; }

QColor iconTint(const ViewEnvironment& environment) { return environment.theme->color()->icon; }

// The tool's icon with one point of padding, in a fixed square so a button keeps its size even
// when the icon is missing.
QWidget* toolLabel(const ViewEnvironment& environment, ToolType type)
{
    auto* label = new QWidget;
    auto* layout = new QVBoxLayout(label);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(new TemplateImageView(environment, ToolMetadata::of(type).icon, iconTint), 0, Qt::AlignCenter);
    // The 26-point square holds the button's size fixed even when the icon has no image.
    label->setFixedSize(26, 26);
    return label;
}

// The popover that lists the seven colour themes below the colour-theme button. A click outside
// closes it.
class ColorPopover final : public EnvironmentView {
public:
    ColorPopover(const ViewEnvironment& environment, std::function<void()> onHide)
        : EnvironmentView(environment), onHide_(std::move(onHide))
    {
        // As a Qt::Popup it closes on any click outside it, and WA_DeleteOnClose frees it once it
        // is closed.
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(PaletteView::stackSpacing);
        row->setAlignment(Qt::AlignVCenter);
        new KeyboardNavigation(this, KeyboardNavigation::TabStops::one);
    }
    std::map<ColorType, ButtonContainer*> buttons;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A pop-up window takes every key while it is open: Escape closes it.
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        EnvironmentView::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(panelBackground(colors()));
        painter.drawRoundedRect(rect(), Theme::cornerRadius, Theme::cornerRadius);
    }
    void hideEvent(QHideEvent* event) override
    {
        EnvironmentView::hideEvent(event);
        // std::exchange empties onHide_, so the callback runs on the first hide only, even if the
        // widget is hidden again before it is freed.
        if (auto hide = std::exchange(onHide_, nullptr))
            hide();
    }

private:
    std::function<void()> onHide_;
};

} // namespace

// MARK: - Palette

PaletteView::PaletteView(ToolBoxStore& store, PaletteLayoutType layout, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store.isActive.get(), true}.keyboardFocus(), parent),
      store_(store),
      layout_(layout)
{
    const ViewEnvironment environment = this->environment();
    const bool horizontal = layout == PaletteLayoutType::horizontal;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding, padding, padding, padding);
    arrangement_ = new QWidget(this);
    outer->addWidget(arrangement_);

    closeButton_ = new DeleteButton(environment, [this] { closePalette(); });
    layoutButton_ = new ImageButton(environment, layoutImage(layout), [this] { store_.cycleLayout(); });
    new TooltipModifier(layoutButton_, layoutTooltip(layout), Theme::shared());
    colorThemeButton_ = new ButtonContainer(environment, new ColorSwatch(environment, std::nullopt),
                                            [this] { setColorPopupVisible(!isColorPopupVisible_); });
    new TooltipModifier(colorThemeButton_, "Change color theme", Theme::shared());
    modeButton_ =
        new ImageButton(environment, modeImage(Theme::shared().mode().get()), [] { Theme::shared().cycleMode(); });
    // Made when shown: it names the mode the button switches to at that moment.
    modeTooltip_ = new TooltipModifier(
        modeButton_,
        [] {
            auto* label = new QLabel(modeTooltip(Theme::shared().mode().get()));
            label->setTextFormat(Qt::PlainText);
            return label;
        },
        Theme::shared());

    // The control cluster: the close button, and beside or below it the three controls.
    auto* cluster = new QWidget;
    // In a horizontal palette the cluster stacks the close button above a row of controls. In a
    // vertical palette the cluster is a row and the controls form a column, so the controls always
    // run along the palette's own axis.
    QBoxLayout* clusterLayout = horizontal ? static_cast<QBoxLayout*>(new QVBoxLayout(cluster))
                                           : static_cast<QBoxLayout*>(new QHBoxLayout(cluster));
    clusterLayout->setContentsMargins(0, 0, 0, 0);
    clusterLayout->setSpacing(horizontal ? 4 : stackSpacing);
    clusterLayout->addWidget(closeButton_, 0, horizontal ? Qt::AlignLeft : Qt::AlignTop);
    auto* controls = new QWidget;
    QBoxLayout* controlsLayout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(controls))
                                            : static_cast<QBoxLayout*>(new QVBoxLayout(controls));
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->setSpacing(2);
    for (QWidget* control : {static_cast<QWidget*>(layoutButton_), static_cast<QWidget*>(colorThemeButton_),
                             static_cast<QWidget*>(modeButton_)})
        controlsLayout->addWidget(control, 0, Qt::AlignCenter);
    clusterLayout->addWidget(controls, 0, horizontal ? Qt::AlignLeft : Qt::AlignTop);

    QBoxLayout* arrangementLayout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(arrangement_))
                                               : static_cast<QBoxLayout*>(new QVBoxLayout(arrangement_));
    arrangementLayout->setContentsMargins(0, 0, 0, 0);
    arrangementLayout->setSpacing(stackSpacing);
    // Every item is pinned to the palette's leading edge: the top in a row, the left in a column.
    const Qt::Alignment alignment = horizontal ? Qt::AlignTop : Qt::AlignLeft;
    arrangementLayout->addWidget(cluster, 0, alignment);

    // Gathers each tool button's geometry under its ToolType, so the indicator can find the button
    // of any tool.
    ItemGeometryPreferenceKey::Value items;
    for (auto type : allCases<ToolType>()) {
        auto* button = new ToolButton(
            environment, toolLabel(environment, type), [this, type] { toggleTool(type); }, std::nullopt, false, false);
        new TooltipModifier(button, ToolMetadata::of(type).title, Theme::shared());
        toolButtons_[type] = button;
        arrangementLayout->addWidget(button, 0, alignment);
        ItemGeometryPreferenceKey::reduce(items, {ItemGeometry{type, button}});
    }

    // The arrow keys go from button to button, whichever way the palette lies.
    new KeyboardNavigation(arrangement_);
    indicator_ = new IndicatorViewModifier(environment, arrangement_, layout, 4, 8);
    indicator_->setItems(items);
    // Sets the buttons' starting state from the store's current counts, before any change is
    // announced.
    refreshTools();

    // The store announces changes before making them: the counts are read on the next pass.
    subscriptions_.push_back(store_.objectWillChange.sink([this](const Void&) { nextPassToolRefresh_.schedule(); }));
    // The indicator is moved to the new active tool, along with whether this view is visible at
    // that moment.
    subscriptions_.push_back(store_.activeTool.sink(
        [this](const std::optional<ToolType>& tool) { indicator_->setTool(tool, isVisible()); }));
    subscriptions_.push_back(store_.isActive.sink([this](bool active) {
        // The environment is only reset when the activity really changes, which avoids rebuilding
        // the environment for values that repeat.
        if (active != this->environment().isWindowActive)
            setEnvironment(this->environment().windowActive(active));
    }));
    Theme& theme = Theme::shared();
    // Each theme sink reads the other half of the theme from Theme::shared, so refreshTheme always
    // gets both the mode and the colour type.
    subscriptions_.push_back(
        theme.mode().publisher().sink([this](InterfaceMode mode) { refreshTheme(mode, Theme::shared().colorType()); }));
    subscriptions_.push_back(
        theme.colorType().publisher().sink([this](ColorType type) { refreshTheme(Theme::shared().mode(), type); }));
}

PaletteView::~PaletteView()
{
    // The popover is a separate top-level pop-up, not a child, so it has to be closed here.
    // Closing it runs its onHide callback while this object's members are still alive.
    if (popover_)
        popover_->close();
    // The indicator draws over the window, outside this view: it goes with the view.
    delete indicator_.data();
}

IndicatorViewModifier* PaletteView::indicator() const { return indicator_.data(); }

QString PaletteView::layoutTooltip(PaletteLayoutType layout)
{
    return QString("Switch to %1 layout").arg(layout == PaletteLayoutType::horizontal ? "Vertical" : "Horizontal");
}

QString PaletteView::modeTooltip(InterfaceMode mode)
{
    return QString("Switch to %1 mode").arg(mode == InterfaceMode::light ? "Dark" : "Light");
}

ModifierFlags PaletteView::currentModifierFlags() { return heldModifierFlags(); }

void PaletteView::toggleTool(ToolType type) { toggleTool(store_, type, currentModifierFlags()); }

// An option-only click, or a tool with no open instances, opens one; any other click closes the
// tool. Example: with a count of 2 and no modifiers, closeTool runs; with option alone and a count
// of 2, another one opens. Option plus shift is not equal to option, so it closes.
void PaletteView::toggleTool(ToolBoxStore& store, ToolType type, ModifierFlags currentFlags)
{
    // at() throws if the store's toolMap has no entry for the type.
    const auto count = store.toolMap().at(type).size();
    if (currentFlags == modifier::option || count == 0)
        store.openTool(type);
    else
        store.closeTool(type);
}

void PaletteView::closePalette() { store_.isPaletteOpen = false; }

// Returns null when no popover is open; swatchButtons_ is also emptied whenever the popover hides.
ButtonContainer* PaletteView::colorThemeSwatchButton(ColorType type) const
{
    const auto entry = swatchButtons_.find(type);
    return popover_ && entry != swatchButtons_.end() ? entry->second : nullptr;
}

void PaletteView::setColorPopupVisible(bool visible)
{
    isColorPopupVisible_ = visible;
    // Closing triggers the popover's onHide as well; the flag and the map are cleared here too so
    // the state is right even when no popover exists.
    if (!visible) {
        if (popover_)
            popover_->close();
        swatchButtons_.clear();
        return;
    }
    // A popover closed a moment ago is hidden and only waits to be freed: a new one replaces it.
    if (popover_ && popover_->isVisible())
        return;
    // When the popover is dismissed by an outside click or Escape, this callback brings the flag
    // and the swatch map back to the closed state.
    auto* popover = new ColorPopover(environment(), [this] {
        isColorPopupVisible_ = false;
        swatchButtons_.clear();
    });
    for (auto type : allCases<ColorType>()) {
        auto* button = new ButtonContainer(environment(), new ColorSwatch(environment(), type),
                                           [type] { Theme::shared().setColorType(type); });
        // Only the swatch of the current colour theme starts out selected.
        button->setSelected(type == Theme::shared().colorType().get());
        popover->layout()->addWidget(button);
        swatchButtons_[type] = button;
    }
    popover_ = popover;
    // The size is settled first, so the width used for centring below is the real one.
    popover->adjustSize();
    // Below the button, its arrow edge on top.
    const QPoint anchor =
        colorThemeButton_->mapToGlobal(QPoint(colorThemeButton_->width() / 2, colorThemeButton_->height()));
    // Centres the popover under the button with a 4-point gap: with the anchor at x=200 and a
    // width of 120, its left edge is at 140.
    popover->move(anchor.x() - popover->width() / 2, anchor.y() + 4);
    popover->show();
    // Opened from the keyboard, the keyboard goes on in it, at the theme chosen now.
    if (colorThemeButton_->hasFocus())
        swatchButtons_.at(Theme::shared().colorType().get())->setFocus(Qt::TabFocusReason);
}

void PaletteView::refreshTools()
{
    // Each button's inputs are rebuilt from its tool's number of open instances in the store.
    for (const auto& [type, button] : toolButtons_)
        button->setInputs(ToolButton::Inputs::forCount(type, static_cast<int>(store_.toolMap().at(type).size())));
}

void PaletteView::refreshTheme(InterfaceMode mode, ColorType colorType)
{
    // The image is named after the mode a click would switch to, as in the constructor.
    modeButton_->image()->setName(modeImage(mode));
    // A tooltip showing over the button names the mode it switched to; its text and colours are
    // made once the theme holds the new mode.
    nextPassTooltipRefresh_.schedule();
    // Repaints the theme button so its swatch is drawn in the new theme.
    colorThemeButton_->update();
    for (const auto& [type, button] : swatchButtons_)
        button->setSelected(type == colorType);
}

// Draws the same rounded panel background as the colour popover, using the current theme colours.
void PaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelBackground(colors()));
    painter.drawRoundedRect(rect(), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
