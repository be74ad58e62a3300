#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"

// Fixtures of the stretching, turning and arc blit tests.
namespace StretchTest {

// Each pixel names itself: blue = column, green = row, red 0x80, opaque. A sample at whole
// positions reads back as the source pixel it came from.
inline std::uint32_t Coordinate(std::int32_t x, std::int32_t y) {
  return 0xFF800000u | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x);
}

struct CoordinateBitmap : YBitmap {
  CoordinateBitmap(std::int32_t width, std::int32_t height) : YBitmap(YSize{width, height}) {
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) SetPixel(x, y, Coordinate(x, y));
    }
  }
};

inline constexpr std::uint32_t kSentinel = 0xDEADBEEF;

struct Filled : YBitmap {
  Filled(std::int32_t width, std::int32_t height, std::uint32_t color) : YBitmap(YSize{width, height}) { Fill(color); }
};

// The pixels of a bitmap that differ from a colour, as "(x,y)=0x..." lines, at most a few.
inline std::string Differences(const YBitmap& bitmap, const std::function<std::uint32_t(std::int32_t, std::int32_t)>& expected) {
  std::ostringstream out;
  int shown = 0;
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      const std::uint32_t want = expected(x, y);
      if (bitmap.GetPixel(x, y) != want && shown++ < 8) {
        out << '(' << x << ',' << y << ")=0x" << std::hex << bitmap.GetPixel(x, y) << " not 0x" << want << std::dec
            << ' ';
      }
    }
  }
  return out.str();
}

// A target whose clip is the inner rectangle and whose pixels outside it hold the sentinel; the
// frame must come through every call untouched.
struct GuardFrame {
  YBitmap target;
  YRect clip;
  GuardFrame(std::int32_t width, std::int32_t height) : target(YSize{width, height}), clip{8, 8, width - 9, height - 9} {
    target.Fill(kSentinel);
    target.SetClipRect(clip);
  }
  bool FrameIntact() const {
    for (std::int32_t y = 0; y < target.GetHeight(); ++y) {
      for (std::int32_t x = 0; x < target.GetWidth(); ++x) {
        const bool inside = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
        if (!inside && target.GetPixel(x, y) != kSentinel) return false;
      }
    }
    return true;
  }
};

}  // namespace StretchTest

namespace StretchTest {

// The same painting once with the whole target as clip and once in four passes, one per quadrant
// around the split point, each on its own clip: a blit that never moves its picture under
// clipping gives the same pixels both ways. Returns the first differing pixel index or -1.
inline std::int64_t TiledRepaintDifference(std::int32_t width, std::int32_t height, YPoint split,
                                           const std::function<void(YBitmap&)>& paint, std::uint32_t seed = 11) {
  YBitmap whole(YSize{width, height});
  YBitmap tiled(YSize{width, height});
  FillRandomly(whole, seed);
  FillRandomly(tiled, seed);
  paint(whole);
  const YRect quadrants[] = {YRect{0, 0, split.x - 1, split.y - 1}, YRect{split.x, 0, width - 1, split.y - 1},
                             YRect{0, split.y, split.x - 1, height - 1}, YRect{split.x, split.y, width - 1, height - 1}};
  for (const YRect& quadrant : quadrants) {
    tiled.SetClipRect(quadrant);
    paint(tiled);
  }
  return FirstDifference(whole, tiled);
}

// A bitmap of random colours with random alpha.
struct RandomBitmap : YBitmap {
  RandomBitmap(std::int32_t width, std::int32_t height, std::uint32_t seed) : YBitmap(YSize{width, height}) {
    FillRandomly(*this, seed);
  }
};

}  // namespace StretchTest
