#pragma once

#include "common/EnvironmentView.h"
#include "keyboard/KeyCombo.h"

#include <QMargins>
#include <QString>

#include <vector>

namespace solvandra {

class ThemedText;

// A key cap: a rounded badge 32 points high with a soft shadow, its label in the badge text colour.
class KeyCap : public EnvironmentView {
public:
    static constexpr int capHeight = 32;

    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    KeyCap(const ViewEnvironment& environment, QString text, QMargins padding, int minimumWidth, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    virtual QFont labelFont() const = 0;
    virtual Qt::Alignment labelAlignment() const = 0;

private:
    QString text_;
    QMargins padding_;
    int minimumWidth_;
};

// The cap of the key itself: its label upper-cased, in the caption font, at least as wide as high.
class CharKey : public KeyCap {
public:
    static constexpr int horizontalPadding = 6;

    CharKey(const ViewEnvironment& environment, const QString& text, QWidget* parent = nullptr);

protected:
    QFont labelFont() const override;
    Qt::Alignment labelAlignment() const override { return Qt::AlignCenter; }
};

// The cap of a modifier, named as the key the user presses here ("Ctrl", "Alt", "Shift",
// "Super"), the name centred on the padded cap.
class ModifierKey : public KeyCap {
public:
    ModifierKey(const ViewEnvironment& environment, const QString& text, QMargins padding, QWidget* parent = nullptr);

protected:
    QFont labelFont() const override;
    Qt::Alignment labelAlignment() const override { return Qt::AlignCenter; }
};

// One combination as key caps: its modifiers in the order Ctrl, Alt, Shift, Super (command,
// option, shift, control), then the key's cap (empty for a combination of modifiers alone).
class ShortcutIndicator : public EnvironmentView {
public:
    static constexpr int spacing = 4;

    ShortcutIndicator(const ViewEnvironment& environment, const KeyCombo& shortcut, QWidget* parent = nullptr);

    const KeyCombo& shortcut() const { return shortcut_; }
    // The caps, left to right.
    const std::vector<KeyCap*>& caps() const { return caps_; }

private:
    KeyCombo shortcut_;
    std::vector<KeyCap*> caps_;
};

// One action of the viewer: its description in bold above its combinations, each drawn as key
// caps and separated by "OR", or "No shortcut assigned" when nothing is bound to it.
class ShortcutLineItem : public EnvironmentView {
public:
    static constexpr int spacing = 4;
    static constexpr int trailingInset = 20;
    static inline const QString noShortcutText = QStringLiteral("No shortcut assigned");
    static inline const QString orText = QStringLiteral("OR");

    ShortcutLineItem(const ViewEnvironment& environment, std::vector<KeyCombo> shortcuts, const QString& description,
                     QWidget* parent = nullptr);

    const std::vector<KeyCombo>& shortcuts() const { return shortcuts_; }
    ThemedText* descriptionView() const { return description_; }
    // The row under the description, left to right: ShortcutIndicators and "OR" texts, or the one
    // "No shortcut assigned" text.
    const std::vector<QWidget*>& row() const { return row_; }

private:
    std::vector<KeyCombo> shortcuts_;
    ThemedText* description_;
    std::vector<QWidget*> row_;
};

} // namespace solvandra
