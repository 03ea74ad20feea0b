#pragma once

#include <QObject>

#include <vector>

class QKeyEvent;
class QWidget;

namespace solvandra {

// Moving the keyboard focus the way it reads. The static part orders a window's controls in
// reading order (rows from the top, each row from the left) for Tab and Shift+Tab; an instance
// installed on a group of controls (a segmented control, a row of swatches, the palette's
// buttons) moves the focus within the group on the arrow keys.
class KeyboardNavigation : public QObject {
public:
    // How Tab treats the group's controls: each one a stop of its own (a row of buttons), or the
    // group one stop (a choice of one of several), at its focused or current control.
    enum class TabStops { each, one };

    // The arrow keys move the focus among the controls below `group`; it is owned by the group.
    explicit KeyboardNavigation(QWidget* group, TabStops stops = TabStops::each);

    // Space, Return or Enter, without Ctrl, Alt or Super: what activates the focused control.
    static bool isActivationKey(const QKeyEvent& event);
    // The controls below `root` in reading order: shown, enabled, taking the focus by Tab, in
    // root's window, and not containing another such control (a view that only hosts the
    // controls is not one). Each view's children are read as they stand (rows from the top, each
    // row from the left), and the controls within a child one after another.
    static std::vector<QWidget*> readingOrder(const QWidget* root);
    // The stops of Tab below `root`: the reading order with each one-stop group reduced to its
    // focused control, else its current one (FocusableView::isCurrent), else its first.
    static std::vector<QWidget*> tabStops(const QWidget* root);
    // Moves the focus to the tab stop after (or before) the focused one, wrapping at the ends;
    // without a focused control below `root`, to the first (or last) one. False when there is
    // no stop to move to.
    static bool focusNext(QWidget* root, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the focus within the group, wrapping at its ends.
    bool focusNextInGroup(bool forward);

    QWidget* group_;
};

} // namespace solvandra
