#pragma once

#include <QRect>
#include <QWindow>

#include <optional>
#include <vector>

namespace solvandra::x11 {

// The rectangle a top-level window covers on the screen with its window manager's frame (the
// visible borders the manager names, else its frame window), in root pixels; none when the
// window is not on the screen or there is no X11 connection.
std::optional<QRect> shownRect(WId window);

// Shows a window (and lets it take clicks) everywhere but in these rectangles of the screen (root
// pixels), by its bounding shape; with none, everywhere again. A compositing window manager that
// paints windows it does not stack above its own, whatever the server's order (mutter, KWin with
// override-redirect windows), then shows what lies below there. False without X11 or the Shape
// extension.
bool hideWhereCovered(WId window, const std::vector<QRect>& covered);

} // namespace solvandra::x11
