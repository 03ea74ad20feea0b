#pragma once

#include <QByteArray>

namespace solvandra::x11 {

// The bytes of the "_ICC_PROFILE" property of the default screen's root window (set by colord,
// xiccd or dispwin), or empty when there is no display or no such property.
QByteArray readRootIccProfile();

// The profile of one monitor where monitors carry their own: "_ICC_PROFILE" for the first
// (the primary), "_ICC_PROFILE_n" for the n-th after it, as colour managers publish them;
// empty when that property is absent.
QByteArray readRootIccProfile(int monitor);

} // namespace solvandra::x11
