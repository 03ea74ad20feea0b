/*
 * Builds the Frame's info panel. Its first row holds the snapshot, record and presets buttons with
 * the frame's size and aspect ratio. Its second row holds the mode picker, followed by either the
 * grid values or the golden-grid values. Announced changes from the store and the recorder
 * schedule a refresh on the next pass, and refresh copies every shown value, the record state, and
 * the active and disabled look from them. The presets button opens a popup window holding a
 * PresetsPopupView, tracked by a guarded pointer that the popup clears when it hides.
 */
#include "tools/frame/FrameInfoView.h"

#include "common/BoxLayouts.h"
#include "common/ButtonContainer.h"
#include "common/ColorScheme.h"
#include "common/Dot.h"
#include "common/ImageButton.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "platform/HeldModifiers.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/PresetsPopupView.h"
#include "tools/frame/ScreenRecorder.h"
#include "common/ThemedText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

QString wholeText(double value)
{
    // NaN shows as "0" and an infinity as its QString::number text; a finite value is clamped to
    // long long's range and cut toward zero, so 12.9 gives "12" and -3.7 gives "-3".
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("0") : QString::number(value);
    return QString::number(static_cast<long long>(std::trunc(std::clamp(value, -9.0e18, 9.0e18))));
}

ThemedText* label(const ViewEnvironment& environment, const QString& text)
{
    return new ThemedText(environment, text, ThemedText::Font::caption1, false, ThemedText::textColor);
}

ThemedText* value(const ViewEnvironment& environment)
{
    return new ThemedText(environment, QString(), ThemedText::Font::caption1, true, ThemedText::textColor);
}

// The popover of the presets button: closes when the user clicks outside it.
class PresetsPopover final : public QWidget {
public:
    PresetsPopover(const ViewEnvironment& environment, FrameStore& store, std::function<void()> onCreatePreset,
                   std::function<void()> onHide)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), onHide_(std::move(onHide))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The fixed size constraint makes the popover take the popup view's size hint.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        view = new PresetsPopupView(environment, store, std::move(onCreatePreset));
        layout->addWidget(view);
    }
    PresetsPopupView* view;

protected:
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        // A tooltip of a control that went with the popover goes too.
        ToolTip::hide();
        // std::exchange clears the callback before calling it, so a later hide does not call it a
        // second time.
        if (auto hide = std::exchange(onHide_, nullptr))
            hide();
    }

private:
    std::function<void()> onHide_;
};

} // namespace

