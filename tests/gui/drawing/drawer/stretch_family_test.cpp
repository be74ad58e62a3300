/*
 * Checks five stretching and rotating blits in every paint mode from 1 to 26 against a picture
 * built pixel by pixel. Two Copy draws over different fills show which pixels a blit touches and
 * what it samples there, and the mode's blend is then applied to those samples over a random
 * background. The same blit drawn directly in that mode must give an identical bitmap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/StretchTestSupport.h"

namespace {

using namespace StretchTest;

// One blit of each family, cut by the clip on every side, from a source with random alpha.
struct Family {
  const char* name;
  // The rectangles are fixed inside each lambda, so the capturing draws and the draw under test
  // share one geometry and differ only in opacity and mode.
  std::function<void(YDrawer&, const YBitmap&, std::uint32_t opacity, std::int32_t mode)> draw;
};

const Family kFamilies[] = {
    {"StretchBlt",
     [](YDrawer& d, const YBitmap& s, std::uint32_t o, std::int32_t m) { d.StretchBlt(YRect{-5, 2, 37, 30}, s, YRect{1, 1, 9, 8}, o, m); }},
    {"StretchBltH",
     [](YDrawer& d, const YBitmap& s, std::uint32_t o, std::int32_t m) { d.StretchBltH(YRect{2, -3, 30, 38}, s, YRect{1, 2, 9, 6}, o, m); }},
    {"StretchBltV",
     [](YDrawer& d, const YBitmap& s, std::uint32_t o, std::int32_t m) { d.StretchBltV(YRect{-6, 1, 38, 36}, s, YRect{2, 1, 7, 8}, o, m); }},
    {"RotatedBlt",
     [](YDrawer& d, const YBitmap& s, std::uint32_t o, std::int32_t m) { d.RotatedBlt(YRect{0, 0, 36, 30}, s, YRect{0, 0, 10, 8}, 0.4f, o, m); }},
    {"StretchBltArc",
     [](YDrawer& d, const YBitmap& s, std::uint32_t o, std::int32_t m) { d.StretchBltArc(YRect{1, 1, 34, 34}, s, YRect{0, 0, 10, 8}, 0.7, 4.1, o, m); }},
};

class StretchFamilies : public testing::TestWithParam<std::tuple<int, std::int32_t>> {};

// Every mode's kernel gives each pixel exactly what the mode's blend makes of the sample that the
// Copy kernel writes there: same pixels visited, same samples, same blend.
TEST_P(StretchFamilies, EveryModeBlendsTheSamplesThatCopyTakes) {
  const Family& family = kFamilies[std::get<0>(GetParam())];
  const std::int32_t mode = std::get<1>(GetParam());
  const RandomBitmap source(11, 9, 21);
  const YRect clip{3, 4, 35, 33};
  // Copy at full opacity writes each sample whole; a pixel is visited when either sentinel changed.
  const std::uint32_t sentinels[] = {0x01020304, 0xFEFDFCFB};
  Filled first(40, 40, sentinels[0]);
  Filled second(40, 40, sentinels[1]);
  for (YBitmap* capture : {static_cast<YBitmap*>(&first), static_cast<YBitmap*>(&second)}) {
    capture->SetClipRect(clip);
    YDrawerToYBitmap drawer(nullptr, nullptr, capture);
    family.draw(drawer, source, 255, kPaintCopy);
  }
  const RandomBitmap background(40, 40, 22);
  YBitmap expected(background);
  // The top byte must equal the opacity passed to the direct draw below, 0xAA; change both
  // together.
  const std::uint32_t opacityWord = 0xAAFFFFFF;
  std::int64_t visited = 0;
  for (std::int32_t y = 0; y < 40; ++y) {
    for (std::int32_t x = 0; x < 40; ++x) {
      if (first.GetPixel(x, y) == sentinels[0] && second.GetPixel(x, y) == sentinels[1]) continue;
      ++visited;
      // Reading the first capture is enough: if only the second one changed here, the sample
      // itself equals the first sentinel, which the first capture still holds.
      const std::uint32_t sample = first.GetPixel(x, y);
      PaintBlend::VisitPaintMode(mode, [&]<class Blend>() { PaintBlend::BlendSampled<Blend>(opacityWord, expected, x, y, sample); });
    }
  }
  // Without this, a blit that draws nothing would pass, since both bitmaps would remain plain
  // background.
  ASSERT_GT(visited, 100);
  YBitmap actual(background);
  actual.SetClipRect(clip);
  YDrawerToYBitmap drawer(nullptr, nullptr, &actual);
  family.draw(drawer, source, 0xAA, mode);
  EXPECT_EQ(FirstDifference(actual, expected), -1);
}

// Range excludes its end, so the indices are 0 to 4 and the modes 1 to 26, 130 cases in all. A
// family added to the table is not run until the 5 is raised.
INSTANTIATE_TEST_SUITE_P(AllModes, StretchFamilies,
                         testing::Combine(testing::Range(0, 5), testing::Range(1, 27)),
                         [](const testing::TestParamInfo<std::tuple<int, std::int32_t>>& info) {
                           return std::string(kFamilies[std::get<0>(info.param)].name) + "Mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
