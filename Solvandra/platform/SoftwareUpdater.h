#pragma once

#include <QString>

namespace solvandra {

// The update service behind "Check for Updates...". On Linux the package manager delivers
// updates, so the real one says so instead of downloading anything.
class SoftwareUpdater {
public:
    virtual ~SoftwareUpdater() = default;
    static SoftwareUpdater& shared();
    static void setShared(SoftwareUpdater* updater); // nullptr: the real one
    virtual void checkForUpdates() = 0;
};

} // namespace solvandra