FrameInfoView::FrameInfoView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent,
                             ScreenRecorder* recorder)
    : EnvironmentView(environment, parent),
      store_(store),
      recorder_(recorder ? *recorder : ScreenRecorder::shared()),
      given_(environment)
{
    const ViewEnvironment env = this->environment();
    const Theme& theme = *env.theme;

    snapshot_ = new ImageButton(env, "camera", [this] {
        // Alt sets the option flag and Shift sets the shift flag; takeSnapshot turns these into
        // save-to-file and include-grid.
        const HeldModifiers held = heldModifiers();
        ModifierFlags flags = 0;
        if (held.alt)
            flags |= modifier::option;
        if (held.shift)
            flags |= modifier::shift;
        takeSnapshot(flags);
    });
    new TooltipModifier(snapshot_, "Take a snapshot", theme);

    // The record button: its image, then, while recording, the elapsed time.
    recordImage_ = new TemplateImageView(env, "start-video", [](const ViewEnvironment& e) {
        return e.isEnabled ? e.theme->color()->icon : ImageButton::disabledColor();
    });
    elapsed_ = new ThemedText(env, QString(), ThemedText::Font::caption1, false, ThemedText::textColor);
    elapsedHolder_ = new QWidget;
    auto* elapsedPadding = new QHBoxLayout(elapsedHolder_);
    elapsedPadding->setContentsMargins(4, 0, 4, 0);
    elapsedPadding->addWidget(elapsed_);
    auto* recordContent = new QWidget;
    auto* recordRow = new QHBoxLayout(recordContent);
    recordRow->setContentsMargins(0, 0, 0, 0);
    recordRow->setAlignment(Qt::AlignVCenter);
    recordRow->addWidget(recordImage_, 0, Qt::AlignVCenter);
    recordRow->addWidget(elapsedHolder_, 0, Qt::AlignVCenter);
    record_ = new ButtonContainer(env, recordContent, [this] { store_.toggleRecording(); });
    recordTooltip_ = new TooltipModifier(
        record_,
        [this] {
            // The tooltip is built anew each time it shows, as plain text, so it always reflects
            // the recording state at that moment.
            auto* label = new QLabel(recordToolTip());
            label->setTextFormat(Qt::PlainText);
            return label;
        },
        theme);

    presets_ = new ImageButton(env, "preset", [this] { setShowingPresets(!isShowingPresets()); });
    new TooltipModifier(presets_, "Use a Preset", theme);

    size_ = new ThemedText(env, QString(), ThemedText::Font::caption2, true, ThemedText::textColor);
    aspect_ = new ThemedText(env, QString(), ThemedText::Font::caption2, true, ThemedText::textColor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(4);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* first = new QWidget;
    auto* firstRow = row(first, 6);
    firstRow->addWidget(snapshot_);
    firstRow->addWidget(record_);
    firstRow->addWidget(presets_);
    firstRow->addWidget(new Dot(env));
    firstRow->addWidget(size_);
    firstRow->addWidget(new Dot(env));
    firstRow->addWidget(label(env, "Aspect Ratio:"));
    firstRow->addWidget(aspect_);
    column->addWidget(first, 0, Qt::AlignLeft);

    modePicker_ = new QComboBox;
    for (auto mode : allCases<FrameMode>())
        modePicker_->addItem(title(mode));
    modePicker_->setFocusPolicy(Qt::NoFocus);
    // The index is read against allCases, which is also the order the items were added in; an
    // index out of range changes nothing.
    QObject::connect(modePicker_, &QComboBox::activated, this, [this](int index) {
        const auto modes = allCases<FrameMode>();
        if (index >= 0 && index < static_cast<int>(modes.size()))
            store_.mode = modes[static_cast<std::size_t>(index)];
    });

    rows_ = value(env);
    columns_ = value(env);
    gutter_ = value(env);
    gridValues_ = new QWidget;
    auto* gridRow = row(gridValues_, 4);
    for (QWidget* part : {static_cast<QWidget*>(label(env, "Rows:")), static_cast<QWidget*>(rows_),
                          static_cast<QWidget*>(label(env, "Columns:")), static_cast<QWidget*>(columns_),
                          static_cast<QWidget*>(label(env, "Gutter:")), static_cast<QWidget*>(gutter_)})
        gridRow->addWidget(part);

    divisions_ = value(env);
    corner_ = value(env);
    goldenValues_ = new QWidget;
    auto* goldenRow = row(goldenValues_, 4);
    for (QWidget* part : {static_cast<QWidget*>(label(env, "Divisions:")), static_cast<QWidget*>(divisions_),
                          static_cast<QWidget*>(label(env, "Corner:")), static_cast<QWidget*>(corner_)})
        goldenRow->addWidget(part);

    auto* second = new QWidget;
    auto* secondRow = row(second, 6);
    secondRow->addWidget(modePicker_);
    secondRow->addWidget(new Dot(env));
    secondRow->addWidget(gridValues_);
    secondRow->addWidget(goldenValues_);
    column->addWidget(second, 0, Qt::AlignLeft);

    // The store announces a change before making it: show it on the next pass.
    subscriptions_.push_back(store_.objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    subscriptions_.push_back(recorder_.objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    // Fills in the values now, and applies the picker's palette and font once before any
    // environment change arrives.
    refresh();
    environmentDidChange();
}

FrameInfoView::~FrameInfoView()
{
    subscriptions_.clear();
    // An open popover is closed so that it does not stay up after the panel is gone.
    if (popover_)
        popover_->close();
}

QString FrameInfoView::sizeText(double width, double height) { return wholeText(width) + " X " + wholeText(height); }

// Always three decimals: 1.5 shows as "1.500".
QString FrameInfoView::aspectText(double ratio) { return QString::asprintf("%.3f", ratio); }

QString FrameInfoView::recordToolTip() const
{
    return recorder_.isRecording.get() ? QStringLiteral("Stop Screen Capture") : QStringLiteral("Start Screen Capture");
}

std::vector<ThemedText*> FrameInfoView::valueTexts() const
{
    std::vector<ThemedText*> texts;
    // Only the row of the current mode counts; its labels and values are collected alike, as the
    // ThemedText widgets that the layout made its children.
    QWidget* shown = store_.mode.get() == FrameMode::grid ? gridValues_ : goldenValues_;
    for (QObject* child : shown->children()) {
        if (auto* text = dynamic_cast<ThemedText*>(child))
            texts.push_back(text);
    }
    return texts;
}

void FrameInfoView::takeSnapshot(ModifierFlags flags)
{
    // Option chooses saving to a file, and Shift chooses including the grid.
    store_.takeSnapshot((flags & modifier::option) != 0, (flags & modifier::shift) != 0);
}

void FrameInfoView::setShowingPresets(bool showing)
{
    // Hiding closes an open popover, and asking to show while one is already open does nothing.
    if (!showing) {
        if (popover_)
            popover_->close();
        return;
    }
    if (popover_)
        return;
    auto* popover = new PresetsPopover(
        environment(), store_,
        [this] {
            // The popover closes first, then the save dialog opens on the frame window.
            setShowingPresets(false);
            store_.visibleDialog = VisibleDialogType::customPresetName;
        },
        [this] { popover_ = nullptr; });
    popover_ = popover;
    // The popover is sized first so that its width and height are final before it is placed.
    popover->adjustSize();
    // Below the button, its arrow edge on top, kept on the button's screen.
    const QPoint anchor = presets_->mapToGlobal(QPoint(presets_->width() / 2, presets_->height()));
    // The popover is centred on the middle of the button's bottom edge and sits 4 points below it.
    QPoint origin(anchor.x() - popover->width() / 2, anchor.y() + 4);
    if (const QScreen* screen = presets_->screen()) {
        const QRect area = screen->geometry();
        // Keeps the popover on the button's screen; std::max pins it to the left or top edge when
        // it is larger than the screen. For example, on a 1920-wide screen a 300-wide popover's x
        // stays within 0 to 1620.
        origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() + 1 - popover->width())));
        origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() + 1 - popover->height())));
    }
    popover->move(origin);
    popover->show();
}

