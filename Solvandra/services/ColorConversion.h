#pragma once

#include "services/Color.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace solvandra {

// Colour management for captured pixels, through Little CMS 2. Captured pixels are in the
// display's space: the profile in the root window's "_ICC_PROFILE" property, or sRGB when the
// display has none (or one that cannot serve as an RGB source).
//
// The target spaces:
//   srgb     IEC 61966-2-1 sRGB.
//   adobe    Adobe RGB (1998): D65 white, primaries R (0.64, 0.33), G (0.21, 0.71), B (0.15, 0.06),
//            a pure power curve of 563/256 (2.19921875).
//   generic  a linear-light RGB space with the Rec. 709 / sRGB primaries and D65 white and an
//            identity transfer curve: the stand-in for the platform's "generic linear RGB".
// Conversions use the perceptual intent and clip every component to [0, 1]. Transforms are
// built on first use of a space and kept for the process (rebuilt only when the display's
// profile is replaced); they are safe to use from any thread.

// A captured device pixel (8-bit RGB in the display's space) as a colour in the chosen space:
// native keeps the components (n / 255) and tags them with the display's space.
Color convertDevicePixel(uint8_t red, uint8_t green, uint8_t blue, ColorSpaceType target);

// The same for `count` packed RGB pixels (3 bytes each) into `count` × 3 floats.
void convertDevicePixels(const uint8_t* rgb, std::size_t count, ColorSpaceType target, float* out);
// The same into `count` packed 8-bit RGB pixels, each component rounded to the nearest step.
void convertDevicePixels(const uint8_t* rgb, std::size_t count, ColorSpaceType target, uint8_t* out);

// The description stored in the display's profile, or empty when there is no usable profile.
QString displayProfileDescription();
// The same for one screen's own profile (0: the primary, then the screen list's order), the
// display's where the screen has none of its own.
QString displayProfileDescription(int screen);

} // namespace solvandra
