#pragma once

#include "base/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace solvandra {

class Theme;
class ToolTipWindow;

// The application's own tooltips: one shared window shows a view next to an anchor rectangle,
// kept on the screen under the mouse, and hides it after a while or on request.
class ToolTip {
public:
    static constexpr double defaultDuration = 3; // seconds
    static constexpr double verticalOffset = 10; // points between the anchor and the tooltip

    static ToolTipWindow& window();

    // Shows `content` (the window takes it) next to `anchorView`, measured where it is now.
    static void show(QWidget* content, const QWidget* anchorView, double duration = defaultDuration);
    // Shows `content` next to an anchor in screen points (y up).
    static void show(QWidget* content, const Rect& anchor, double duration = defaultDuration);
    static void hide();
    static bool isShown();

    // Places the window for an anchor in screen points.
    static void position(const Rect& anchor);

    // Where a tooltip of the given size goes for the anchor: above it, moved inside the screen's
    // full frame where it sticks out, and below the anchor where it would pass the top. Without
    // a screen it stays above the anchor.
    static Point origin(const Rect& anchor, Size tooltip, const std::optional<Rect>& screen);
};

// The bubble around a tooltip's content: padded, on the theme's background, in its text colour
// and caption font, rounded, and never wrapped or cut to fit.
class TooltipContainer : public QWidget {
public:
    static constexpr int padding = 8;

    TooltipContainer(QWidget* content, const Theme& theme, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
};

// Gives a widget a tooltip shown while the pointer is over it. It belongs to the widget.
class TooltipModifier : public QObject {
public:
    // Makes the view shown inside the tooltip (usually a text).
    using Info = std::function<QWidget*()>;

    TooltipModifier(QWidget* target, Info info, const Theme& theme);
    TooltipModifier(QWidget* target, const QString& text, const Theme& theme);

    // Shows or hides the tooltip as the pointer enters or leaves the widget.
    void onHover(bool inside);
    // Shows the tooltip at the widget's current place, unless the widget is disabled.
    void showToolTip();
    // Makes the tooltip afresh while it shows: what it says, or the theme it is drawn in, changed
    // under the pointer (a click on the control it describes).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> target_;
    Info info_;
    const Theme& theme_;
    // The bubble this modifier showed last; the tooltip window shows it while it is its content.
    QPointer<QWidget> bubble_;
};

} // namespace solvandra
