/*
 * Paints the part of a bar that covers the values a to b, either as one solid rectangle or as a
 * row of segments separated by one-pixel gaps. Paint turns the values into fractions of the scale,
 * picks the segment pitch and alpha, then rounds both ends to whole segments. Horizontal bars grow
 * from the left, vertical ones from the bottom.
 */
#include "gui/controls/display/YLevelBand.h"

#include <algorithm>
#include <cmath>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"

namespace {

// The +1 makes full alpha yield the factor itself: 255 with 200 gives 200, 128 with 200 gives 100.
std::uint32_t ScaleAlpha(std::uint32_t color, std::uint32_t factor) {
  const std::uint32_t alpha = (((color >> 24) + 1) * (factor & 0xFF)) / 256;
  return (alpha << 24) | (color & 0x00FFFFFF);
}

std::int32_t Round(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

bool YLevelBand::IsHorizontal() const {
  if (orientation == kHorizontal) return true;
  // Automatic orientation follows the longer side; a square bar counts as vertical.
  return orientation == kAutomatic && bar.bottom - bar.top + 1 < bar.right - bar.left + 1;
}

// Moves the largest channel by 32 and keeps the channel ratios: bright (200, 100, 50) darkens to
// (168, 84, 42), dark (100, 50, 0) lightens to (132, 66, 0). Black has no ratio to keep and would
// divide by zero, so it gets a fixed grey.
std::uint32_t YLevelBand::ShadeColor(std::uint32_t color) {
  const std::uint32_t red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;
  const std::uint32_t largest = std::max({red, green, blue});
  if (largest == 0) return (color & 0xFF000000u) | 0x202020u;
  const std::uint32_t k = largest >= 128 ? largest - 32 : largest + 32;
  return (color & 0xFF000000u) | ((red * k / largest) << 16) | ((green * k / largest) << 8) | (blue * k / largest);
}

// The alpha scaling is written back through color, so the caller's variable may come back changed;
// the early returns above that step leave it alone.
void YLevelBand::Paint(YDrawer& drawer, double a, double b, std::uint32_t& color) const {
  if (a > b - 1e-6) return;
  const double span = maximum - minimum;
  if (!(span != 0.0) || !std::isfinite(span)) return;
  double from = (a - minimum) / span;
  if (from - 1e-10 > 1.0) return;
  double to = (b - minimum) / span;
  if (to <= 1e-10) return;
  // NaN passes the comparisons above and is caught here; a band with an infinite end is not drawn
  // either.
  if (!std::isfinite(from) || !std::isfinite(to)) return;

  std::int32_t segment = pitch > 0 ? pitch : drawer.GetStyleMetric(kPitchMetric);
  if (segment < 2) segment = 1;
  // m is the distance in pixels from one segment to the next; 1 means a solid band.
  const std::int32_t m = segment >= 2 ? std::max(drawer.ScaleY(segment), 1) : 1;
  const std::int32_t alphaMetric = drawer.GetStyleMetric(kBandAlphaMetric);
  if (alphaMetric > 0) {
    color = ScaleAlpha(color, static_cast<std::uint32_t>(alphaMetric));
  } else if (m == 1) {
    color = ScaleAlpha(color, 200);
  }
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  const std::uint32_t shade = ShadeColor(color);

  if (IsHorizontal()) {
    const std::int32_t n = (bar.right - bar.left) / m;
    // On a bar from 0 to 100 with m = 4, n is 25; a band from 0 to 0.5 ends at step 13, so
    // segments start at 0, 4, up to 52.
    const std::int32_t s = Round(from * n), e = Round(to * n);
    const std::int32_t x0 = bar.left + s * m, x1 = bar.left + e * m;
    if (x1 - x0 > 9999) return;
    if (m == 1) {
      drawer.FillRectangle({x0, bar.top, x1, bar.bottom}, color, kPaintAlphaBlend);
      return;
    }
    if (s > e) return;
    // Both ends are included, so a short band with s == e still lights one segment.
    for (std::int32_t x = x0; x <= x1; x += m) {
      if (m == 2) {
        drawer.FillRectangle({x, std::min(bar.top, bar.bottom), x, std::max(bar.top, bar.bottom)}, color,
                             kPaintAlphaBlend);
      } else {
        drawer.FillRectangleGradient({x, bar.top, x + m - 2, bar.bottom}, color, shade, 1, kPaintAlphaBlend);
      }
    }
    return;
  }
  const std::int32_t n = (bar.bottom - bar.top) / m;
  const std::int32_t s = Round(from * n), e = Round(to * n);
  // Steps are counted from the bottom, so segments keep their places while the level moves.
  const std::int32_t y0 = bar.bottom - s * m, y1 = bar.bottom - e * m;
  if (y0 - y1 > 9999) return;
  if (m == 1) {
    drawer.FillRectangle({bar.left, y1, bar.right, y0}, color, kPaintAlphaBlend);
    return;
  }
  if (s > e) return;
  const std::int32_t left = std::min(bar.left, bar.right), right = std::max(bar.left, bar.right);
  for (std::int32_t y = y1; y <= y0; y += m) {
    if (m == 2) {
      drawer.FillRectangle({left, y, right, y}, color, kPaintAlphaBlend);
    } else if (m == 4) {
      // Three flat rows, shade, colour, shade, cover the same y - 2 to y that the gradient branch
      // would fill for m = 4.
      drawer.FillRectangle({bar.left, y - 2, bar.right, y - 2}, shade, kPaintAlphaBlend);
      drawer.FillRectangle({bar.left, y - 1, bar.right, y - 1}, color, kPaintAlphaBlend);
      drawer.FillRectangle({bar.left, y, bar.right, y}, shade, kPaintAlphaBlend);
    } else {
      drawer.FillRectangleGradient({bar.left, y - m + 2, bar.right, y}, color, shade, 2, kPaintAlphaBlend);
    }
  }
}
