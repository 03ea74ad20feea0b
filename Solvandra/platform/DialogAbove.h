#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace solvandra {

// Keeps a dialog above every window of ours while it is up: above the managed ones as a window kept
// above others and transient for its owner, and above the ones no window manager stacks (the
// overlays, which pass clicks through) by putting those below it once it is on screen. Whenever our
// windows are restacked meanwhile, it is put back above the overlays and its owner's windows (all
// of ours when it blocks them all). A window it blocks that is given the keyboard (the
// user clicked it: the window manager raises and focuses it) hands it back to the dialog, which
// comes back on top. The overlays come back above everything when the dialog ends.
class DialogAbove final : public QObject {
public:
    explicit DialogAbove(QWidget& dialog);
    ~DialogAbove() override;

    // Puts every open dialog back above our other windows: for whoever restacked them.
    static void keepOpenDialogsAbove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the dialog keeps the user from the window (it is modal for it).
    bool blocks(const QWidget* window) const;
    // Leaves out of every overlay the parts the open dialogs cover (the whole overlay when none).
    static void showOverlaysOutsideDialogs();
    // Puts the overlays that stand above the dialog below it.
    void keepOverlaysBelow();
    // Above the overlays, and above every managed window of ours or just those of its owner.
    void keepAbove(bool aboveAll);
    bool belongsToOwner(const QWidget* window) const;
    void takeFocusBack();

    QWidget& dialog_;
    std::vector<QPointer<QWidget>> lowered_; // bottom to top
    bool focusBackQueued_ = false;
};

} // namespace solvandra
