#pragma once

#include "platform/UserDefaults.h"

#include <QTemporaryDir>

namespace solvandra::test {

// Points the user-defaults database at a fresh file for one test.
class ScopedSettings {
public:
    ScopedSettings() { UserDefaults::standard().usePath(path()); }
    ~ScopedSettings() { UserDefaults::standard().usePath(dir_.path() + "/after.conf"); }
    QString path() const { return dir_.path() + "/settings.conf"; }

private:
    QTemporaryDir dir_;
};

} // namespace solvandra::test
