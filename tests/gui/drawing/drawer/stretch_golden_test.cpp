#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/support/GoldenImages.h"

namespace stretch_golden_test {

namespace {

constexpr double kPi = std::numbers::pi;

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// A 30 x 30 skin: a 10-pixel frame shaded from its outer edge in, with rounded outer corners that
// fade out, a ramp along the top and bottom edges and stripes in the centre, so that stretching,
// repeating and scaled corners each look their own way.
void PaintSkin(YBitmap& skin) {
  for (std::int32_t y = 0; y < 30; ++y) {
    for (std::int32_t x = 0; x < 30; ++x) {
      const std::int32_t edge = std::min({x, y, 29 - x, 29 - y});
      std::uint32_t pixel;
      if (edge < 10) {
        const std::uint32_t shade = 60 + static_cast<std::uint32_t>(edge) * 17;
        const bool alongTop = (y < 10 || y > 19) && x >= 10 && x <= 19;
        pixel = Argb(255, shade, alongTop ? 40 + (x - 10) * 20 : shade / 2, 200 - shade / 2);
        const double cx = x < 10 ? 9.5 : x > 19 ? 20.5 : x;
        const double cy = y < 10 ? 9.5 : y > 19 ? 20.5 : y;
        const double outside = std::hypot(x - cx, y - cy) - 9.5;
        if (outside > 0) pixel = (pixel & 0x00FFFFFF) | static_cast<std::uint32_t>(std::max(0.0, 255 - outside * 128)) << 24;
      } else {
        pixel = ((x + y) % 4 < 2) ? Argb(255, 240, 220, 90) : Argb(160, 40, 90, 200);
      }
      skin.SetPixel(x, y, pixel);
    }
  }
}

void PaintChecks(YBitmap& sheet) {
  for (std::int32_t y = 0; y < sheet.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < sheet.GetWidth(); ++x) {
      sheet.SetPixel(x, y, ((x / 6 + y / 6) % 2) != 0 ? 0xFF3A3A3A : 0xFF505050);
    }
  }
}

// The skin nine-sliced into frames of several sizes, scales and layouts. Every corner here is
// scaled (a scale other than 1, or a frame too small), so the sheet is drawn by the stretching
// blits alone.
TEST(StretchGolden, NineSlicedSkinInSeveralSizesAndLayouts) {
  YBitmap skin(YSize{30, 30});
  PaintSkin(skin);
  YBitmap sheet(YSize{200, 124});
  PaintChecks(sheet);
  YDrawerToYBitmap drawer(nullptr, nullptr, &sheet);
  const YRect whole{0, 0, 29, 29};
  struct Frame {
    YRect rect;
    double scale;
    std::uint8_t centre, topBottom, leftRight;
    std::uint32_t opacity;
    std::int32_t mode;
  };
  const Frame frames[] = {
      {YRect{4, 4, 99, 43}, 1.5, kLayoutStretch, kLayoutVPattern, kLayoutHPattern, 255, kPaintAlphaBlend},
      {YRect{104, 4, 195, 59}, 0.8, kLayoutHPattern, kLayoutStretch, kLayoutStretch, 255, kPaintAlphaBlend},
      {YRect{4, 48, 21, 119}, 1.0, kLayoutVPattern, kLayoutVPattern, kLayoutHPattern, 255, kPaintAlphaBlend},
      {YRect{30, 64, 129, 119}, 2.0, kLayoutVPattern, kLayoutHPattern, kLayoutVPattern, 255, kPaintAlphaBlend},
      {YRect{136, 64, 195, 119}, 1.25, kLayoutStretch, kLayoutVPattern, kLayoutHPattern, 180, kPaintScreen},
  };
  for (const Frame& frame : frames) {
    drawer.PaintSlicedBitmap(frame.rect, skin, whole, YSize{10, 10}, frame.centre, frame.topBottom, frame.leftRight,
                             frame.opacity, frame.mode, frame.scale);
  }
  GoldenImages::ExpectMatchesGolden(sheet, "drawer_stretch_sliced_skin");
}

// A knob's value arc at five values, drawn as arcs of a ring image stretched from 32 to 48 pixels
// over the ring's dim full turn: the start angle m = pi / 6, a value v stands at m + v (2 pi - 2 m).
TEST(StretchGolden, KnobStripDrawnAsArcsAtFiveValues) {
  YBitmap ring(YSize{32, 32});
  for (std::int32_t y = 0; y < 32; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) {
      const double dx = x - 15.5;
      const double dy = y - 15.5;
      const double radius = std::hypot(dx, dy);
      const double coverage = std::clamp(std::min(radius - 10.5, 15.5 - radius), 0.0, 1.0);
      const double turn = (std::atan2(dy, dx) + kPi) / (2 * kPi);
      const auto red = static_cast<std::uint32_t>(80 + 175 * turn);
      const auto blue = static_cast<std::uint32_t>(255 - 175 * turn);
      ring.SetPixel(x, y, Argb(static_cast<std::uint32_t>(coverage * 255), red, 200, blue));
    }
  }
  YBitmap strip(YSize{5 * 52, 56});
  PaintChecks(strip);
  YDrawerToYBitmap drawer(nullptr, nullptr, &strip);
  const YRect source{0, 0, 31, 31};
  const double start = kPi / 6;
  for (std::int32_t i = 0; i < 5; ++i) {
    const YRect knob{4 + 52 * i, 4, 4 + 52 * i + 47, 51};
    drawer.StretchBltArc(knob, ring, source, 0, 2 * kPi, 70, kPaintAlphaBlend);
    drawer.StretchBltArc(knob, ring, source, start, start + 0.25 * i * (2 * kPi - 2 * start), 255, kPaintAlphaBlend);
  }
  GoldenImages::ExpectMatchesGolden(strip, "drawer_stretch_knob_arcs");
}

}  // namespace

}  // namespace stretch_golden_test
