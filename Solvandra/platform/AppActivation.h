#pragma once

#include <functional>

class QWindow;

namespace solvandra {

// Bringing the application to the front ("activate, ignoring other applications"): the
// application's hidden windows come back, and its current or topmost window is raised and asked
// for the keyboard focus.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    static AppActivation& shared();
    static void setShared(AppActivation* activation); // nullptr: the desktop's own
    virtual void activate() = 0;

    // "Hide": every shown window of the application leaves the screen until the application is
    // activated (unhidden) again. Windows shown meanwhile stay shown.
    static void hide();
    static void unhide();
    static bool isHidden();

    // Notes the window that last asked for the keyboard focus. The window system gives the focus
    // only once a window is mapped, so an activation right after a tool shows its windows finds
    // no focus window yet: the window that asked then stands for the application, rather than
    // whichever window was made last.
    static void focusRequested(QWindow* window);

    // Gives the window the keyboard focus for the user, as soon as it is on screen (the window
    // system gives none to a window that is not mapped yet), and notes where the focus was, so
    // that closing the window can give it back there.
    static void activateWindow(QWindow* window);
    // The window that has the focus is going: what gives the focus back to where it was before that
    // window took it (another window of ours, or another application's window). Asked while the
    // window is still there; the answer, run later, says false when that place is gone, so that the
    // caller chooses another.
    static std::function<bool()> focusReturnFrom(QWindow* closing);
    // An override-redirect window that has the focus and is going passes it, while still on
    // screen, to the window it came from (ours or another application's): true when it did, and
    // nothing is left to do.
    // Gone first, it would leave the focus to the root, which some window managers (xfwm4) give
    // to a window of their own; they then ignore a request for the window they still take for the
    // active one, as no manager follows the focus into an override-redirect window.
    static bool passFocusBack(QWindow* closing);
    // For a window no window manager hands the focus to (override-redirect): it takes the focus
    // itself when it is clicked, as a managed window would be given it.
    static void activateOnPress(QWindow* window);
    // Starts following which of our windows has the focus, so that a window the user focused by
    // clicking also knows where to give the focus back. Once; called by the first window made.
    static void trackFocus();
};

} // namespace solvandra
