#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gui/controls/display/YLevelBand.h"
#include "tests/support/RecordingDrawer.h"

namespace level_band_test {

namespace {

std::vector<std::string> Fills(const RecordingDrawer& drawer) {
  std::vector<std::string> fills;
  for (const std::string& call : drawer.calls) {
    if (call.rfind("Fill", 0) == 0) fills.push_back(call);
  }
  return fills;
}

std::string Rect(const char* name, YRect r) {
  std::ostringstream out;
  out << name << " (" << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
  return out.str();
}

// The rectangles of the fills, without colours.
std::vector<std::string> Shapes(const RecordingDrawer& drawer) {
  std::vector<std::string> shapes;
  for (const std::string& fill : Fills(drawer)) shapes.push_back(fill.substr(0, fill.find(')') + 1));
  return shapes;
}

TEST(LevelBand, HorizontalBandsCoverTheirColumns) {
  const YLevelBand band{{0, 0, 100, 9}, YLevelBand::kAutomatic, 1};
  RecordingDrawer drawer;
  std::uint32_t color = 0xFF204080;
  band.Paint(drawer, 0.25, 0.75, color);
  EXPECT_EQ(Shapes(drawer), std::vector<std::string>{Rect("FillRectangle", {25, 0, 75, 9})});
  // A solid band is drawn at about 78 % alpha: (255 + 1) × 200 / 256.
  EXPECT_EQ(color, 0xC8204080u);

  // Pitch 4: 25 segments, the loop including its end gives 26 of 3 pixels.
  const YLevelBand segmented{{0, 0, 100, 9}, YLevelBand::kHorizontal, 4};
  RecordingDrawer segments;
  color = 0xFF204080;
  segmented.Paint(segments, 0.0, 1.0, color);
  std::vector<std::string> expected;
  for (int x = 0; x <= 100; x += 4) expected.push_back(Rect("FillRectangleGradient", {x, 0, x + 2, 9}));
  EXPECT_EQ(Shapes(segments), expected);
  EXPECT_EQ(color, 0xFF204080u);
}

TEST(LevelBand, APeakFillsOneSegment) {
  struct Case {
    std::int32_t pitch;
    YLevelBand::Orientation orientation;
    std::vector<std::string> shapes;
  };
  const std::vector<Case> cases = {
      {1, YLevelBand::kHorizontal, {Rect("FillRectangle", {40, 0, 40, 100})}},
      {2, YLevelBand::kHorizontal, {Rect("FillRectangle", {40, 0, 40, 100})}},
      {1, YLevelBand::kVertical, {Rect("FillRectangle", {0, 60, 100, 60})}},
      {4, YLevelBand::kVertical,
       {Rect("FillRectangle", {0, 58, 100, 58}), Rect("FillRectangle", {0, 59, 100, 59}),
        Rect("FillRectangle", {0, 60, 100, 60})}},
      {5, YLevelBand::kVertical, {Rect("FillRectangleGradient", {0, 57, 100, 60})}},
  };
  for (const Case& c : cases) {
    // The bar is 100 × 100: 0.4 lands on segment round(0.4 × n).
    const YLevelBand band{{0, 0, 100, 100}, c.orientation, c.pitch};
    RecordingDrawer drawer;
    std::uint32_t color = 0xFF808080;
    band.Paint(drawer, 0.4, 0.40001, color);
    EXPECT_EQ(Shapes(drawer), c.shapes) << c.pitch << " " << c.orientation;
  }
}

TEST(LevelBand, EmptyAndOutsideBandsPaintNothing) {
  struct Case {
    double minimum, maximum, a, b;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.5, 0.5},     {0.0, 1.0, 0.5, 0.5000005}, {0.0, 1.0, 0.7, 0.3}, {0.0, 1.0, 1.2, 1.5},
      {0.0, 1.0, -0.5, 0.0},    {0.5, 0.5, 0.0, 1.0},       {0.0, 1.0, 0.2, std::nan("")},
  };
  for (const Case& c : cases) {
    YLevelBand band{{0, 0, 100, 9}, YLevelBand::kHorizontal, 1, c.minimum, c.maximum};
    RecordingDrawer drawer;
    std::uint32_t color = 0xFFFFFFFF;
    band.Paint(drawer, c.a, c.b, color);
    EXPECT_TRUE(Fills(drawer).empty()) << c.minimum << " " << c.maximum << " " << c.a << " " << c.b;
  }
}

TEST(LevelBand, ShadeColor) {
  struct Case {
    std::uint32_t color, shade;
  };
  const Case cases[] = {
      {0xFFFFFFFF, 0xFFDFDFDF}, {0xFF000064, 0xFF000084}, {0x80000000, 0x80202020}, {0xFF804000, 0xFF603000},
  };
  for (const Case& c : cases) EXPECT_EQ(YLevelBand::ShadeColor(c.color), c.shade) << std::hex << c.color;
}

}  // namespace

}  // namespace level_band_test
