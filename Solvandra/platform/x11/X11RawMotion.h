#pragma once

#include <xcb/xinput.h>

namespace solvandra::x11 {

// Whether an XInput2 raw motion event moved the pointer. Smooth scrolling (touchpads, wheels
// with high-resolution scrolling) sends raw motion too, with only its scroll valuators set; the
// pointer's own axes are the device's first two valuators.
bool rawMotionMovesPointer(const xcb_input_raw_motion_event_t& event);

} // namespace solvandra::x11
