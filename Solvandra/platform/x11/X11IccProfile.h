#pragma once

#include <QByteArray>

namespace solvandra::x11 {

// The bytes of the "_ICC_PROFILE" property of the default screen's root window (set by colord,
// xiccd or dispwin), or empty when there is no display or no such property.
QByteArray readRootIccProfile();

} // namespace solvandra::x11
