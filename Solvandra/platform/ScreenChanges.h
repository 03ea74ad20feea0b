#pragma once

#include "base/Published.h"

#include <QObject>
#include <QTimer>

class QScreen;

namespace solvandra {

// The screen-parameters-changed notice: one notice once the screen configuration has settled
// after a change. Qt reports a change as a burst (a mode change adds and removes a passing
// screen, moves the primary and changes geometries); every signal of the burst restarts one
// short wait, and the notice comes when the wait runs out, so the per-screen tools reconcile
// once per change and see the screens as they ended up.
//
// Watched: screens added and removed, the primary screen changing, and each screen's frame
// and physical resolution changing.
class ScreenChanges {
public:
    // How long the screens must stay quiet before the notice.
    static constexpr int settleMilliseconds = 200;

    static ScreenChanges& shared();

    // Notices on the main thread; a subscriber holds the returned handle, not the notifier.
    Publisher<Void> screenParametersChanged() const { return notice_.publisher(); }

    // Restarts the wait as a change of the screens does (for a screen list set by hand).
    void screensDidChange();

private:
    ScreenChanges();
    void watch(QScreen* screen);

    QObject context_;
    QTimer settle_;
    PassthroughSubject<Void> notice_;
};

} // namespace solvandra
