#include "gui/controls/standard/ButtonHighlight.h"

#include "foundation/graphics/ContrastingColor.h"

std::optional<std::uint32_t> ButtonHighlight::Fill() const {
  std::uint32_t rgb = color & 0x00FFFFFF;
  const std::uint32_t alpha = color >> 24;
  std::uint32_t h = 0;
  if (down) {
    if (level == 0) return std::nullopt;
    h = ((alpha + 1) * level) >> 8;
    if (fromShapeColor) rgb = ContrastingColor(color) & 0x00FFFFFF;
    if (!explicitAlways) h = (h * 230 + 230) >> 8;
  } else if (hot) {
    h = ((alpha + 1) * (explicitAlways ? 100 : 30)) >> 8;
  } else if (marked) {
    h = ((alpha + 1) * (explicitAlways ? 100 : 10)) >> 8;
  } else {
    h = explicitAlways ? alpha : 0;
  }
  const std::uint32_t t = (h + 1) * opacity;
  if ((t & 0xFF00) == 0) return std::nullopt;
  return (t >> 8) << 24 | rgb;
}
