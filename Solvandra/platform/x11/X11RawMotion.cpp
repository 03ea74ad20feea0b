/*
 * Tells real pointer motion from scroll-only raw motion by testing the first two bits of the
 * event's valuator mask.
 */
#include "platform/x11/X11RawMotion.h"

namespace solvandra::x11 {

bool rawMotionMovesPointer(const xcb_input_raw_motion_event_t& event)
{
    if (xcb_input_raw_button_press_valuator_mask_length(&event) < 1)
        return false;
    constexpr uint32_t xAndY = 0b11;
    return (xcb_input_raw_button_press_valuator_mask(&event)[0] & xAndY) != 0;
}

} // namespace solvandra::x11
