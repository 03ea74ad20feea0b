#pragma once

#include "common/EnvironmentView.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

namespace solvandra {

// A bundle image drawn as a template (its shape filled with one colour), or a full-colour image,
// at its natural size. The tint is a function of the environment, so it follows the theme.
class TemplateImageView : public EnvironmentView {
public:
    using Tint = std::function<QColor(const ViewEnvironment&)>;

    TemplateImageView(const ViewEnvironment& environment, const QString& name, Tint tint, QWidget* parent = nullptr);
    TemplateImageView(const ViewEnvironment& environment, const QImage& image, QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& name() const { return name_; }
    void setTint(Tint tint);
    QColor tintColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The natural size of a bundle image in points; empty when the image is missing.
    static QSizeF naturalSize(const QString& name);
    // The bundle image `name` at `size` points and `scale` device pixels per point, its shape
    // filled with `color`. A missing image gives a null image.
    static QImage templateImage(const QString& name, QColor color, QSizeF size, double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QImage image_;
    Tint tint_;
};

} // namespace solvandra
