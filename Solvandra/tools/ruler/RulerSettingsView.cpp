/*
 * Builds the ruler's settings panel and keeps it in step with the shared `RulerStore`. The
 * constructor builds the rows; the unit buttons, the slider and the two check boxes write the
 * store directly as they change. Subscriptions held in `subscriptions_` carry store changes back
 * to those controls for the form's whole life, and `QSignalBlocker` stops them echoing back into
 * the store. The two text fields follow the store only while the form is shown: `showEvent` starts
 * their subscriptions and `hideEvent` cancels them. A field changes the store only on Return,
 * through `commitLength` or `commitAngle`, which then rewrite the field from what the store
 * accepted.
 */
#include "tools/ruler/RulerSettingsView.h"

#include "common/CheckBox.h"
#include "common/MaxLabelWidth.h"
#include "common/Theme.h"
#include "tools/ruler/RulerStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace solvandra {

namespace {

// Spacing between rows, the extra gap between groups of rows, and the panel's margins, all in
// pixels.
constexpr int rowSpacing = 8;
constexpr int extraSpace = 16;
constexpr int inset = 16;

// A number as the field shows it: whole, without grouping.
QString fieldText(double value)
{
    // Rounding can give −0, for example from −0.3, and −0 compares equal to 0. Passing 0.0 in that
    // case keeps the field from reading "-0".
    const double shown = std::round(value);
    // The C locale adds no group separators, so 1200 shows as "1200" rather than "1,200".
    return QLocale::c().toString(shown == 0 ? 0.0 : shown, 'f', 0);
}

// A typed number in the user's notation or the plain one; none for anything else.
std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    // The system locale is tried first, so "12,5" works where the comma is the decimal sign. The C
    // locale then accepts "12.5". Any result that is not finite is refused.
    double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QLabel* boldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed size policy keeps the label at its hint; the shared width is applied later as a
    // minimum width.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace

RulerSettingsView::RulerSettingsView(const ViewEnvironment& environment, std::shared_ptr<RulerStore> store,
                                     QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store))
{
    setFont(fonts().caption2Font);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(inset, inset, inset, inset);
    stack->setSpacing(rowSpacing);
    // With `SetFixedSize`, the panel always takes its layout's size hint and cannot be resized.
    stack->setSizeConstraint(QLayout::SetFixedSize);

    // Unit: one segment per unit, titled by its abbreviation.
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto* group = new QButtonGroup(this);
    // The exclusive group allows only one unit to be checked at a time.
    group->setExclusive(true);
    for (UnitType unit : allCases<UnitType>()) {
        auto* button = new QPushButton(abbreviation(unit));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        group->addButton(button);
        segments->addWidget(button);
        unitButtons_.push_back(button);
        // Each lambda captures its own unit by value, so every button sets the unit it was built
        // for.
        connect(button, &QPushButton::clicked, this, [this, unit] { store_->unit = unit; });
    }
    stack->addLayout(segments);

    labelWidth_ = new MaxLabelWidth(this);

    // Length, in points whatever the unit.
    auto* lengthRow = new QHBoxLayout;
    // The label says px whatever unit is chosen, because the field edits the raw length.
    lengthLabel_ = boldLabel(QString::fromUtf8("Length (px)"));
    lengthField_ = new QLineEdit;
    lengthField_->setPlaceholderText("Length");
    lengthField_->setMinimumWidth(80);
    connect(lengthField_, &QLineEdit::returnPressed, this, [this] { commitLength(); });
    lengthRow->addWidget(lengthLabel_);
    lengthRow->addWidget(lengthField_);
    stack->addLayout(lengthRow);
    stack->addSpacing(extraSpace);

    // Angle: the field, then the slider below it.
    auto* angleRow = new QHBoxLayout;
    angleLabel_ = boldLabel(QString::fromUtf8("Angle (°)"));
    angleField_ = new QLineEdit;
    angleField_->setPlaceholderText("Angle");
    angleField_->setMinimumWidth(80);
    connect(angleField_, &QLineEdit::returnPressed, this, [this] { commitAngle(); });
    angleRow->addWidget(angleLabel_);
    angleRow->addWidget(angleField_);
    stack->addLayout(angleRow);

    auto* sliderRow = new QHBoxLayout;
    sliderMinimum_ = new QLabel("0");
    sliderMaximum_ = new QLabel;
    angleSlider_ = new QSlider(Qt::Horizontal);
    // At 10 steps per degree, the slider runs from 0 to 3600, one step per tenth of a degree.
    angleSlider_->setRange(0, 360 * sliderStepsPerDegree);
    angleSlider_->setMinimumWidth(160);
    connect(angleSlider_, &QSlider::valueChanged, this,
            [this](int value) { store_->angle = 360 - double(value) / sliderStepsPerDegree; });
    sliderRow->addWidget(sliderMinimum_);
    sliderRow->addWidget(angleSlider_, 1);
    sliderRow->addWidget(sliderMaximum_);
    stack->addLayout(sliderRow);

    radiansToggle_ = new CheckBox("Show Angle in Radians");
    connect(radiansToggle_, &QCheckBox::toggled, this, [this](bool on) { store_->showInRadians = on; });
    stack->addWidget(radiansToggle_);
    stack->addSpacing(extraSpace);

    calipersToggle_ = new CheckBox("Show Calipers");
    connect(calipersToggle_, &QCheckBox::toggled, this, [this](bool on) { store_->hasCalipers = on; });
    stack->addWidget(calipersToggle_);

    // The two labels share the wider one's width, so the fields line up.
    labelWidth_->measure(lengthLabel_);
    labelWidth_->measure(angleLabel_);
    // Rounding up to whole pixels means neither label is narrower than the measured width.
    subscriptions_.push_back(labelWidth_->width().publisher().sink([this](double width) {
        lengthLabel_->setMinimumWidth(int(std::ceil(width)));
        angleLabel_->setMinimumWidth(int(std::ceil(width)));
    }));

    // The controls that follow the store as long as the form exists.
    subscriptions_.push_back(store_->unit.sink([this](UnitType unit) {
        const auto cases = allCases<UnitType>();
        // The buttons were built in the same `allCases` order, so index `i` matches. `setChecked`
        // does not emit `clicked`, so no signal blocker is needed here.
        for (std::size_t i = 0; i < cases.size(); ++i)
            unitButtons_[i]->setChecked(cases[i] == unit);
    }));
    subscriptions_.push_back(store_->angle.sink([this](double angle) {
        // This is the inverse of the slider's mapping: a stored 270 gives (360 − 270) × 10 = 900.
        // The value is clamped to the slider's range, and a non-finite angle puts the slider at 0.
        const double steps = std::round((360 - angle) * sliderStepsPerDegree);
        // Without the blocker, `setValue` would emit `valueChanged` and write a rounded angle back
        // into the store.
        const QSignalBlocker block(angleSlider_);
        angleSlider_->setValue(std::isfinite(steps) ? int(std::clamp(steps, 0.0, 360.0 * sliderStepsPerDegree)) : 0);
    }));
    subscriptions_.push_back(store_->showInRadians.sink([this](bool on) {
        const QSignalBlocker block(radiansToggle_);
        radiansToggle_->setChecked(on);
        // The slider's end label follows the radians switch, so it reads "2π" or "360°".
        sliderMaximum_->setText(on ? QString::fromUtf8("2π") : QString::fromUtf8("360°"));
    }));
    subscriptions_.push_back(store_->hasCalipers.sink([this](bool on) {
        const QSignalBlocker block(calipersToggle_);
        calipersToggle_->setChecked(on);
    }));
    // This runs last because it styles the unit buttons and the labels, which must already exist.
    applyColorScheme();
}

