#pragma once

#include "touchbar/TouchBarTappable.h"

#include <functional>

namespace solvandra {

// The bar's standard button: its content on the resting fill (the selected fill while held
// down), a completed tap runs the action. Disabled, it fades and takes no taps.
class TouchBarButton final : public TouchBarTappable {
public:
    static constexpr int minimumWidth = 30;

    TouchBarButton(const ViewEnvironment& environment, QWidget* content, std::function<void()> action,
                   QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    bool isEnabled() const { return environment().isEnabled; }
    QColor fillColor() const;

    // What a single touch does: the action, unless disabled.
    void tap() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
    std::function<void()> action_;
};

} // namespace solvandra
