#pragma once

#include <array>
#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/drawing/images/YAlphaMask.h"

// Discs of radius 1 to 64 as alpha masks, each made the first time its radius is drawn and kept,
// with its texture, for the drawer's life: round shapes up to that radius cost one texture each.
class YCircleMaskSet {
 public:
  static constexpr std::int32_t kLargestRadius = 64;

  YCircleMaskSet() = default;
  YCircleMaskSet(const YCircleMaskSet&) = delete;
  YCircleMaskSet& operator=(const YCircleMaskSet&) = delete;
  ~YCircleMaskSet() { Destroy(); }

  // The mask of a radius (1 to 64), empty until it is filled.
  YAlphaMask& Get(std::int32_t radius) { return masks[std::size_t(radius - 1)]; }
  // Empties every mask, the last first; their textures go with them.
  void Destroy();

 private:
  std::array<YAlphaMask, kLargestRadius> masks;
};

// An anti-aliased filled round rectangle of value into the mask, inside its clip rectangle.
void FillRoundRectangleMask(YAlphaMask& mask, const YRect& rect, std::int32_t radius, std::uint8_t value);
