/*
 * Builds the viewer's rows of key caps. KeyCap paints a rounded, shadowed badge whose width comes
 * from its label's width plus padding, and CharKey and ModifierKey supply the font and the
 * padding. ShortcutIndicator lays out one KeyCombo as its modifier caps followed by the key's cap.
 * ShortcutLineItem stacks an action's description above a row of indicators separated by "OR"
 * texts. Caps and texts are made without a parent and take one when they are added to a layout.
 */
#include "shortcuts/ShortcutLineItem.h"

#include "common/ThemedText.h"
#include "common/Theme.h"
#include "keyboard/Keyboard.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// The caps of the modifiers in the order they are shown, named as the keys pressed on this
// platform (command is Ctrl, option Alt, control Super). Shift's wider insets make its cap wide
// like the physical key, its name centred on it like the others'.
struct ModifierCap {
    // Tested with a bitwise and against KeyCombo::modifiers, so a combination holding several
    // flags gets several caps.
    ModifierFlags flag;
    const char* name;
    QMargins padding; // left, top, right, bottom
};

// The order of this table, not the order of the flag bits, sets the order of the caps.
// Ctrl+Shift+Alt is always shown as Ctrl, Alt, Shift.
const ModifierCap modifierCaps[] = {
    {modifier::command, "Ctrl", QMargins(6, 0, 6, 0)},
    {modifier::option, "Alt", QMargins(6, 0, 6, 0)},
    {modifier::shift, "Shift", QMargins(18, 0, 18, 0)},
    {modifier::control, "Super", QMargins(6, 0, 6, 0)},
};

// Caps are never narrower than they are high, like the keys they stand for.
constexpr int minimumCapWidth = KeyCap::capHeight;

// Between the caps of one combination and the "OR" beside them.
constexpr int rowSpacing = 8;

} // namespace

KeyCap::KeyCap(const ViewEnvironment& environment, QString text, QMargins padding, int minimumWidth, QWidget* parent)
    : EnvironmentView(environment, parent), text_(std::move(text)), padding_(padding), minimumWidth_(minimumWidth)
{
    // The fixed policy and minimumSizeHint returning sizeHint keep a layout from squeezing or
    // stretching the cap.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The effect is parented to the cap, and setGraphicsEffect makes the widget own it as well.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33));
    shadow->setBlurRadius(4);
    shadow->setOffset(1, 1);
    setGraphicsEffect(shadow);
}

QSize KeyCap::sizeHint() const
{
    const int label = QFontMetrics(labelFont()).horizontalAdvance(text_);
    // Example: a label 20 wide with 6 + 6 padding gives max(32, 32) = 32. A Shift label 30 wide
    // with 18 + 18 padding gives 66.
    return {std::max(minimumWidth_, label + padding_.left() + padding_.right()), capHeight};
}

void KeyCap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cap;
    // The rounded rectangle fills the whole widget, so the shadow follows the rounded outline.
    cap.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    painter.fillPath(cap, colors().badge);
    painter.setFont(labelFont());
    painter.setPen(colors().badgeText);
    // The text is aligned within the rectangle left after padding. Equal left and right insets
    // keep the label centred on the cap.
    painter.drawText(rect().marginsRemoved(padding_), static_cast<int>(labelAlignment()), text_);
}

// The label is upper-cased before KeyCap stores it, so sizing and painting both use the
// upper-cased text.
CharKey::CharKey(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : KeyCap(environment, text.toUpper(), QMargins(horizontalPadding, 0, horizontalPadding, 0), minimumCapWidth, parent)
{
}

QFont CharKey::labelFont() const { return fonts().caption2Font; }

ModifierKey::ModifierKey(const ViewEnvironment& environment, const QString& text, QMargins padding, QWidget* parent)
    : KeyCap(environment, text, padding, minimumCapWidth, parent)
{
}

QFont ModifierKey::labelFont() const { return fonts().caption1Font; }

ShortcutIndicator::ShortcutIndicator(const ViewEnvironment& environment, const KeyCombo& shortcut, QWidget* parent)
    : EnvironmentView(environment, parent), shortcut_(shortcut)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Each modifier whose flag is set adds a cap, in table order, and a combination without
    // modifiers adds none.
    for (const ModifierCap& modifier : modifierCaps) {
        if (shortcut.modifiers & modifier.flag)
            caps_.push_back(new ModifierKey(this->environment(), QString::fromLatin1(modifier.name), modifier.padding));
    }
    // A combination without a key code, or one whose code Keyboard cannot name, gets an empty
    // label. Its cap is still added, so every indicator ends with a key cap at least 32 wide.
    const QString key = shortcut.keyCode ? Keyboard::keyName(*shortcut.keyCode).value_or(QString()) : QString();
    caps_.push_back(new CharKey(this->environment(), key));
    for (KeyCap* cap : caps_)
        row->addWidget(cap, 0, Qt::AlignTop);
}

ShortcutLineItem::ShortcutLineItem(const ViewEnvironment& environment, std::vector<KeyCombo> shortcuts,
                                   const QString& description, QWidget* parent)
    : EnvironmentView(environment, parent), shortcuts_(std::move(shortcuts))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // Only the trailing side is inset, which keeps long descriptions clear of the scroll bar's
    // edge.
    column->setContentsMargins(0, 0, trailingInset, 0);
    column->setSpacing(spacing);
    description_ =
        new ThemedText(this->environment(), description, ThemedText::Font::caption2, true, &ThemedText::textColor);
    column->addWidget(description_, 0, Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    const auto inactive = [this](const QString& text) {
        return new ThemedText(this->environment(), text, ThemedText::Font::caption2, false,
                              &ThemedText::inactiveTextColor);
    };
    // An empty list gives the one placeholder text, and the loop below adds nothing.
    if (shortcuts_.empty())
        row_.push_back(inactive(noShortcutText));
    for (std::size_t i = 0; i < shortcuts_.size(); ++i) {
        // An "OR" goes before every combination but the first, so n combinations give 2n − 1
        // widgets. For example, three give indicator, OR, indicator, OR, indicator.
        if (i > 0)
            row_.push_back(inactive(orText));
        row_.push_back(new ShortcutIndicator(this->environment(), shortcuts_[i]));
    }
    for (QWidget* each : row_)
        row->addWidget(each, 0, Qt::AlignVCenter);
    // The stretch takes up the spare width, so the caps stay packed at the left.
    row->addStretch(1);
    column->addLayout(row);
}

} // namespace solvandra
