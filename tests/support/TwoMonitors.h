#pragma once

// Tests on two displays: RandR monitors on a private Xvfb with a compositing manager
// (PrivateXServer), laid out as `scripts/with-xvfb --two-monitors` lays them out for a person.
#include <QRect>
#include <QStringList>

namespace solvandra::test {

// The two monitors as Qt places them (y down): LEFT is the primary screen.
inline const QRect leftMonitor{0, 0, 1920, 1200};
inline const QRect rightMonitor{1920, 0, 1920, 1080};

// Runs the calling test again in a child process on a private X server with the two monitors
// above. In that child it answers true and the test goes on with its checks; in the test's own
// process it waits for the child, fails the test with the child's output unless the child
// passed, and answers false:
//
//     if (!test::onTwoMonitors())
//         return;
bool onTwoMonitors();

// Runs xrandr on the current display (--delmonitor RIGHT, --setmonitor ...); false, with a test
// failure that shows its output, when it fails.
bool xrandr(const QStringList& arguments);

} // namespace solvandra::test
