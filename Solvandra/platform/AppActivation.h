#pragma once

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
};

} // namespace solvandra
