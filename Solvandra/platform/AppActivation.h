#pragma once

namespace solvandra {

// Bringing the application to the front ("activate, ignoring other applications"): the
// application's current or topmost window is raised and asked for the keyboard focus.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    static AppActivation& shared();
    static void setShared(AppActivation* activation); // nullptr: the desktop's own
    virtual void activate() = 0;
};

} // namespace solvandra
