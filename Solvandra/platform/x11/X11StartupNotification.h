#pragma once

#include <QByteArray>

namespace solvandra::x11 {

// Sends the startup-notification "remove" message for this id to the root window; false when
// the server cannot be reached.
bool sendStartupRemove(const QByteArray& startupId);

} // namespace solvandra::x11
