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
    QColor tintColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QImage image_;
    Tint tint_;
};

} // namespace solvandra
