/*
 * Checks which pixels the drawer's circles, discs and round rectangles visit, and at what
 * coverage. Small factories bind a shape's geometry into a Paint, which Capture runs to get a map
 * from (x, y) to coverage; a pixel absent from the map was not visited, which differs from one
 * visited at coverage 0. The first tests compare these maps with listed weights, and the later
 * ones check properties: blending in every mode, symmetry, disc area, single painting, tiled
 * repaints, and extreme or empty input. Random shapes come from fixed seeds, so runs repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/drawer/CoverageCapture.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"

namespace {

using CoverageCapture::Capture;
using CoverageCapture::CoverageMap;
using Paint = std::function<void(YDrawer&, std::uint32_t, std::int32_t)>;

// A pixel and its coverage, 0 to 255. The position is absolute except in EightFold, where it is an
// offset from the centre. A coverage above 255 stands for "not visited", but only FullRectangle
// acts on it; MapOf would store the 256 as an expected value.
struct Weight {
  std::int32_t x;
  std::int32_t y;
  std::uint32_t coverage;
};

// Later entries overwrite earlier ones for the same pixel, so mirrored duplicates collapse and the
// map's size is the number of distinct pixels.
CoverageMap MapOf(const std::vector<Weight>& weights) {
  CoverageMap map;
  for (const Weight& w : weights) map[{w.x, w.y}] = w.coverage;
  return map;
}

// The offsets (a, b) of one octant at the centre, with all eight mirror images.
CoverageMap EightFold(std::int32_t cx, std::int32_t cy, const std::vector<Weight>& octant) {
  // An entry on an axis or a diagonal lands on each of its pixels twice with the same coverage,
  // giving 4 pixels instead of 8. Radius 1 lists (0, 1) and (1, 1), which makes 4 + 4 = 8 pixels.
  CoverageMap map;
  for (const Weight& w : octant) {
    for (std::int32_t sx : {-1, 1}) {
      for (std::int32_t sy : {-1, 1}) {
        map[{cx + sx * w.x, cy + sy * w.y}] = w.coverage;
        map[{cx + sx * w.y, cy + sy * w.x}] = w.coverage;
      }
    }
  }
  return map;
}

// Every pixel of the rectangle at coverage 255, with exceptions.
CoverageMap FullRectangle(const YRect& rect, const std::vector<Weight>& exceptions) {
  // The rectangle must be ordered, since the loops add nothing for a reversed one. Cases that
  // paint a reversed rectangle pass its ordered form here.
  CoverageMap map;
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
    for (std::int32_t x = rect.left; x <= rect.right; ++x) map[{x, y}] = 255;
  }
  for (const Weight& w : exceptions) {
    // Erasing the pixel makes a complete case fail if the shape visits it at all, even at coverage
    // 0.
    if (w.coverage > 255) {
      map.erase({w.x, w.y});
    } else {
      map[{w.x, w.y}] = w.coverage;
    }
  }
  return map;
}

// A row of coverages from column x on; 256 marks a pixel that is not visited.
std::vector<Weight> Row(std::int32_t y, std::int32_t x, const std::vector<std::uint32_t>& coverages) {
  std::vector<Weight> row;
  // The column advances for a 256 too, so the coverages after it keep their places.
  for (std::uint32_t c : coverages) row.push_back(Weight{x++, y, c});
  return row;
}

std::vector<Weight> Join(std::initializer_list<std::vector<Weight>> parts) {
  std::vector<Weight> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The same coverages mirrored left-right and top-bottom within the rectangle.
std::vector<Weight> FourFold(const YRect& rect, const std::vector<Weight>& quarter) {
  std::vector<Weight> all;
  for (const Weight& w : quarter) {
    // The sum of both edges minus a coordinate is its mirror image: between 0 and 8, x = 1 becomes
    // 0 + 8 - 1 = 7. A pixel on a middle line comes out more than once, which the map builders
    // absorb.
    const std::int32_t mx = rect.left + rect.right - w.x;
    const std::int32_t my = rect.top + rect.bottom - w.y;
    for (const Weight& m : {w, Weight{mx, w.y, w.coverage}, Weight{w.x, my, w.coverage}, Weight{mx, my, w.coverage}}) {
      all.push_back(m);
    }
  }
  return all;
}

// The geometry is captured by value, so the Paint outlives the factory's parameters and can run
// repeatedly with whatever colour and mode the caller passes.
Paint RoundRectangleOf(YRect rect, std::int32_t radius) {
  return [=](YDrawer& d, std::uint32_t color, std::int32_t mode) { d.RoundRectangle(rect, radius, color, mode); };
}
Paint FillRoundRectangleOf(YRect rect, std::int32_t radius) {
  return [=](YDrawer& d, std::uint32_t color, std::int32_t mode) { d.FillRoundRectangle(rect, radius, color, mode); };
}
Paint CircleOf(YPoint centre, std::int32_t radius) {
  return [=](YDrawer& d, std::uint32_t color, std::int32_t mode) { d.Circle(centre, radius, color, mode); };
}
Paint FillCircleOf(YPoint centre, std::int32_t radius) {
  return [=](YDrawer& d, std::uint32_t color, std::int32_t mode) { d.FillCircle(centre, radius, color, mode); };
}

struct CoverageCase {
  std::string name;
  Paint paint;
  CoverageMap expected;
  // False when expected lists only some of the visited pixels.
  bool complete = true;
};

// Compares in both directions: each expected pixel must be visited at its exact coverage, and in a
// complete case no other pixel may be visited. Shapes are captured on a 48 x 48 bitmap, so
// expected pixels must lie within 0 to 47.
void ExpectCoverages(const std::vector<CoverageCase>& cases) {
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverageMap actual = Capture(48, 48, c.paint);
    if (c.complete) {
      EXPECT_EQ(actual.size(), c.expected.size());
    }
    for (const auto& [pixel, coverage] : c.expected) {
      // Looking up with find keeps an unvisited pixel apart from one visited at coverage 0;
      // operator[] would insert a 0 and blur the two.
      const auto found = actual.find(pixel);
      if (found == actual.end()) {
        ADD_FAILURE() << "(" << pixel.first << "," << pixel.second << ") not visited, expected " << coverage;
      } else {
        EXPECT_EQ(found->second, coverage) << "at (" << pixel.first << "," << pixel.second << ")";
      }
    }
    if (!c.complete) continue;
    for (const auto& [pixel, coverage] : actual) {
      if (!c.expected.contains(pixel)) {
        ADD_FAILURE() << "(" << pixel.first << "," << pixel.second << ") visited at " << coverage;
      }
    }
  }
}

// The arc weights split 255 between the two pixels around the circle. For radius 2, one step from
// the corner centre, the circle is at sqrt(4 - 1) = 1.732: the outer pixel gets 0.732 * 255 = 186,
// rounded down, and the inner one the remaining 69.
TEST(RoundRectangle, WeightsOfSidesEndPixelsAndArcs) {
  const YRect nine{0, 0, 8, 8};
  ExpectCoverages({
      // The corner pixels are visited at coverage 0.
      {"radius 1", RoundRectangleOf(YRect{0, 0, 9, 9}, 1),
       [] {
         CoverageMap border;
         for (std::int32_t i = 0; i <= 9; ++i) {
           for (auto p : {std::pair{i, 0}, std::pair{i, 9}, std::pair{0, i}, std::pair{9, i}}) border[p] = 255;
         }
         // This must follow the loop, which has already written 255 to the corners as part of the
         // sides. The map ends with 36 pixels, 4 of them at 0.
         for (auto p : {std::pair{0, 0}, std::pair{9, 0}, std::pair{0, 9}, std::pair{9, 9}}) border[p] = 0;
         return border;
       }()},
      {"radius 2, 32 pixels, corners untouched", RoundRectangleOf(nine, 2),
       MapOf(Join({Row(0, 2, {255, 255, 255, 255, 255}), Row(8, 2, {255, 255, 255, 255, 255}),
                   {{0, 2, 255}, {0, 3, 255}, {0, 4, 255}, {0, 5, 255}, {0, 6, 255}},
                   {{8, 2, 255}, {8, 3, 255}, {8, 4, 255}, {8, 5, 255}, {8, 6, 255}},
                   FourFold(nine, {{1, 0, 186}, {0, 1, 186}, {1, 1, 69}})}))},
      // By offset from each corner centre; the last step (3, 3) alone.
      {"radius 4", RoundRectangleOf(YRect{0, 0, 12, 12}, 4),
       MapOf(FourFold(YRect{0, 0, 12, 12}, {{3, 0, 222}, {0, 3, 222}, {3, 1, 33}, {1, 3, 33}, {2, 0, 118},
                                            {0, 2, 118}, {2, 1, 137}, {1, 2, 137}, {1, 1, 164}})),
       false},
      // Lower right corner, centre (7, 7): the circle passes through (3, 4) and (4, 3).
      {"radius 5", RoundRectangleOf(YRect{0, 0, 12, 12}, 5),
       MapOf(Join({Row(12, 7, {255, 229, 148, 0}), Row(11, 8, {26, 107, 255, 0}),
                   {{12, 7, 255}, {12, 8, 229}, {12, 9, 148}, {12, 10, 0}, {11, 8, 26}, {11, 9, 107}, {11, 10, 255}}})),
       false},
  });
}

// The radius is limited by the rectangle. The expected limits equal half the shorter difference of
// edges, rounded down: 10 x 6 gives 5 / 2 = 2, and two rows give 1 / 2 = 0.
TEST(RoundRectangle, SmallRadiiDrawThePlainBorderOnce) {
  const CoverageMap border = Capture(48, 48, RoundRectangleOf(YRect{0, 0, 5, 3}, 0));
  // A 6 x 4 border has 2 * 6 + 2 * 2 = 16 pixels when the corners count once.
  EXPECT_EQ(border.size(), 16u);
  for (const auto& [pixel, coverage] : border) EXPECT_EQ(coverage, 255u);
  const std::vector<std::pair<std::string, Paint>> same = {
      {"negative radius", RoundRectangleOf(YRect{0, 0, 5, 3}, -5)},
      {"reversed", RoundRectangleOf(YRect{5, 3, 0, 0}, 0)},
  };
  for (const auto& [name, paint] : same) EXPECT_EQ(Capture(48, 48, paint), border) << name;
  // Two rows high or two columns wide: radius 0, every pixel once.
  for (const YRect& thin : {YRect{0, 0, 5, 1}, YRect{2, 0, 3, 9}}) {
    const CoverageMap map = Capture(48, 48, RoundRectangleOf(thin, 7));
    // At two pixels thick the border is the whole rectangle: 6 * 2 = 12 and 2 * 10 = 20 pixels.
    EXPECT_EQ(map.size(), static_cast<std::size_t>((thin.right - thin.left + 1) * (thin.bottom - thin.top + 1)));
    for (const auto& [pixel, coverage] : map) EXPECT_EQ(coverage, 255u);
  }
  EXPECT_EQ(Capture(48, 48, RoundRectangleOf(YRect{3, 3, 3, 3}, 4)), (CoverageMap{{{3, 3}, 255}}));
  // 10 x 6 with radius 100 is radius 2; the reversed rectangle paints the same.
  EXPECT_EQ(Capture(48, 48, RoundRectangleOf(YRect{0, 0, 9, 5}, 100)),
            Capture(48, 48, RoundRectangleOf(YRect{0, 0, 9, 5}, 2)));
  EXPECT_EQ(Capture(48, 48, RoundRectangleOf(YRect{9, 5, 0, 0}, 2)),
            Capture(48, 48, RoundRectangleOf(YRect{0, 0, 9, 5}, 2)));
}

// Unlike the outline's, these weights follow the distance d from the corner centre: 255 * (radius
// + 1 - d), rounded to nearest and capped at 255. At radius 1 the corner is 1.414 away, so 0.586 *
// 255 = 149; at radius 5 the offset (3, 5) is 5.831 away, so 0.169 * 255 = 43.
TEST(FillRoundRectangle, WeightsOfCornerRows) {
  const YRect ten{0, 0, 9, 9};
  const YRect fourteen{0, 0, 13, 13};
  const YRect twentyOne{0, 0, 20, 20};
  // FourFold carries this mark to all four corners, where FullRectangle removes the pixels. Radius
  // 5 leaves out three pixels per corner.
  constexpr std::uint32_t kNot = 256;
  ExpectCoverages({
      {"radius 1: corners 149", FillRoundRectangleOf(ten, 1),
       FullRectangle(ten, {{0, 0, 149}, {9, 0, 149}, {0, 9, 149}, {9, 9, 149}})},
      {"radius 2", FillRoundRectangleOf(ten, 2),
       FullRectangle(ten, FourFold(ten, {{0, 0, 44}, {1, 0, 195}, {0, 1, 195}}))},
      {"radius 5", FillRoundRectangleOf(fourteen, 5),
       FullRectangle(fourteen, FourFold(fourteen, Join({Row(0, 0, {kNot, kNot, 43, 157, 230}), Row(1, 0, {kNot, 88}),
                                                        Row(2, 0, {43}), Row(3, 0, {157}), Row(4, 0, {230})})))},
      // The corner centres meet at x = 10: no top band.
      {"radius 10", FillRoundRectangleOf(twentyOne, 10),
       MapOf(Row(0, 6, {59, 143, 205, 242, 255, 242, 205, 143, 59})), false},
      {"radius 100 on 10 x 6 is radius 2", FillRoundRectangleOf(YRect{0, 0, 9, 5}, 100),
       FullRectangle(YRect{0, 0, 9, 5}, FourFold(YRect{0, 0, 9, 5}, {{0, 0, 44}, {1, 0, 195}, {0, 1, 195}}))},
      {"radius 0", FillRoundRectangleOf(ten, 0), FullRectangle(ten, {})},
      {"negative radius, reversed", FillRoundRectangleOf(YRect{9, 9, 0, 0}, -5), FullRectangle(ten, {})},
      {"two columns wide", FillRoundRectangleOf(YRect{3, 0, 4, 9}, 3), FullRectangle(YRect{3, 0, 4, 9}, {})},
  });
}

// The same split as on the round rectangle's arcs: for radius 3 at offset 1, sqrt(8) = 2.828 gives
// 211 outside and 44 inside. A radius of 0 or less visits nothing, whereas a round rectangle then
// falls back to its plain border.
TEST(Circle, WeightsOfTheOctantWalk) {
  const YPoint c{20, 20};
  ExpectCoverages({
      {"radius 1", CircleOf(c, 1), EightFold(20, 20, {{0, 1, 255}, {1, 1, 0}})},
      {"radius 2", CircleOf(c, 2), EightFold(20, 20, {{0, 2, 255}, {1, 2, 186}, {1, 1, 69}})},
      {"radius 3", CircleOf(c, 3),
       EightFold(20, 20, {{0, 3, 255}, {1, 3, 211}, {1, 2, 44}, {2, 3, 60}, {2, 2, 195}})},
      // s is exactly 4 at v = 3: the outer pixel gets 0, the inner 255; the diagonals 0.
      {"radius 5", CircleOf(c, 5),
       EightFold(20, 20,
                 {{0, 5, 255}, {1, 5, 229}, {1, 4, 26}, {2, 5, 148}, {2, 4, 107}, {3, 5, 0}, {3, 4, 255}, {4, 4, 0}})},
      {"radius 0", CircleOf(c, 0), {}},
      {"negative radius", CircleOf(c, -3), {}},
  });
}

// Rows of each disc: the count of pixels per row and the coverages at their ends.
TEST(FillCircle, RowsAndCoverages) {
  // The row lengths run from the top of the disc down; an empty list, as for radius 20, leaves
  // only the total to check.
  struct Case {
    std::int32_t radius;
    std::size_t pixels;
    std::vector<std::int32_t> rowLengths;
  };
  const Case cases[] = {
      {1, 9, {3, 3, 3}},
      {2, 21, {3, 5, 5, 5, 3}},
      {3, 45, {5, 7, 7, 7, 7, 7, 5}},
      {5, 101, {5, 9, 9, 11, 11, 11, 11, 11, 9, 9, 5}},
      {20, 1345, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    const CoverageMap disc = Capture(64, 64, FillCircleOf(YPoint{30, 30}, c.radius));
    EXPECT_EQ(disc.size(), c.pixels);
    for (std::size_t i = 0; i < c.rowLengths.size(); ++i) {
      std::int32_t length = 0;
      // Each comparison adds 0 or 1. For radius 2 the rows 3 + 5 + 5 + 5 + 3 make up the 21
      // pixels.
      for (const auto& [pixel, coverage] : disc) length += pixel.second == 30 - c.radius + static_cast<int>(i);
      EXPECT_EQ(length, c.rowLengths[i]) << "row " << i;
    }
  }
  // The disc's ends follow the same distance rule, but its rows can stop earlier than a round
  // rectangle's corner rows: at radius 2 the offset (2, 2) is not visited here, while
  // FillRoundRectangle visits it at 44.
  ExpectCoverages({
      {"radius 1", FillCircleOf(YPoint{5, 5}, 1), FullRectangle(YRect{4, 4, 6, 6}, FourFold(YRect{4, 4, 6, 6}, {{4, 4, 149}}))},
      {"radius 2", FillCircleOf(YPoint{5, 5}, 2),
       FullRectangle(YRect{3, 3, 7, 7}, FourFold(YRect{3, 3, 7, 7}, {{3, 3, 256}, {4, 3, 195}, {3, 4, 195}}))},
      {"radius 3", FillCircleOf(YPoint{5, 5}, 3),
       MapOf(Join({Row(2, 3, {101, 214, 255, 214, 101}), Row(8, 3, {101, 214, 255, 214, 101}),
                   Row(3, 2, {101, 255, 255, 255, 255, 255, 101}), Row(4, 2, {214, 255, 255, 255, 255, 255, 214}),
                   Row(5, 2, {255, 255, 255, 255, 255, 255, 255}), Row(6, 2, {214, 255, 255, 255, 255, 255, 214}),
                   Row(7, 2, {101, 255, 255, 255, 255, 255, 101})}))},
      // Row 19 is an inner row: 255 between its ends even at dx = 7, beyond the radius.
      {"radius 20, row 19", FillCircleOf(YPoint{24, 24}, 20),
       MapOf(Row(43, 16, {98, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 98})),
       false},
      {"radius 0", FillCircleOf(YPoint{5, 5}, 0), {}},
      {"negative radius", FillCircleOf(YPoint{5, 5}, -4), {}},
  });
}

// The row kind comes from the whole disc: a clip edge on row 19 changes nothing there.
TEST(FillCircle, ClipEdgesKeepTheRowKinds) {
  // Row 19 is y = 49, and x = 23 and x = 37 lie 7 columns from the centre. Their distance
  // sqrt(410) = 20.25 alone would give 192, so 255 shows that the row still counts as an inner
  // one. Each clip contains both pixels, and at() throws if one is missing.
  const CoverageMap full = Capture(64, 64, FillCircleOf(YPoint{30, 30}, 20));
  const YRect clips[] = {{0, 0, 63, 49}, {0, 49, 63, 63}, {0, 11, 63, 63}, {23, 0, 63, 63}, {0, 0, 37, 63}};
  for (const YRect& clip : clips) {
    const CoverageMap part = Capture(64, 64, FillCircleOf(YPoint{30, 30}, 20), &clip);
    for (const auto& [pixel, coverage] : part) EXPECT_EQ(coverage, full.at(pixel));
    EXPECT_EQ(part.at({37, 49}), 255u);
    EXPECT_EQ(part.at({23, 49}), 255u);
  }
}

// The name is more than a label: AreSymmetric chooses its mirror checks by it.
struct Shape {
  std::string name;
  Paint paint;
};

// Each round adds four shapes. Rectangles end at 19 + 89 = 108 at most and so fit a 120 x 120
// bitmap, while circles may cross its edges. Radii go up to 49, also beyond what a small rectangle
// allows.
std::vector<Shape> RandomShapes(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::vector<Shape> shapes;
  for (int i = 0; i < count; ++i) {
    const std::int32_t left = static_cast<std::int32_t>(random() % 20);
    const std::int32_t top = static_cast<std::int32_t>(random() % 20);
    // Braced initialisers are evaluated left to right, which fixes the order of the random()
    // calls. As ordinary function arguments they could be drawn in another order, and the same
    // seed would give other shapes.
    const YRect rect{left, top, left + static_cast<std::int32_t>(random() % 90),
                     top + static_cast<std::int32_t>(random() % 90)};
    const std::int32_t radius = static_cast<std::int32_t>(random() % 50);
    const YPoint centre{static_cast<std::int32_t>(random() % 120), static_cast<std::int32_t>(random() % 120)};
    const std::string where = " #" + std::to_string(i) + " r " + std::to_string(radius);
    shapes.push_back({"RoundRectangle" + where, RoundRectangleOf(rect, radius)});
    shapes.push_back({"FillRoundRectangle" + where, FillRoundRectangleOf(rect, radius)});
    shapes.push_back({"Circle" + where, CircleOf(centre, radius)});
    shapes.push_back({"FillCircle" + where, FillCircleOf(centre, radius)});
  }
  return shapes;
}

// Every mode blends each visited pixel once, by its own rule at the pixel's coverage: the result
// equals that rule applied to the coverage map, for an opaque, a half and a transparent colour.
TEST(RoundShapes, EveryModeBlendsEachVisitedPixelOnceAtItsCoverage) {
  YBitmap background(YSize{120, 120});
  FillRandomly(background, 11);
  for (const Shape& shape : RandomShapes(5, 3)) {
    const CoverageMap coverage = Capture(120, 120, shape.paint);
    for (const std::uint32_t color : {0xFF3080E0u, 0x80F0A020u, 0x00406080u}) {
      for (std::int32_t mode = 0; mode <= 27; ++mode) {
        YBitmap actual(background);
        YDrawerToYBitmap drawer(nullptr, nullptr, &actual);
        shape.paint(drawer, color, mode);
        YBitmap expected(background);
        // The expected picture applies the blend to each captured pixel, those at coverage 0
        // included. If the visitor calls the lambda for no blend, expected stays the background,
        // and the shape must then leave its bitmap unchanged too.
        PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
          for (const auto& [pixel, k] : coverage) {
            Blend::Apply(YBitmapWriter(expected).Pixels()[pixel.second * 120 + pixel.first], color,
                         PaintBlend::Weighted(color >> 24, k));
          }
        });
        const std::int64_t at = FirstDifference(actual, expected);
        EXPECT_EQ(at, -1) << shape.name << " mode " << mode << " colour " << std::hex << color << std::dec
                          << " at " << at % 120 << "," << at / 120;
      }
    }
  }
}

// Symmetry: eight-fold for circles, four-fold for discs (their rows are not their columns: an
// inner row paints 255 up to its ends) and round rectangles, radii 1 to 60.
TEST(RoundShapes, AreSymmetric) {
  for (std::int32_t r = 1; r <= 60; ++r) {
    // The sides differ by at least 2 * r, so the radius is not cut down. At r = 59 the right edge
    // is 2 + 118 + 28 = 148, still inside the 160 x 160 capture; a clipped shape would lose mirror
    // pixels and count as broken.
    const YRect rect{2, 3, 2 + 2 * r + 7 * (r % 5), 3 + 2 * r + 3 * (r % 7)};
    const Shape shapes[] = {{"Circle", CircleOf(YPoint{64, 64}, r)},
                            {"FillCircle", FillCircleOf(YPoint{64, 64}, r)},
                            {"RoundRectangle", RoundRectangleOf(rect, r)},
                            {"FillRoundRectangle", FillRoundRectangleOf(rect, r)}};
    for (const Shape& shape : shapes) {
      const CoverageMap map = Capture(160, 160, shape.paint);
      // "Circle" is found in both Circle and FillCircle. Their mirror sum 128 is twice the centre
      // 64, and swapping x and y is a valid mirror only because the centre has equal coordinates.
      const bool round = shape.name.find("Circle") != std::string::npos;
      const bool eightFold = shape.name == "Circle";
      const std::int32_t sumX = round ? 128 : rect.left + rect.right;
      const std::int32_t sumY = round ? 128 : rect.top + rect.bottom;
      std::int32_t broken = 0;
      for (const auto& [p, k] : map) {
        const auto same = [&](std::int32_t x, std::int32_t y) {
          const auto found = map.find({x, y});
          return found != map.end() && found->second == k;
        };
        broken += !same(sumX - p.first, p.second) || !same(p.first, sumY - p.second);
        if (eightFold) broken += !same(p.second, p.first);
      }
      EXPECT_EQ(broken, 0) << shape.name << " radius " << r;
    }
  }
}

// The disc against the area of a disc of radius r + 0.5 over each pixel, 16 x 16 samples: a
// coarse reference that a missing octant, swapped weights or a moved centre fail.
TEST(FillCircle, FollowsTheSupersampledDiscArea) {
  for (const std::int32_t r : {2, 5, 9, 20, 33}) {
    const CoverageMap disc = Capture(80, 80, FillCircleOf(YPoint{40, 40}, r));
    double totalError = 0;
    double largest = 0;
    std::int32_t pixels = 0;
    for (std::int32_t y = 40 - r - 2; y <= 40 + r + 2; ++y) {
      for (std::int32_t x = 40 - r - 2; x <= 40 + r + 2; ++x) {
        std::int32_t inside = 0;
        for (std::int32_t sy = 0; sy < 16; ++sy) {
          for (std::int32_t sx = 0; sx < 16; ++sx) {
            // The samples are spread evenly around the pixel's centre, from -0.46875 at sx = 0 to
            // +0.46875 at sx = 15. With all 256 inside, the reference is exactly 255.
            const double dx = x - 40 + (sx + 0.5) / 16 - 0.5;
            const double dy = y - 40 + (sy + 0.5) / 16 - 0.5;
            inside += dx * dx + dy * dy <= (r + 0.5) * (r + 0.5);
          }
        }
        const double reference = inside * 255.0 / 256.0;
        const auto found = disc.find({x, y});
        const double ours = found == disc.end() ? 0 : found->second;
        // Pixels empty in both would only dilute the average, so they are not counted.
        if (reference == 0 && ours == 0) continue;
        const double error = std::fabs(ours - reference);
        totalError += error;
        largest = std::max(largest, error);
        ++pixels;
      }
    }
    // Inner rows paint 255 up to their ends, also just beyond the radius: up to about 96 there.
    EXPECT_LT(totalError / pixels, 8.0) << "radius " << r;
    EXPECT_LT(largest, 100.0) << "radius " << r;
  }
}

// Painted once: AlphaBlend at alpha 128 over a uniform background gives every fully covered pixel
// one value, also where sides, bands, corner rows and arcs meet.
TEST(RoundShapes, PaintEveryPixelOnce) {
  for (const Shape& shape : RandomShapes(21, 40)) {
    const CoverageMap coverage = Capture(120, 120, shape.paint);
    YBitmap bitmap(YSize{120, 120});
    bitmap.Fill(0xFF204060);
    YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
    shape.paint(drawer, 0x80F0C0A0, kPaintAlphaBlend);
    std::uint32_t once = 0xFF204060;
    // Weight 128 is the colour's own alpha, as at full coverage. A second blend would move the
    // pixel closer to the colour and miss this value. Partly covered pixels are skipped below,
    // since their results depend on their coverage.
    PaintBlend::AlphaBlend::Apply(once, 0x80F0C0A0, 128);
    for (const auto& [pixel, k] : coverage) {
      if (k == 255) {
        ASSERT_EQ(bitmap.GetPixel(pixel.first, pixel.second), once) << shape.name;
      }
    }
  }
}

// Four paints, one per quadrant of a clip split through the shape's corners, give the full paint.
TEST(RoundShapes, TiledRepaintEqualsFullPaint) {
  for (std::int32_t r = 1; r <= 40; ++r) {
    // At r = 40 the rectangle ends at (94, 89) and the circle at (85, 86), so each shape lies
    // wholly inside the 100 x 100 bitmap.
    const YRect rect{3, 4, 3 + 2 * r + 11, 4 + 2 * r + 5};
    const YPoint centre{r + 5, r + 6};
    const Shape shapes[] = {{"RoundRectangle", RoundRectangleOf(rect, r)},
                            {"FillRoundRectangle", FillRoundRectangleOf(rect, r)},
                            {"Circle", CircleOf(centre, r)},
                            {"FillCircle", FillCircleOf(centre, r)}};
    // Through the upper-left corner's arc and through the lower-right one.
    const YPoint splits[] = {{3 + r / 2, 4 + r / 3}, {rect.right - r / 3, rect.bottom - r / 2}};
    for (const Shape& shape : shapes) {
      YBitmap full(YSize{100, 100});
      FillRandomly(full, static_cast<std::uint32_t>(r));
      // Copied before the full paint, so that the tiles start from the same random pixels.
      YBitmap tiled(full);
      YDrawerToYBitmap fullDrawer(nullptr, nullptr, &full);
      shape.paint(fullDrawer, 0xA0E08040, kPaintAlphaBlend);
      for (const YPoint split : splits) {
        YBitmap tiles(tiled);
        YDrawerToYBitmap drawer(nullptr, nullptr, &tiles);
        // The quadrants cover the bitmap without overlap: the left ones end at split.x - 1 and the
        // right ones start at split.x. A shared row or column would be blended twice and differ
        // from the full paint.
        for (const YRect quadrant : {YRect{0, 0, split.x - 1, split.y - 1}, YRect{split.x, 0, 99, split.y - 1},
                                     YRect{0, split.y, split.x - 1, 99}, YRect{split.x, split.y, 99, 99}}) {
          drawer.SetClipRect(quadrant);
          shape.paint(drawer, 0xA0E08040, kPaintAlphaBlend);
        }
        EXPECT_EQ(FirstDifference(tiles, full), -1) << shape.name << " radius " << r << " split " << split.x << ","
                                                    << split.y;
      }
    }
  }
}

// Radii and rectangles far beyond any bitmap: nothing outside the clip changes, and nothing takes
// longer than the clip is large.
TEST(RoundShapes, HugeAndBrokenInputsStayInsideTheClip) {
  const std::int32_t big = 1000000000;
  struct Case {
    Shape shape;
    bool reachesTheClip;
  };
  // The first circle's rightmost point is -1e9 + 30 + 1e9 = 30, inside the clip of 8 to 55. The
  // disc at the int32 limits ends at y = INT32_MIN + INT32_MAX = -1, above the clip, so it must
  // change nothing.
  const Case cases[] = {
      {{"Circle 1e9", CircleOf(YPoint{-big + 30, 30}, big)}, true},
      {{"Circle 46341", CircleOf(YPoint{30, 46341 + 20}, 46341)}, true},
      {{"FillCircle 1e9", FillCircleOf(YPoint{30, big + 20}, big)}, true},
      {{"FillCircle int32 limits", FillCircleOf(YPoint{INT32_MAX, INT32_MIN}, INT32_MAX)}, false},
      {{"Circle int32 limits", CircleOf(YPoint{INT32_MIN, INT32_MAX}, INT32_MAX)}, false},
      {{"RoundRectangle 1e9", RoundRectangleOf(YRect{-big, 20, big, big}, big)}, true},
      {{"RoundRectangle int32 range", RoundRectangleOf(YRect{INT32_MIN, 30, INT32_MAX, INT32_MAX}, INT32_MAX)}, true},
      {{"FillRoundRectangle int32 range",
        FillRoundRectangleOf(YRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, INT32_MAX)},
       true},
      {{"FillRoundRectangle 46341",
        FillRoundRectangleOf(YRect{30 - 46341, 20, 30 + 46341, 20 + 2 * 46341}, 46341)},
       true},
      {{"FillRoundRectangle -5", FillRoundRectangleOf(YRect{40, 40, 10, 10}, -5)}, true},
  };
  for (const auto& [shape, reachesTheClip] : cases) {
    YBitmap bitmap(YSize{64, 64});
    bitmap.Fill(0xDEADBEEF);
    YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
    drawer.SetClipRect(YRect{8, 8, 55, 55});
    shape.paint(drawer, 0xFF112233, kPaintCopy);
    std::int32_t outside = 0;
    std::int32_t inside = 0;
    for (std::int32_t y = 0; y < 64; ++y) {
      for (std::int32_t x = 0; x < 64; ++x) {
        const bool changed = bitmap.GetPixel(x, y) != 0xDEADBEEF;
        const bool inClip = x >= 8 && x <= 55 && y >= 8 && y <= 55;
        (inClip ? inside : outside) += changed;
      }
    }
    EXPECT_EQ(outside, 0) << shape.name;
    EXPECT_EQ(inside > 0, reachesTheClip) << shape.name;
  }
}

// Beyond the int32 squares, radius 46341 still draws its circle: every outline pixel near it.
TEST(Circle, RadiusWhoseSquareLeavesInt32StaysOnTheCircle) {
  // The smallest radius whose square, 2147488281, exceeds INT32_MAX, 2147483647.
  const std::int32_t r = 46341;
  const CoverageMap arc = Capture(64, 64, CircleOf(YPoint{-r + 40, 32}, r));
  // An empty arc would pass the loop below without a single check. The circle's rightmost point is
  // at x = 40, so the arc must cross the bitmap.
  ASSERT_FALSE(arc.empty());
  for (const auto& [pixel, k] : arc) {
    const double distance = std::hypot(pixel.first - (40.0 - r), pixel.second - 32.0);
    EXPECT_NEAR(distance, r, 1.5) << pixel.first << "," << pixel.second;
  }
}

// An empty clip rectangle (that of a cleared bitmap) or no target at all: nothing is drawn.
TEST(RoundShapes, EmptyClipOrNoTargetDrawsNothing) {
  const std::vector<Shape> shapes = {
      {"RoundRectangle", RoundRectangleOf(YRect{0, 0, 9, 9}, 3)},
      {"FillRoundRectangle", FillRoundRectangleOf(YRect{0, 0, 9, 9}, 3)},
      {"Circle", CircleOf(YPoint{0, 0}, 1)},
      {"FillCircle", FillCircleOf(YPoint{0, 0}, 1)},
      {"FillRectangleGradient",
       [](YDrawer& d, std::uint32_t color, std::int32_t mode) {
         d.FillRectangleGradient(YRect{0, 0, 9, 9}, color, 0xFFFFFFFF, 1, mode);
       }},
  };
  for (const Shape& shape : shapes) {
    YBitmap bitmap(YSize{12, 12});
    bitmap.Fill(0x4D808080);
    YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
    // With right below left the clip holds no pixel, although each shape overlaps the bitmap
    // itself.
    drawer.SetClipRect(YRect{0, 0, -1, -1});
    shape.paint(drawer, CoverageCapture::kProbe, kPaintCopy);
    EXPECT_TRUE(CoverageCapture::ReadCoverage(bitmap).empty()) << shape.name;
    // With no bitmap there is nothing to read back; this part passes if the paint returns
    // normally.
    YDrawerToYBitmap detached(nullptr, nullptr);
    shape.paint(detached, CoverageCapture::kProbe, kPaintCopy);
  }
}

}  // namespace
