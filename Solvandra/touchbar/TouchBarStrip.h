#pragma once

#include "common/FloatingWindow.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <QPointer>
#include <QStringList>

#include <vector>

class QHBoxLayout;

namespace solvandra {

class EnvironmentView;
class TouchBarHost;

// Linux has no Touch Bar device: this strip stands in for one when the user asks for it. A
// 30-point-high frameless window at the bottom of the primary screen shows what the host
// composes, drawn with the theme; an open popover replaces the strip's content with its own bar
// and a close button. It never takes the keyboard focus, so using it leaves the key window, and
// with it the bar, as it was.
class TouchBarStrip final : public FloatingWindow {
public:
    static constexpr int stripHeight = 30;
    // A device's width in points; narrower screens get their own width.
    static constexpr int deviceWidth = 1085;
    static constexpr int largeSpace = 32;
    static constexpr int itemSpacing = 8;

    // Whether the strip was asked for: "--touch-bar" among the arguments, or SOLVANDRA_TOUCH_BAR
    // set to 1 (or true, yes, on).
    static bool isRequested(const QStringList& arguments, const QString& environmentValue);

    explicit TouchBarStrip(TouchBarHost& host);
    ~TouchBarStrip() override;

    bool canBecomeKeyWindow() const override { return false; }

    // Shows the host's items now (otherwise on the pass after the host changed).
    void rebuild();
    // The frame on the primary screen, in Qt's coordinates.
    static QRect placement();
    // Every named control shown, with its rectangle in window coordinates (a picker's segments
    // as "name/title"), left to right.
    std::vector<std::pair<QString, QRect>> controls() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clear();
    void printLayout() const;
    void followPrimaryScreen();

    TouchBarHost& host_;
    EnvironmentView* content_;
    QHBoxLayout* row_;
    // Item views belong to their items: the strip only borrows them.
    std::vector<QPointer<QWidget>> borrowed_;
    std::vector<QPointer<QWidget>> own_;
    NextPassRefresh nextRebuild_{this, [this] { rebuild(); }};
    Cancellable hostObservation_;
    QMetaObject::Connection screenConnection_;
};

} // namespace solvandra
