#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

namespace solvandra {

// A drop shadow under a widget whose opaque part is a rounded rectangle over its whole rect. The
// blurred shadow is made once per size, scale, shape and colour and then only drawn: a widget over
// a live view is painted again with every frame of the view, and blurring its pixels each time
// (as Qt's drop shadow effect does) costs more than the frame itself.
class CachedShadowEffect : public QGraphicsEffect {
public:
    struct Shadow {
        QColor color;
        double blurRadius = 0;
        QPointF offset;
        bool operator==(const Shadow&) const = default;
    };

    CachedShadowEffect(Shadow shadow, QObject* parent = nullptr);

    // The widget's shape: a rounded rectangle of its rect with this corner radius, covered at this
    // opacity (its fill's alpha), which the shadow takes on.
    void setShape(double cornerRadius, double opacity);

    const Shadow& shadow() const { return shadow_; }
    // How many times the shadow has been blurred so far.
    int renderCount() const { return renders_; }

    // The shadow alone for a widget rect of this size at a device pixel ratio, its top-left corner
    // at the effect's bounding rect's top-left corner.
    QImage renderShadow(QSizeF size, double devicePixelRatio) const;

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    // How far the blur reaches beyond the shape.
    double reach() const;

    Shadow shadow_;
    double cornerRadius_ = 0;
    double opacity_ = 1;
    QImage cache_;
    bool cached_ = false;
    QSizeF cachedSize_;
    double cachedRatio_ = 0;
    int renders_ = 0;
};

} // namespace solvandra
