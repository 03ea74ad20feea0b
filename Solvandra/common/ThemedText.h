#pragma once

#include "common/EnvironmentView.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

namespace solvandra {

// A line of text in one of the theme's caption fonts and colours, at its natural size: never
// wrapped, and shortened in the middle only when given a maximum width.
class ThemedText : public EnvironmentView {
public:
    enum class Font { caption1, caption2 };
    using Color = std::function<QColor(const BaseColorTheme&)>;

    ThemedText(const ViewEnvironment& environment, QString text, Font font, bool bold, Color color,
               QWidget* parent = nullptr);

    static QColor textColor(const BaseColorTheme& colors);
    static QColor inactiveTextColor(const BaseColorTheme& colors);
    static QColor primaryColor(const BaseColorTheme& colors);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // Beyond this width the text is shortened in the middle; none: never.
    void setMaximumTextWidth(int width);
    // What is drawn: the text, shortened when it does not fit.
    QString shownText() const;
    QFont textFont() const;
    QColor color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Font font_;
    bool bold_;
    Color color_;
    int maximumWidth_ = 0;
};

} // namespace solvandra
