/*
 * Builds the recording-options panel on the store's recordingConfig: a quality pop-up, a
 * frame-rate slider with its value label, three checkboxes, and Cancel and Apply buttons. User
 * edits go straight into the configuration. Every configuration change comes back through a queued
 * showConfiguration, and showing_ keeps those programmatic updates from writing back. Cancel
 * clears the store's visible dialog and Apply calls applyRecordingConfig. ConfigureRecordingSheet
 * hosts the view in a FrameSheet and turns Escape and Ctrl+period into cancel.
 */
#include "tools/frame/ConfigureRecordingView.h"

#include "common/CheckBox.h"
#include "common/ButtonContainer.h"
#include "common/Divider.h"
#include "common/Theme.h"
#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"
#include "tools/frame/FrameStore.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace solvandra {

namespace {

constexpr int spacing = 8;
constexpr int padding = 16;
constexpr std::uint16_t escapeKeyCode = 53;
// The key of the period on the US layout, as key events name it.
constexpr std::uint16_t periodKeyCode = 47;

// Plain text so a value is never read as markup; a fixed size so the label does not stretch in its
// row.
QLabel* text(const QString& value)
{
    auto* label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// NaN reads "0". A finite value is clamped to ±9e18 so the cast to long long cannot overflow, then
// cut toward zero: 29.97 gives "29", -2.5 gives "-2".
QString wholeText(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("0") : QString::number(value);
    return QString::number(static_cast<long long>(std::trunc(std::clamp(value, -9.0e18, 9.0e18))));
}

} // namespace

ConfigureRecordingView::ConfigureRecordingView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent)
    : EnvironmentView(environment, parent),
      store_(store),
      qualityLabel_(text("Recording Quality")),
      quality_(new QComboBox),
      frameRateLabel_(text("Frames per Second")),
      frameRate_(text(QString())),
      minimumLabel_(text(QString::number(lowestFrameRate))),
      slider_(new QSlider(Qt::Horizontal)),
      maximumLabel_(text(QString::number(highestFrameRate))),
      captureMouse_(new CheckBox("Capture Mouse")),
      captureClicks_(new CheckBox("Capture Mouse Clicks")),
      openRecording_(new CheckBox("Open Recording")),
      cancel_(new QPushButton("Cancel"))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignLeading | Qt::AlignTop);

    auto* qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(spacing);
    for (auto quality : allCases<RecordingQuality>())
        quality_->addItem(title(quality));
    qualityRow->addWidget(qualityLabel_);
    qualityRow->addWidget(quality_, 1);
    column->addLayout(qualityRow);
    column->addSpacing(20);

    auto* frameRateBlock = new QVBoxLayout;
    frameRateBlock->setSpacing(4);
    auto* frameRateRow = new QHBoxLayout;
    frameRateRow->setSpacing(spacing);
    frameRateRow->addWidget(frameRateLabel_);
    frameRateRow->addWidget(frameRate_);
    frameRateRow->addStretch(1);
    frameRateBlock->addLayout(frameRateRow);
    // One slider position per offered rate, so no position lies between two of them.
    slider_->setRange(sliderPosition(lowestFrameRate), sliderPosition(highestFrameRate));
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setTickInterval(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setMinimumWidth(180);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(spacing);
    sliderRow->addWidget(minimumLabel_);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(maximumLabel_);
    frameRateBlock->addLayout(sliderRow);
    column->addLayout(frameRateBlock);

    column->addWidget(captureMouse_);
    column->addWidget(captureClicks_);
    column->addWidget(openRecording_);
    column->addWidget(new Divider(this->environment()));

    auto* applyText = text("Apply");
    applyText->setContentsMargins(8, 3, 8, 3);
    // Apply is a ButtonContainer that runs apply() and is drawn in the primary colour, which
    // environmentDidChange keeps current.
    apply_ = new ButtonContainer(
        this->environment(), applyText, [this] { apply(); }, false, colors().primary);
    // Cancel reads as a link.
    cancel_->setFlat(true);
    cancel_->setCursor(Qt::PointingHandCursor);
    cancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing);
    buttons->addStretch(1);
    buttons->addWidget(cancel_, 0, Qt::AlignVCenter);
    buttons->addWidget(apply_, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    RecordingConfiguration& config = store_.recordingConfig;
    QObject::connect(quality_, &QComboBox::activated, this, [this](int index) {
        const auto qualities = allCases<RecordingQuality>();
        // The index is range-checked before it indexes the case list, so an out-of-range index
        // changes nothing.
        if (index >= 0 && index < static_cast<int>(qualities.size()))
            store_.recordingConfig.quality = qualities[static_cast<std::size_t>(index)];
    });
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // setValue inside showConfiguration emits valueChanged; without this guard the slider's
        // snapped rate would overwrite the stored one.
        if (!showing_)
            store_.recordingConfig.framesPerSecond = framesPerSecond(position);
    });
    const std::pair<QCheckBox*, Published<bool>*> toggles[] = {
        {captureMouse_, &config.captureMouse},
        {captureClicks_, &config.captureMouseClicks},
        {openRecording_, &config.openRecording},
    };
    for (const auto& [toggle, value] : toggles) {
        // value is captured by copy, since C++17 lambdas cannot capture a structured binding
        // directly.
        QObject::connect(toggle, &QCheckBox::toggled, this, [this, value = value](bool on) {
            if (!showing_)
                *value = on;
        });
    }
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });

    // The options announce a change before making it: show them on the next pass.
    subscriptions_.push_back(config.objectWillChange.sink([this](const Void&) {
        // Queued because the configuration still holds the old values when objectWillChange fires.
        QMetaObject::invokeMethod(
            this, [this] { showConfiguration(); }, Qt::QueuedConnection);
    }));
    // Fills the controls before any change arrives; environmentDidChange then applies the palette
    // and fonts.
    showConfiguration();
    environmentDidChange();
}

