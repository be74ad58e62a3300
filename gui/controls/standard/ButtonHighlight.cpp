#include "gui/controls/standard/ButtonHighlight.h"

#include <algorithm>

std::uint32_t ContrastingColor(std::uint32_t color) {
  const std::uint32_t red = (color >> 16) & 0xFF;
  const std::uint32_t green = (color >> 8) & 0xFF;
  const std::uint32_t blue = color & 0xFF;
  const std::uint32_t brightest = std::max({red, green, blue});
  const std::uint32_t target = brightest < 128 ? 255 : 0;
  const auto channel = [&](std::uint32_t c) { return brightest == 0 ? target : c * target / brightest; };
  return (color & 0xFF000000u) | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

std::optional<std::uint32_t> ButtonHighlight::Fill() const {
  std::uint32_t rgb = color & 0x00FFFFFF;
  const std::uint32_t alpha = color >> 24;
  std::uint32_t h = 0;
  if (down) {
    if (level == 0) return std::nullopt;
    h = ((alpha + 1) * level) >> 8;
    if (fromStyleColor1) rgb = ContrastingColor(color) & 0x00FFFFFF;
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
