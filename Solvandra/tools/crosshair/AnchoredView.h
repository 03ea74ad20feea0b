#pragma once

#include "common/EnvironmentView.h"
#include "base/Geometry.h"
#include "services/RectAnchor.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <vector>

class QPainter;

namespace solvandra {

// The look of the Crosshair's captions: the content padded by 3 points above and below and 6 at
// the sides, on a rounded background of the theme's corner radius.
struct CaptionStyle {
    static constexpr QMarginsF padding{6, 3, 6, 3};
    static void paintBackground(QPainter& painter, const QRectF& rect, const QColor& background);
};

// An outlined rectangle with a light fill (a quarter of the colour), as drawn rectangles and
// bounding boxes show. Nothing for an empty rectangle.
void paintRectView(QPainter& painter, const Rect& rect, const QColor& color);

// A piece of content placed beside a target rectangle: at the first of its candidate places
// where it lies wholly inside the container, centred on the container's origin when none fits.
// It sizes itself to its content (sizeHint) and moves itself within its parent, whose points are
// the window's.
class AnchoredView : public EnvironmentView {
public:
    AnchoredView(const ViewEnvironment& environment, QWidget* parent);

    // anchor: the target; offset: the gap to it, horizontally and vertically.
    void setPlacement(const Rect& anchor, const Rect& container, const std::vector<RectAnchor>& priorities,
                      Size offset);
    // Takes the content's size and the place for it.
    void place();

    const Rect& anchor() const { return anchor_; }

protected:
    void environmentDidChange() override;

private:
    Rect anchor_;
    Rect container_;
    std::vector<RectAnchor> priorities_;
    Size offset_;
};

// A one-line caption text, never cut or wrapped, in the caption look and the theme's caption font.
class AnchoredText : public AnchoredView {
public:
    AnchoredText(const ViewEnvironment& environment, QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The caption's background and the text's colour.
    void setColors(const QColor& background, const QColor& textColor);
    const QColor& background() const { return background_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor background_;
    QColor textColor_;
};

} // namespace solvandra