RulerSettingsView::~RulerSettingsView() = default;

void RulerSettingsView::showEvent(QShowEvent* event)
{
    EnvironmentView::showEvent(event);
    // Assigning replaces any earlier subscription. Each sink delivers the current value at once,
    // so showing the form refills both fields. The angle field shows 360 minus the stored angle.
    lengthSubscription_ = store_->length.sink([this](double length) { setEditedLength(length); });
    angleSubscription_ = store_->angle.sink([this](double angle) { setEditedAngle(360 - angle); });
}

void RulerSettingsView::hideEvent(QHideEvent* event)
{
    // While the form is hidden, the fields keep their last text; each commit refreshes its field
    // itself.
    lengthSubscription_.cancel();
    angleSubscription_.cancel();
    EnvironmentView::hideEvent(event);
}

void RulerSettingsView::setEditedLength(double value)
{
    // The field shows the rounded value, but `editedLength_` keeps the exact one. A commit with
    // unreadable text then falls back to that exact value.
    editedLength_ = value;
    lengthField_->setText(fieldText(value));
}

void RulerSettingsView::setEditedAngle(double value)
{
    editedAngle_ = value;
    angleField_->setText(fieldText(value));
}

void RulerSettingsView::commitLength()
{
    // Text that is no number leaves the edited value as it was.
    if (const auto typed = parseNumber(lengthField_->text()))
        editedLength_ = *typed;
    // The difference is applied at the trailing end without snapping. For example, length 300 and
    // a typed 450 give +150; `resize` clamps the result to the range a ruler can have, so a typed
    // −50 ends at 0.
    store_->resize(editedLength_ - store_->length, true, false);
    // Shows what the ruler took, also when the subscription is not running.
    setEditedLength(store_->length);
}

