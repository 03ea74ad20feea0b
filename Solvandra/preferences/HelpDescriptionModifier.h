#pragma once

#include "common/ColorTheme.h"
#include "common/EnvironmentView.h"

#include <QString>

class QLabel;

namespace solvandra {

// A text in the theme's caption font that wraps within a fixed width and takes the height its
// lines need; with `lowersContrast` its colour is drawn at the mode's reduced contrast.
class CaptionText : public EnvironmentView {
public:
    CaptionText(const ViewEnvironment& environment, const QString& text, int width, bool lowersContrast,
                QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLabel* label() const { return label_; }
    // The colour the text is drawn in now.
    QColor textColor() const;

    // As wide as given, as high as the wrapped lines.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void environmentDidChange() override;

private:
    QLabel* label_;
    int width_;
    bool lowersContrast_;
};

// The look of the short explanations under the preferences' settings: the caption font, the
// contrast lowered to 0.7 in the dark mode and 0.3 in the light one (so they read as secondary),
// wrapping within 400 points. It follows the theme: a new mode changes the contrast at once.
class HelpDescriptionModifier {
public:
    static constexpr int width = 400;

    HelpDescriptionModifier() = delete;

    // The explanation `text` in this look.
    static CaptionText* make(const ViewEnvironment& environment, const QString& text, QWidget* parent = nullptr);

    static double contrast(InterfaceMode mode) { return mode == InterfaceMode::dark ? 0.7 : 0.3; }
    // `color` as a contrast effect of `amount` draws it: every channel's distance from middle grey
    // scaled by the amount; the opacity stays.
    static QColor contrasted(const QColor& color, double amount);
};

} // namespace solvandra
