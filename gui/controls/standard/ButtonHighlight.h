#pragma once

#include <cstdint>
#include <optional>

// The translucent fill of a button without background, from its colour and state. Colours are
// 0xAARRGGBB.
struct ButtonHighlight {
  // The colour to fill with: the explicit one, a style colour by index, or the shape colour.
  std::uint32_t color = 0;
  bool fromShapeColor = false;
  // The explicit colour shows at its own alpha in every state.
  bool explicitAlways = false;
  bool down = false;
  bool hot = false;
  bool marked = false;
  // Alpha scale of the down state.
  std::uint8_t level = 255;
  // Overall alpha scale.
  std::uint8_t opacity = 255;

  // The fill colour, or nothing when the highlight would be invisible.
  std::optional<std::uint32_t> Fill() const;
};
