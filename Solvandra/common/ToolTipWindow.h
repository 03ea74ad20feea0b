#pragma once

#include "common/FloatingWindow.h"

#include <QPointer>

#include <cstdint>

namespace solvandra {

// The window of the tooltips and the notices: borderless and clear, two levels above the tool
// windows, on every desktop; it never takes the keyboard focus, never activates the application,
// lets the mouse pass through and never appears in a capture. Its size follows its content view.
class ToolTipWindow : public FloatingWindow {
public:
    // The window level of tooltips and notices.
    static constexpr int tooltipLevel = FloatingWindow::level + 2;

    // A configured tooltip window, empty and out of sight.
    ToolTipWindow();
    explicit ToolTipWindow(const Rect& frame);
    ToolTipWindow(const Rect& contentRect, std::uint64_t styleMask);
    ~ToolTipWindow() override;

    bool canBecomeKeyWindow() const override { return false; }

    // The tooltip configuration, made after the floating one.
    virtual void setupTooltip();

    // Replaces the content (the window takes ownership and frees the previous one) and takes
    // its size.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return content_; }
    // Gives the window the fitting size of its content now.
    void layoutIfNeeded();

private:
    QPointer<QWidget> content_;
};

} // namespace solvandra