// The subscription's callback captures this, so it is dropped first.
ConfigureRecordingView::~ConfigureRecordingView() { subscriptions_.clear(); }

double ConfigureRecordingView::framesPerSecond(int sliderPosition)
{
    const int lowest = lowestFrameRate / frameRateStep;
    const int highest = highestFrameRate / frameRateStep;
    // A position maps back to a rate as position times frameRateStep, after clamping into the
    // offered range.
    return std::clamp(sliderPosition, lowest, highest) * frameRateStep;
}

int ConfigureRecordingView::sliderPosition(double framesPerSecond)
{
    const int lowest = lowestFrameRate / frameRateStep;
    const int highest = highestFrameRate / frameRateStep;
    // +infinity maps to the highest position; NaN (NaN > 0 is false) and -infinity map to the
    // lowest.
    if (!std::isfinite(framesPerSecond))
        return framesPerSecond > 0 ? highest : lowest;
    // Rounds to the nearest step and then clamps, so an out-of-range rate lands on an end of the
    // slider.
    return std::clamp(static_cast<int>(std::lround(framesPerSecond / frameRateStep)), lowest, highest);
}

void ConfigureRecordingView::showConfiguration()
{
    const RecordingConfiguration& config = store_.recordingConfig;
    // showing_ stays set while the controls are filled, so their change signals do not write back
    // into the configuration.
    showing_ = true;
    const auto qualities = allCases<RecordingQuality>();
    const auto at = std::find(qualities.begin(), qualities.end(), config.quality.get());
    quality_->setCurrentIndex(static_cast<int>(at - qualities.begin()));
    slider_->setValue(sliderPosition(config.framesPerSecond));
    // The label shows the stored rate, truncated, not the slider's snapped value.
    frameRate_->setText(wholeText(config.framesPerSecond));
    captureMouse_->setChecked(config.captureMouse);
    captureClicks_->setChecked(config.captureMouseClicks);
    openRecording_->setChecked(config.openRecording);
    showing_ = false;
}

// Only hides the dialog; edits already made stay in recordingConfig.
void ConfigureRecordingView::cancel() { store_.visibleDialog = VisibleDialogType::none; }

void ConfigureRecordingView::apply() { store_.applyRecordingConfig(); }

void ConfigureRecordingView::paintEvent(QPaintEvent*) { paintSheetPanel(*this, colors()); }

void ConfigureRecordingView::environmentDidChange()
{
    const auto& color = colors();
    const QPalette palette = sheetPalette(color);
    setPalette(palette);
    setFont(fonts().caption2Font);
    // The pop-up list is a window of its own: it takes the scheme and the font too.
    quality_->view()->setPalette(palette);
    // The pop-up list is shown in its own top-level window, so that window takes the palette as
    // well.
    quality_->view()->window()->setPalette(palette);
    quality_->view()->setFont(fonts().caption2Font);
    QFont bold = fonts().caption2Font;
    bold.setBold(true);
    frameRate_->setFont(bold);
    QPalette link = palette;
    link.setColor(QPalette::ButtonText, color.link);
    cancel_->setPalette(link);
    apply_->setBaseColor(color.primary);
    // The base handler runs after the palette and fonts are set.
    EnvironmentView::environmentDidChange();
}

ConfigureRecordingSheet::ConfigureRecordingSheet(const ViewEnvironment& environment, FrameStore& store,
                                                 QWidget* frameWindow)
    : FrameSheet(store, VisibleDialogType::recordingConfigurator, "Recording Options", frameWindow),
      view_(new ConfigureRecordingView(environment, store))
{
    host(view_);
}

void ConfigureRecordingSheet::keyPressEvent(QKeyEvent* event)
{
    // Every key is accepted, so none goes past the sheet.
    event->accept();
    const auto key = translateKeyEvent(*event);
    // Keys that do not translate and modifier-only changes are ignored.
    if (!key || key->isModifierChange)
        return;
    // The view's exit command: Escape, or the keyboard's cancel (Ctrl+period here).
    const KeyCombo combo = KeyCombo::fromEvent(*key);
    if (combo == KeyCombo(0, escapeKeyCode) || combo == KeyCombo(modifier::command, periodKeyCode))
        view_->cancel();
}

} // namespace solvandra
