#pragma once

#include "common/EnvironmentView.h"

#include <functional>

namespace solvandra {

class DeleteButton;

// The chrome of the application's content windows: a title row (close button at the leading edge,
// the title centred in the width beside it), a hairline, then the content, on a rounded
// background in the theme's background colour or a translucent material.
class WindowContentContainer : public EnvironmentView {
public:
    static constexpr int titlePadding = 10;

    // Takes ownership of `title` and `content`.
    WindowContentContainer(const ViewEnvironment& environment, QWidget* title, std::function<void()> onClose,
                           bool useVisualEffect, QWidget* content, QWidget* parent = nullptr);

    QWidget* title() const { return title_; }
    QWidget* content() const { return content_; }
    DeleteButton* closeButton() const { return closeButton_; }
    bool useVisualEffect() const { return useVisualEffect_; }

    // The background drawn behind everything: the theme's background colour, or the translucent
    // material of the theme's mode.
    QColor backgroundColor() const;
    // Where the hairline between the title row and the content lies.
    QRect dividerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void environmentDidChange() override;

private:
    QWidget* title_;
    QWidget* content_;
    QWidget* divider_;
    DeleteButton* closeButton_;
    bool useVisualEffect_;
};

} // namespace solvandra