PresetsPopupView* FrameInfoView::presetsPopup() const
{
    // Returns null when no popover is open.
    if (auto* popover = dynamic_cast<PresetsPopover*>(popover_.data()))
        return popover->view;
    return nullptr;
}

void FrameInfoView::refresh()
{
    const Rect frame = store_.frame;
    size_->setText(sizeText(frame.size.width, frame.size.height));
    aspect_->setText(aspectText(store_.aspectRatio()));

    const bool grid = store_.mode.get() == FrameMode::grid;
    // The grid mode selects entry 0 and any other mode selects entry 1.
    modePicker_->setCurrentIndex(grid ? 0 : 1);
    gridValues_->setVisible(grid);
    goldenValues_->setVisible(!grid);
    rows_->setText(wholeText(store_.rows));
    columns_->setText(wholeText(store_.columns));
    gutter_->setText(wholeText(store_.gutter));
    divisions_->setText(wholeText(store_.goldenDivisions));
    corner_->setText(symbol(store_.goldenGridCorner));

    const bool recording = recorder_.isRecording.get();
    // The tooltip of the button just pressed tells what a press does now.
    if (recording != record_->isSelected() && ToolTip::isShown() && record_->underMouse())
        recordTooltip_->showToolTip();
    recordImage_->setName(recording ? "stop-video" : "start-video");
    record_->setSelected(recording);
    // The elapsed text is empty when the recorder reports no elapsed time.
    elapsed_->setText(recorder_.elapsedRecordingTime.get().value_or(QString()));
    elapsedHolder_->setVisible(recording);

    // The buttons and dots show the active look while the Frame is the active tool.
    // From the environment the panel was given, not its own: that one is disabled while a
    // dialog is open, and would keep the panel disabled after the dialog ends.
    if (environment().isWindowActive != store_.isActive.get())
        setEnvironment(given_.windowActive(store_.isActive));
    const bool dialogOpen = store_.visibleDialog.get() != VisibleDialogType::none;
    // The disabled state is set only when it differs, and the mode picker follows it so it cannot
    // be used while a dialog is open.
    if (isViewDisabled() != dialogOpen) {
        setViewDisabled(dialogOpen);
        modePicker_->setEnabled(!dialogOpen);
    }
    // After texts or visibility change, the enclosing window is resized to fit; this is skipped
    // when the panel is itself the top-level window.
    if (QWidget* top = window(); top && top != this)
        top->adjustSize();
}

void FrameInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), panelBackground(colors()));
}

void FrameInfoView::environmentDidChange()
{
    // The pop-up button follows the theme's light or dark scheme.
    QPalette palette = colorSchemePalette(colors());
    // Disabled text in the picker uses the scheme's inactive text colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colors().inactiveText);
    modePicker_->setPalette(palette);
    // Its list is a window of its own: it takes the scheme too.
    modePicker_->view()->setPalette(palette);
    modePicker_->view()->window()->setPalette(palette);
    // The picker uses the same small caption font as the size and aspect values.
    modePicker_->setFont(fonts().caption2Font);
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
