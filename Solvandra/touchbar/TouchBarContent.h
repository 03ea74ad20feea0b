#pragma once

#include "common/EnvironmentView.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;

namespace solvandra::touchbar {

// Every control and item row is this many points high.
constexpr int height = 30;
// Text on the bar, in points, and the small text under a stepper's number.
constexpr double fontSize = 13;
constexpr double smallFontSize = 9;

QFont font(double size = fontSize);

// The colour labels take on a fill: dark on light fills, light on dark ones, and `bare` on a
// fill too faint to count.
QColor labelColor(const QColor& fill, const QColor& bare);
// Gives the content (and everything in it) its label colour.
void setLabelColor(QWidget* content, const QColor& color);
// The label colour a content view draws with.
QColor labelColor(const QWidget* view);

// A row of views, centred vertically, `spacing` points apart, with `padding` points left and right.
QWidget* row(const std::vector<QWidget*>& children, int spacing = 0, int padding = 0);
// A space of at least `minimum` points that takes what room is left.
void addFlexibleSpace(QBoxLayout* layout, int minimum);
// A control's size: its content's width, at least `minimumWidth`, one bar high.
QSize controlSize(const QWidget* content, int minimumWidth);
// Draws a control's rounded fill and gives its content the label colour for that fill (faded
// while the control is disabled).
void paintControl(QWidget& control, QWidget* content, const QColor& fill, const QColor& bareLabel, bool enabled);
// Asks every view below `root` (and `root`) for its size and look again.
void refreshTree(QWidget* root);

// A text asked for at every look, in the label colour.
class Text final : public QWidget {
public:
    Text(std::function<QString()> text, int padding = 0, double size = fontSize, QWidget* parent = nullptr);
    Text(const QString& text, int padding = 0, double size = fontSize, QWidget* parent = nullptr);

    QString text() const { return text_ ? text_() : QString(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QString()> text_;
    int padding_;
    double size_;
};

// A bundle image as a template in the label colour (its name asked at every look), or a picture
// in its own colours, at a size in points.
class Image final : public QWidget {
public:
    using Picture = std::function<QImage(double scale)>;

    Image(std::function<QString()> name, QSizeF size = {}, int padding = 0, QWidget* parent = nullptr);
    Image(const QString& name, QSizeF size = {}, int padding = 0, QWidget* parent = nullptr);
    // tinted: the picture's shape in the label colour, for pictures drawn for a darker bar.
    Image(Picture picture, QSizeF size, int padding = 0, bool tinted = false, QWidget* parent = nullptr);

    QString name() const { return name_ ? name_() : QString(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF imageSize() const;

    std::function<QString()> name_;
    Picture picture_;
    bool tinted_ = false;
    QSizeF size_;
    int padding_;
};

// A square or rectangle of one colour (asked at every look); the unknown pattern while the colour
// is none (it could not be read).
class Swatch final : public QWidget {
public:
    Swatch(std::function<std::optional<QColor>()> color, QSizeF size, int padding = 0, QWidget* parent = nullptr);

    std::optional<QColor> color() const { return color_(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<std::optional<QColor>()> color_;
    QSizeF size_;
    int padding_;
};

} // namespace solvandra::touchbar

namespace solvandra {

// Controls side by side on one rounded resting fill, like one segmented control.
class TouchBarGroup final : public EnvironmentView {
public:
    TouchBarGroup(const ViewEnvironment& environment, const std::vector<QWidget*>& controls, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace solvandra
