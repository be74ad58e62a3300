/*
 * Checks a region that holds a short list of rectangles and merges those that overlap, touch or
 * lie close together. The tests add rectangles one at a time and compare the list, area, bounds or
 * coverage that results. Two slow but simple references back them up: Covered looks up single
 * points, and MeetByAreas restates the merging rule for a comparison over many pairs. Rectangle
 * edges are inclusive throughout, so {0, 0, 9, 9} is 10 by 10 pixels, and a right edge left of the
 * left edge means empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/graphics/YRegion.h"

namespace {

// The braces pick the vector's iterator-pair constructor and copy the rectangles in the region's
// order.
std::vector<YRect> Rects(const YRegion& region) { return {region.begin(), region.end()}; }

// A naive reference: whether the point lies in any of the rectangles.
bool Covered(const std::vector<YRect>& rects, std::int32_t x, std::int32_t y) {
  for (const YRect& r : rects)
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
  return false;
}

// Lists are compared element by element, so the expected order matters as well as the rectangles.
struct Case {
  const char* what;
  std::vector<YRect> added;
  std::vector<YRect> expected;
};

TEST(Region, KeepsSpotsApartAndMergesWhatMeets) {
  // Two 28 by 30 boxes with a gap of 2 cover 1680 pixels and their common box 1740; the 60 wasted
  // are below an eighth, 210, so they merge. Two 10 by 10 boxes with a gap of 10 would waste 100
  // against a limit of 25 and stay apart. A merged box is tested again against the others, which
  // is how one addition can join three.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"an empty rectangle adds nothing", {{5, 5, 4, 4}}, {}},
      {"two spots apart stay two", {{0, 0, 9, 9}, {100, 100, 109, 109}}, {{0, 0, 9, 9}, {100, 100, 109, 109}}},
      {"one inside another adds nothing", {{0, 0, 9, 9}, {2, 2, 5, 5}}, {{0, 0, 9, 9}}},
      {"overlapping ones merge into their box", {{0, 0, 9, 9}, {5, 5, 14, 14}}, {{0, 0, 14, 14}}},
      {"edge to edge merges", {{0, 0, 9, 9}, {10, 0, 19, 9}}, {{0, 0, 19, 9}}},
      {"side by side across a small gap merges", {{0, 0, 27, 29}, {30, 0, 57, 29}}, {{0, 0, 57, 29}}},
      {"a gap as wide as one of them keeps two", {{0, 0, 9, 9}, {20, 0, 29, 9}}, {{0, 0, 9, 9}, {20, 0, 29, 9}}},
      {"a box that grows to reach a third takes it too",
       {{0, 0, 9, 9}, {20, 0, 29, 9}, {8, 0, 21, 3}},
       {{0, 0, 29, 9}}},
      {"a row of neighbours across small gaps grows one box",
       {{0, 0, 27, 29}, {30, 0, 57, 29}, {60, 0, 87, 29}, {90, 0, 117, 29}},
       {{0, 0, 117, 29}}},
      {"a rectangle between two spots kept apart joins them",
       {{0, 0, 9, 9}, {40, 0, 49, 9}, {30, 0, 39, 9}, {10, 0, 29, 9}},
       {{0, 0, 49, 9}}},
      {"a spot apart from the first one stays after it",
       {{0, 0, 9, 9}, {100, 0, 109, 9}, {110, 0, 119, 9}},
       {{0, 0, 9, 9}, {100, 0, 119, 9}}},
  };
  for (const Case& c : cases) {
    YRegion region;
    for (const YRect& r : c.added) region.Add(r);
    EXPECT_EQ(Rects(region), c.expected) << c.what;
  }
}

// Past the limit the newest one merges with its least wasteful partner: every point added stays
// covered, and the count stays at the limit.
TEST(Region, PastTheLimitMergesTheNewestAndCoversEverything) {
  YRegion region;
  std::vector<YRect> added;
  for (std::int32_t i = 0; i < 3 * YRegion::kLimit; ++i) {
    // The two strides scatter 6 by 6 squares over the plane, so that the limit is really put under
    // pressure.
    const YRect r{i * 37 % 500, i * 53 % 400, i * 37 % 500 + 5, i * 53 % 400 + 5};
    added.push_back(r);
    region.Add(r);
    EXPECT_LE(region.GetCount(), YRegion::kLimit);
  }
  // Coverage is checked after the last addition, when the merges are done, so a point lost at an
  // early step still shows.
  const std::vector<YRect> kept = Rects(region);
  for (const YRect& r : added) {
    for (std::int32_t y = r.top; y <= r.bottom; ++y)
      for (std::int32_t x = r.left; x <= r.right; ++x) ASSERT_TRUE(Covered(kept, x, y)) << x << "," << y;
  }
}

TEST(Region, AddSaysWhetherItChangedTheRegion) {
  const struct {
    const char* what;
    YRect added;
    bool changed;
  } cases[] = {
      {"an empty rectangle", {5, 5, 4, 4}, false},
      {"one inside a rectangle held", {2, 2, 5, 5}, false},
      {"one equal to a rectangle held", {100, 100, 109, 109}, false},
      {"one reaching out of a rectangle held", {5, 5, 12, 9}, true},
      {"one apart from both", {300, 300, 309, 309}, true},
  };
  for (const auto& c : cases) {
    YRegion region;
    region.Add({0, 0, 9, 9});
    region.Add({100, 100, 109, 109});
    const std::int64_t area = region.GetArea();
    EXPECT_EQ(region.Add(c.added), c.changed) << c.what;
    // The return value and the area must agree. {5, 5, 12, 9} widens the first box to 13 by 10,
    // which raises the area from 200 to 230.
    EXPECT_EQ(region.GetArea() != area, c.changed) << c.what;
  }
}

TEST(Region, BoundsClipAndArea) {
  YRegion region;
  region.Add({0, 0, 9, 9});
  region.Add({100, 50, 119, 59});
  EXPECT_EQ(region.GetBounds(), (YRect{0, 0, 119, 59}));
  EXPECT_EQ(region.GetArea(), 100 + 200);
  EXPECT_TRUE(region.Contains({101, 51, 110, 55}));
  // This rectangle lies within the bounds but spans the gap between the two held, so being inside
  // the bounds is not enough.
  EXPECT_FALSE(region.Contains({5, 5, 105, 55}));
  // Clipping returns a new region with each rectangle cut to the given one.
  const YRegion cut = region.Clipped({5, 0, 109, 99});
  EXPECT_EQ(Rects(cut), (std::vector<YRect>{{5, 0, 9, 9}, {100, 50, 109, 59}}));
  EXPECT_TRUE(YRegion().GetBounds().IsEmpty());
}


// The rule by areas, as the region documents it: overlapping or touching, or a box that wastes at
// most an eighth of what the two cover.
bool MeetByAreas(const YRect& a, const YRect& b) {
  // The + 1 follows from inclusive edges: a right edge at 9 and a left edge at 10 are neighbours
  // with no pixel between them.
  if (a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 && b.top <= a.bottom + 1) return true;
  const auto area = [](const YRect& r) { return std::int64_t(r.right - r.left + 1) * (r.bottom - r.top + 1); };
  const std::int64_t covered = area(a) + area(b);
  // The shift binds tighter than the comparison, so the waste is held against covered / 8, rounded
  // down.
  return area(YRegion::Box(a, b)) - covered <= covered >> 3;
}

TEST(Region, MeetSideBySideFollowsTheRuleByAreas) {
  // Every pair of spans up to 24 pixels on one axis, in one row, one column, and offset by a pixel.
  std::int64_t pairs = 0, met = 0;
  // Each axis has 300 spans, which makes 300 * 300 * 2 * 3 = 540000 pairs, overlapping, touching
  // and apart in both orders.
  for (std::int32_t aLow = 0; aLow < 24; ++aLow)
    for (std::int32_t aHigh = aLow; aHigh < 24; ++aHigh)
      for (std::int32_t bLow = 0; bLow < 24; ++bLow)
        for (std::int32_t bHigh = bLow; bHigh < 24; ++bHigh)
          for (const std::int32_t depth : {0, 6}) {
            // A depth of 0 gives strips one pixel thick, 6 gives seven. In the third pair the
            // second strip sits one pixel lower, so the box is also larger across the strip.
            const YRect rows[][2] = {
                {{aLow, 3, aHigh, 3 + depth}, {bLow, 3, bHigh, 3 + depth}},
                {{3, aLow, 3 + depth, aHigh}, {3, bLow, 3 + depth, bHigh}},
                {{aLow, 3, aHigh, 3 + depth}, {bLow, 4, bHigh, 4 + depth}},
            };
            for (const auto& pair : rows) {
              ++pairs;
              const bool expected = MeetByAreas(pair[0], pair[1]);
              met += expected;
              ASSERT_EQ(YRegion::Meet(pair[0], pair[1]), expected)
                  << pair[0].left << "," << pair[0].top << "," << pair[0].right << "," << pair[0].bottom << " and "
                  << pair[1].left << "," << pair[1].top << "," << pair[1].right << "," << pair[1].bottom;
            }
          }
  // Both answers have to occur, or the comparison above would prove little.
  EXPECT_GT(met, 0);
  EXPECT_LT(met, pairs);
  // Controls 28 pixels wide: 2 pixels apart they meet, 9 apart (more than 56 / 8) they do not.
  EXPECT_TRUE(YRegion::Meet({0, 0, 27, 29}, {30, 0, 57, 29}));
  // Here the box is 65 * 30 = 1950 pixels, 270 more than the 1680 covered and over the limit of
  // 210.
  EXPECT_FALSE(YRegion::Meet({0, 0, 27, 29}, {37, 0, 64, 29}));
}

}  // namespace
