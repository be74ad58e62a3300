/*
 * Rasterises round rectangles into an alpha mask's coverage plane, and empties a set of such
 * masks. The fill writes the straight bands first, then the outermost row of the arcs, then their
 * other rows, mirrored left and right. Pixels go through one clipped put, which overwrites instead
 * of blending.
 */
#include "gui/drawing/opengl/YCircleMaskSet.h"

#include <algorithm>
#include <cmath>

void YCircleMaskSet::Destroy() {
  for (std::int32_t i = kLargestRadius - 1; i >= 0; --i) masks[std::size_t(i)].Clear();
}

void FillRoundRectangleMask(YAlphaMask& mask, const YRect& rect, std::int32_t radius, std::uint8_t value) {
  if (mask.GetCoverage() == nullptr) return;
  const YAlphaMaskWriter write(mask);
  std::uint8_t* plane = write.Coverage();
  const YRect& clip = mask.GetClipRect();
  const std::int64_t stride = mask.GetWidth();
  auto put = [&](std::int32_t x, std::int32_t y, std::uint8_t level) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    plane[y * stride + x] = level;
  };
  auto span = [&](std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint8_t level) {
    for (std::int32_t x = x0; x <= x1; ++x) put(x, y, level);
  };
  // Keeps opposite arcs from crossing: a rectangle from 0 to 10 cuts a radius of 9 to 5.
  const std::int32_t r = std::min({radius, (rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2});
  // Works out to value itself: 128 gives 129 * 255 >> 8 = 128.
  const std::uint8_t full = static_cast<std::uint8_t>(((value + 1) * 255) >> 8);
  // A coverage of 0 to 1 as the level written, rounded to the nearest eighth-bit step first.
  auto level = [&](double coverage) {
    const double c = std::clamp(coverage, 0.0, 1.0);
    return static_cast<std::uint8_t>(((value + 1) * static_cast<std::int32_t>(std::nearbyint(255 * c))) >> 8);
  };
  for (std::int32_t y = rect.top; y <= rect.top + r - 1; ++y) span(rect.left + r, rect.right - r - 1, y, full);
  for (std::int32_t y = rect.bottom - r; y <= rect.bottom; ++y) span(rect.left + r, rect.right - r - 1, y, full);
  for (std::int32_t y = rect.top + r; y <= rect.bottom - r - 1; ++y) span(rect.left, rect.right, y, full);
  if (r <= 0) return;
  // Left arcs count columns from cl outwards starting at -1, right ones from cr starting at 0; the
  // same for the rows.
  const std::int32_t cl = rect.left + r, cr = rect.right - r, ct = rect.top + r, cb = rect.bottom - r;
  const double rr = double(r) * r;
  // How many columns the outermost row reaches sideways from a corner centre: radius 4 gives
  // floor(1.94 + 0.99) = 2.
  const std::int32_t n = static_cast<std::int32_t>(std::floor(std::sqrt(rr - (r - 0.5) * (r - 0.5)) + 0.99));
  for (const std::int32_t y : {ct - r, cb + r}) {
    // Coverage is full up to distance r from the centre and falls linearly to 0 at r + 1: radius
    // 4, dx -2 gives 5 - 4.47 = 0.53.
    for (std::int32_t dx = -n; dx <= -1; ++dx) put(cl + dx, y, level(r - std::sqrt(double(dx) * dx + rr) + 1));
    for (std::int32_t dx = 0; dx <= n; ++dx) put(cr + dx, y, level(r - std::sqrt(double(dx) * dx + rr) + 1));
  }
  auto row = [&](std::int32_t y, std::int32_t dy) {
    const double d = std::abs(dy) - 0.5;
    const std::int32_t l = static_cast<std::int32_t>(std::floor(std::sqrt(std::max(rr - d * d, 0.0)) + 0.99));
    // Only a row's end pixel, l columns out, is softened; those inside it are written full. Radius
    // 4, dy -1: l = 4, coverage 5 - 4.12 = 0.88.
    const std::uint8_t edge = level(r - std::sqrt(double(l) * l + double(dy) * dy) + 1);
    put(cl - l, y, edge);
    put(cr + l, y, edge);
    span(cl - l + 1, cl - 1, y, full);
    span(cr, cr + l - 1, y, full);
  };
  for (std::int32_t dy = -r + 1; dy <= -1; ++dy) row(ct + dy, dy);
  for (std::int32_t dy = 0; dy <= r - 1; ++dy) row(cb + dy, dy);
}