void RulerSettingsView::commitAngle()
{
    if (const auto typed = parseNumber(angleField_->text()))
        editedAngle_ = *typed;
    // The typed counter-clockwise angle is normalised, then turned into the stored clockwise one.
    // For example, a typed 450 becomes 90, so the store gets 270 and the field then reads 90. A
    // typed 0 stores 360, which the field shows as 0.
    store_->angle = 360 - normalise(editedAngle_);
    setEditedAngle(360 - store_->angle);
}

void RulerSettingsView::environmentDidChange()
{
    // The panel's own colours are set before the base class handles the change.
    applyColorScheme();
    EnvironmentView::environmentDidChange();
}

void RulerSettingsView::applyColorScheme()
{
    const BaseColorTheme& colors = this->colors();
    // Any mode other than light gets the dark greys.
    const bool dark = theme().mode().get() != InterfaceMode::light;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, panelBackground(colors));
    palette.setColor(QPalette::WindowText, colors.text);
    palette.setColor(QPalette::Text, colors.text);
    palette.setColor(QPalette::ButtonText, colors.text);
    palette.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
    palette.setColor(QPalette::Button, dark ? QColor(70, 70, 70) : QColor(235, 235, 235));
    palette.setColor(QPalette::Highlight, colors.primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, colors.inactiveText);
    setPalette(palette);
    setFont(fonts().caption2Font);
    // The unit picker reads as one segmented control: the chosen segment in the primary colour.
    const QColor border = dark ? QColor(110, 110, 110) : QColor(170, 170, 170);
    for (QAbstractButton* button : unitButtons_) {
        // Each button gets its own style sheet built from the current palette, so calling this
        // again after a scheme change restyles it. The checked segment shows the primary colour
        // with white text.
        button->setStyleSheet(
            QString("QPushButton { background: %1; color: %2; border: 1px solid %3; padding: 3px 12px; }"
                    "QPushButton:checked { background: %4; color: white; }")
                .arg(palette.color(QPalette::Button).name(), colors.text.name(), border.name(), colors.primary.name()));
    }
    for (QLabel* label : {lengthLabel_, angleLabel_}) {
        // Both labels get a bold copy of the current caption font, so they follow font changes
        // like the rest of the panel.
        QFont bold = fonts().caption2Font;
        bold.setBold(true);
        label->setFont(bold);
    }
}

void RulerSettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelBackground(colors()));
    // Draws the panel's background as a rounded rectangle with the theme's corner radius, over the
    // widget's whole rectangle.
    painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
