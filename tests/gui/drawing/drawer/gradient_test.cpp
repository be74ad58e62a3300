#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace {

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

std::string Column(std::int32_t x, std::int32_t top, std::int32_t bottom, std::uint32_t color, std::int32_t mode = 1) {
  return "FillRectangle (" + std::to_string(x) + "," + std::to_string(top) + "," + std::to_string(x) + "," +
         std::to_string(bottom) + ") " + Hex(color) + " " + std::to_string(mode);
}

std::string Row(std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t color, std::int32_t mode = 1) {
  return "FillRectangle (" + std::to_string(left) + "," + std::to_string(y) + "," + std::to_string(right) + "," +
         std::to_string(y) + ") " + Hex(color) + " " + std::to_string(mode);
}

std::vector<std::string> Lines(std::initializer_list<std::string> lines) {
  std::vector<std::string> all{"GetClipRect"};
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// The lines of FillGradient: one FillRectangle per visible column or row, its colour from its place
// in the unclipped rectangle (t = 255 * offset / span), the ends exactly the two colours.
TEST(FillGradient, PaintsOneLinePerColumnOrRow) {
  const std::uint32_t a = 0x80102030;
  const std::uint32_t b = 0xFF30A0F0;
  const std::uint32_t black = 0xFF000000;
  const std::uint32_t white = 0xFFFFFFFF;
  struct Case {
    std::string name;
    YRect rect;
    std::uint32_t color1;
    std::uint32_t color2;
    std::int32_t direction;
    YRect clip;
    std::vector<std::string> expected;
  };
  const YRect all{0, 0, 99, 49};
  const std::vector<Case> cases = {
      {"one column: the start colour", {4, 1, 4, 3}, a, b, 1, all, Lines({Column(4, 1, 3, a)})},
      {"two columns: both colours exactly", {4, 1, 5, 3}, a, b, 1, all, Lines({Column(4, 1, 3, a), Column(5, 1, 3, b)})},
      // (b * 127 + a * 128) >> 8 per byte, alpha included.
      {"three columns", {0, 0, 2, 0}, a, b, 1, all,
       Lines({Column(0, 0, 0, a), Column(1, 0, 0, 0xBE1F5F8F), Column(2, 0, 0, b)})},
      {"two opaque whites: 254 inside", {0, 2, 3, 2}, white, white, 1, all,
       Lines({Column(0, 2, 2, white), Column(1, 2, 2, 0xFEFEFEFE), Column(2, 2, 2, 0xFEFEFEFE),
              Column(3, 2, 2, white)})},
      {"direction 0: rows", {1, 0, 3, 2}, a, b, 0, all,
       Lines({Row(0, 1, 3, a), Row(1, 1, 3, 0xBE1F5F8F), Row(2, 1, 3, b)})},
      {"direction 2: rows", {1, 0, 3, 2}, a, b, 2, all,
       Lines({Row(0, 1, 3, a), Row(1, 1, 3, 0xBE1F5F8F), Row(2, 1, 3, b)})},
      {"direction -1: rows", {1, 0, 3, 1}, a, b, -1, all, Lines({Row(0, 1, 3, a), Row(1, 1, 3, b)})},
      // The clip keeps the colours of the unclipped gradient: t = 255 * (x - 0) / 4.
      {"clipped columns keep their colours", {0, 0, 4, 9}, black, white, 1, {2, 5, 3, 6},
       Lines({Column(2, 0, 9, 0xFE7E7E7E), Column(3, 0, 9, 0xFEBEBEBE)})},
      {"clip beside the rectangle", {0, 0, 4, 9}, black, white, 1, {5, 0, 9, 9}, Lines({})},
      {"empty rectangle", {4, 0, 3, 9}, a, b, 1, all, {}},
  };
  for (const Case& c : cases) {
    RecordingDrawer drawer;
    drawer.clip = c.clip;
    drawer.FillGradient(c.rect, c.color1, c.color2, c.direction, kPaintAlphaBlend);
    EXPECT_EQ(drawer.calls, c.expected) << c.name;
  }
}

// The 256-wide ramp from opaque black to opaque white: the ends exact, column 128 at t = 128, and
// every column between the ends with alpha 254.
TEST(FillGradient, RampAcross256Columns) {
  RecordingDrawer drawer;
  drawer.clip = YRect{0, 0, 255, 0};
  drawer.FillGradient(YRect{0, 0, 255, 0}, 0xFF000000, 0xFFFFFFFF, 1, kPaintCopy);
  ASSERT_EQ(drawer.calls.size(), 257u);
  EXPECT_EQ(drawer.calls[1], Column(0, 0, 0, 0xFF000000, 12));
  EXPECT_EQ(drawer.calls[129], Column(128, 0, 0, 0xFE7F7F7F, 12));
  EXPECT_EQ(drawer.calls[256], Column(255, 0, 0, 0xFFFFFFFF, 12));
  for (std::int32_t x = 1; x < 255; ++x) {
    EXPECT_NE(drawer.calls[x + 1].find(") 0xfe"), std::string::npos) << drawer.calls[x + 1];
  }
}

std::string Gradient(YRect r, std::uint32_t color1, std::uint32_t color2, std::int32_t direction) {
  return "FillRectangleGradient (" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ") " + Hex(color1) + " " + Hex(color2) + " " +
         std::to_string(direction) + " 3";
}

// The eight gradient types and the mirrored gradient, as FillRectangleGradient calls; halves split
// at the middle line rounded toward zero.
TEST(FillGradientByType, CallsFillRectangleGradientPerType) {
  const std::uint32_t a = 0xFF112233;
  const std::uint32_t b = 0x80445566;
  const YRect g{0, 0, 9, 9};
  const std::vector<std::vector<std::string>> expected = {
      {Gradient(g, a, b, 2)},
      {Gradient(g, b, a, 2)},
      {Gradient({0, 0, 9, 4}, a, b, 2), Gradient({0, 5, 9, 9}, b, a, 2)},
      {Gradient({0, 0, 9, 4}, b, a, 2), Gradient({0, 5, 9, 9}, a, b, 2)},
      {Gradient(g, a, b, 1)},
      {Gradient(g, b, a, 1)},
      {Gradient({0, 0, 4, 9}, a, b, 1), Gradient({5, 0, 9, 9}, b, a, 1)},
      {Gradient({0, 0, 4, 9}, b, a, 1), Gradient({5, 0, 9, 9}, a, b, 1)},
      {},
  };
  for (std::int32_t type = 0; type <= 8; ++type) {
    RecordingDrawer drawer;
    drawer.FillGradientByType(g, a, b, type, 3);
    EXPECT_EQ(drawer.calls, expected[type]) << "type " << type;
  }
  RecordingDrawer negative;
  negative.FillGradientByType(g, a, b, -1, 3);
  EXPECT_TRUE(negative.calls.empty());
  // Negative middles round toward zero: (-9 + 0) / 2 = -4.
  RecordingDrawer left;
  left.FillGradientByType(YRect{-9, 0, 0, 3}, a, b, kGradientHorizontalDouble, 3);
  EXPECT_EQ(left.calls, (std::vector<std::string>{Gradient({-9, 0, -4, 3}, a, b, 1), Gradient({-3, 0, 0, 3}, b, a, 1)}));
  // A one-line half would be empty: only the first half is painted, never a line outside.
  RecordingDrawer oneRow;
  oneRow.FillGradientByType(YRect{0, 5, 9, 5}, a, b, kGradientVerticalDouble, 3);
  EXPECT_EQ(oneRow.calls, (std::vector<std::string>{Gradient({0, 5, 9, 5}, a, b, 2)}));
}

TEST(FillDoubleGradient, SplitsAcrossOrDownByDirection) {
  const std::uint32_t a = 0xFF112233;
  const std::uint32_t b = 0x80445566;
  struct Case {
    std::int32_t direction;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {2, {Gradient({0, 0, 9, 4}, a, b, 2), Gradient({0, 5, 9, 9}, b, a, 2)}},
      {1, {Gradient({0, 0, 4, 9}, a, b, 1), Gradient({5, 0, 9, 9}, b, a, 1)}},
      {0, {Gradient({0, 0, 4, 9}, a, b, 0), Gradient({5, 0, 9, 9}, b, a, 0)}},
  };
  for (const Case& c : cases) {
    RecordingDrawer drawer;
    drawer.FillDoubleGradient(YRect{0, 0, 9, 9}, a, b, c.direction, 3);
    EXPECT_EQ(drawer.calls, c.expected) << "direction " << c.direction;
  }
}

// The software drawer orders the rectangle and paints each line through its own FillRectangle.
TEST(FillRectangleGradient, OrdersTheRectangleAndPaintsThroughFillRectangle) {
  struct Counting : YDrawerToYBitmap {
    using YDrawerToYBitmap::YDrawerToYBitmap;
    std::vector<YRect> lines;
    void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
      lines.push_back(rect);
      YDrawerToYBitmap::FillRectangle(rect, color, mode);
    }
  };
  YBitmap reversed(YSize{40, 10});
  reversed.Fill(0x40808080);
  YBitmap ordered(reversed);
  Counting drawer(nullptr, nullptr, &reversed);
  drawer.FillRectangleGradient(YRect{30, 5, 10, 1}, 0xFF0000FF, 0xFFFF0000, 1, kPaintCopy);
  EXPECT_EQ(drawer.lines.size(), 21u);
  EXPECT_EQ(drawer.lines.front(), (YRect{10, 1, 10, 5}));
  YDrawerToYBitmap plain(nullptr, nullptr, &ordered);
  plain.FillRectangleGradient(YRect{10, 1, 30, 5}, 0xFF0000FF, 0xFFFF0000, 1, kPaintCopy);
  for (std::int32_t x = 0; x < 40; ++x) {
    for (std::int32_t y = 0; y < 10; ++y) ASSERT_EQ(reversed.GetPixel(x, y), ordered.GetPixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(ordered.GetPixel(10, 1), 0xFF0000FFu);
  EXPECT_EQ(ordered.GetPixel(30, 5), 0xFFFF0000u);
  // Clipped to the right half, the visible columns are the unclipped ones; the left half stays.
  YBitmap clipped(YSize{40, 10});
  clipped.Fill(0x40808080);
  YDrawerToYBitmap half(nullptr, nullptr, &clipped);
  half.SetClipRect(YRect{20, 0, 39, 9});
  half.FillRectangleGradient(YRect{10, 1, 30, 5}, 0xFF0000FF, 0xFFFF0000, 1, kPaintCopy);
  for (std::int32_t x = 0; x < 40; ++x) {
    EXPECT_EQ(clipped.GetPixel(x, 3), x < 20 ? 0x40808080u : ordered.GetPixel(x, 3)) << x;
  }
}

// The software drawer paints its column gradients row by row; the pixels and the changed flag are
// those of one FillRectangle per column, in every mode, for wide and clipped rectangles.
TEST(FillRectangleGradient, RowByRowColumnsEqualOneFillRectanglePerColumn) {
  struct PerLine : YDrawerToYBitmap {
    using YDrawerToYBitmap::YDrawerToYBitmap;
    void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
      YDrawerToYBitmap::FillRectangle(rect, color, mode);
    }
  };
  YBitmap background(YSize{2300, 6});
  FillRandomly(background, 17);
  const YRect rects[] = {{-40, 1, 2299, 4}, {2250, 0, 3, 5}, {7, 2, 7, 3}, {100, 5, 101, 5}};
  const std::pair<std::uint32_t, std::uint32_t> colors[] = {{0xFF000000, 0xFFFFFFFF}, {0x80102030, 0x00F0E0D0}};
  for (std::int32_t mode = 0; mode <= 27; ++mode) {
    for (const YRect& rect : rects) {
      for (const auto& [from, to] : colors) {
        for (const YRect& clip : {YRect{0, 0, 2299, 5}, YRect{5, 2, 2100, 4}}) {
          YBitmap fast(background);
          YBitmap lines(background);
          fast.ClearChanged();
          lines.ClearChanged();
          YDrawerToYBitmap drawer(nullptr, nullptr, &fast);
          PerLine perLine(nullptr, nullptr, &lines);
          drawer.SetClipRect(clip);
          perLine.SetClipRect(clip);
          drawer.FillRectangleGradient(rect, from, to, 1, mode);
          perLine.FillRectangleGradient(rect, from, to, 1, mode);
          ASSERT_EQ(FirstDifference(fast, lines), -1) << "mode " << mode << " from " << std::hex << from;
          ASSERT_EQ(fast.IsChanged(), lines.IsChanged()) << "mode " << mode;
        }
      }
    }
  }
}

// AlphaBlend with opaque ends: the first and last lines are plain fills (alpha 255, changed
// flag), the inner lines at alpha 254 blend and keep the destination's alpha; mode 0 paints nothing.
TEST(FillRectangleGradient, OpaqueEndsArePlainFillsAndInnerLinesBlend) {
  YBitmap bitmap(YSize{8, 4});
  bitmap.Fill(0x40808080);
  bitmap.ClearChanged();
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  drawer.FillRectangleGradient(YRect{0, 0, 7, 3}, 0xFFFFFFFF, 0xFFFFFFFF, 0, kPaintNone);
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0x40808080u);
  EXPECT_FALSE(bitmap.IsChanged());
  drawer.FillRectangleGradient(YRect{0, 0, 7, 3}, 0xFFFFFFFF, 0xFFFFFFFF, 0, kPaintAlphaBlend);
  EXPECT_TRUE(bitmap.IsChanged());
  EXPECT_EQ(bitmap.GetPixel(3, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bitmap.GetPixel(3, 3), 0xFFFFFFFFu);
  // (254, 254, 254) at alpha 254 over 128 grey: (128 * 1 + 254 * 254) >> 8 = 252.
  EXPECT_EQ(bitmap.GetPixel(3, 1), 0x40FCFCFCu);
  EXPECT_EQ(bitmap.GetPixel(3, 2), 0x40FCFCFCu);
}

}  // namespace
