#pragma once

#include "common/Notifier.h"

#include <QWidget>

namespace solvandra {

class Theme;

// The translucent fill behind a notice. X11 offers no blur of what lies below, so the material
// is a themed fill that lets a little of it through.
class VisualEffectView : public QWidget {
public:
    explicit VisualEffectView(bool isDark, QWidget* parent = nullptr);

    bool isDark() const { return isDark_; }
    void setCornerRadius(double radius);

    // The fill of the dark and of the light material.
    static QColor materialColor(bool isDark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isDark_;
    double cornerRadius_ = 0;
};

// The chrome around every notice: content centred in a box of at least 200 x 200 points, with
// the default padding, the theme's text colour, on the material of the theme's mode, rounded
// with the theme's corner radius.
class ContainerView : public QWidget {
public:
    static constexpr int minimumSide = 200;
    static constexpr int padding = 16;

    ContainerView(const Theme& theme, QWidget* content, QWidget* parent = nullptr);

    VisualEffectView* background() const { return background_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    VisualEffectView* background_;
};

// The views of the standard notice contents.
class NotifierView {
public:
    // The whole notice: the chrome around the icon notice, or around the snapshot notice when
    // the content holds a picture.
    static QWidget* make(const NoticeContent& content, const Theme& theme);

    // The icon in the theme's icon colour above the message, in the caption font.
    static QWidget* iconNotice(const QString& icon, const NoticeMessage& message, const Theme& theme);
    static QWidget* message(const NoticeMessage& message, const Theme& theme);
};

} // namespace solvandra
