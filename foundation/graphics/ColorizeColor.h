#pragma once

#include <cstdint>

#include "foundation/graphics/YColor.h"

// How colourising treats brightness; stored under "ColorizeAlgorithm" by the names of
// Vocabularies::ColorizeAlgorithm, in this order.
enum ColorizeMode : std::int32_t {
  kColorizeFullBrightness = 0,    // "Full brightness": a dark tint multiplies, a light one screens
  kColorizeLinearBrightness = 1,  // "Linear brightness": the tint's value shifts the value
  kColorizeSaturatedBrightness = 2,  // "Brightness only saturated": the shift grows with saturation
};

// Gives color the hue of tint (the "Colorize" settings of images and styles), blended by the
// tint's alpha; the alpha of color is never changed. keepTintSaturation ("ColorizeSaturation")
// takes the tint's saturation as it is, else it is scaled by the colour's own; adjustBrightness
// ("ColorizeBrightness") lets the tint's value change the brightness by mode (any other mode
// keeps it).
void ColorizeColor(YColor& color, YColor tint, bool keepTintSaturation, bool adjustBrightness, std::int32_t mode);

// Red, green and blue of color move towards target by alpha / 256 (0 keeps them, 255 takes the
// target's); the alpha of color is never changed.
void BlendColor(YColor& color, YColor target, std::uint32_t alpha);
