/*
 * Checks a small fixed-size record of rectangles that is later merged into a region. Rectangles
 * come in through Add, which takes a new record, or ExtendRow, which widens the last one when the
 * rectangle continues its row and otherwise returns false. MergeInto then joins near ones and
 * leaves distant ones apart. Edges are inclusive, so {0, 0, 9, 9} is ten pixels wide.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/base/RecordedAreas.h"

namespace {

// Keeps the order of the region, so the expected lists check that as well.
std::vector<YRect> Rects(const YRegion& region) { return {region.begin(), region.end()}; }

// Records merged in one pass give what adding them to the region one by one gives in these
// cases, and every recorded pixel stays covered; rows grown as they are recorded (ExtendRow) merge
// the same.
TEST(RecordedAreas, MergedRecordsCoverEachOneAndKeepFarSpotsApart) {
  struct Case {
    const char* what;
    std::vector<YRect> recorded;
    std::vector<YRect> inRegion;
    std::vector<YRect> expected;
  };
  // A gap in a row is bridged up to an eighth of both widths together. Between 9 and 12 lie 2
  // pixels and (10 + 10) / 8 allows 2, so they join; the next gap is 18 where (22 + 10) / 8 allows
  // 4. When a later record joins an earlier one, the merged box takes the later place in the list.
  const Case cases[] = {
      {"nothing", {}, {}, {}},
      {"one", {{3, 4, 5, 6}}, {}, {{3, 4, 5, 6}}},
      {"a row of neighbours across small gaps", {{0, 0, 27, 29}, {30, 0, 57, 29}, {60, 0, 87, 29}}, {}, {{0, 0, 87, 29}}},
      {"a gap in a row wider than an eighth of the two widths parts it",
       {{0, 0, 9, 9}, {12, 0, 21, 9}, {40, 0, 49, 9}},
       {},
       {{0, 0, 21, 9}, {40, 0, 49, 9}}},
      {"a narrow record continued across a gap only the wider neighbour allows",
       {{0, 0, 0, 9}, {4, 0, 35, 9}},
       {},
       {{0, 0, 35, 9}}},
      {"a neighbour to the left is no row continued", {{30, 0, 39, 9}, {20, 0, 29, 9}}, {}, {{20, 0, 39, 9}}},
      {"two rows of neighbours become one box once the second is as wide",
       {{0, 0, 27, 29}, {30, 0, 57, 29}, {0, 32, 27, 61}, {30, 32, 57, 61}},
       {},
       {{0, 0, 57, 61}}},
      {"spots far apart stay apart, in their order",
       {{0, 0, 9, 9}, {100, 100, 109, 109}, {200, 0, 209, 9}},
       {},
       {{0, 0, 9, 9}, {100, 100, 109, 109}, {200, 0, 209, 9}}},
      {"a run that reaches back to an earlier spot merges with it",
       {{0, 0, 9, 9}, {100, 0, 109, 9}, {10, 0, 19, 9}},
       {},
       {{100, 0, 109, 9}, {0, 0, 19, 9}}},
      {"what the region holds already changes nothing", {{2, 2, 5, 5}, {3, 3, 8, 8}}, {{0, 0, 9, 9}}, {{0, 0, 9, 9}}},
      {"a run meets what the region holds", {{10, 0, 19, 9}, {20, 0, 29, 9}}, {{0, 0, 9, 9}}, {{0, 0, 29, 9}}},
  };
  for (const Case& test : cases) {
    for (const bool extend : {false, true}) {
      SCOPED_TRACE(std::string(test.what) + (extend ? ", rows extended" : ""));
      RecordedAreas records;
      // Add is the fallback whenever ExtendRow refuses, so no rectangle is lost, including the
      // first, which has nothing to extend.
      for (const YRect& each : test.recorded)
        if (!extend || !records.ExtendRow(each)) records.Add(each);
      YRegion region;
      for (const YRect& each : test.inRegion) region.Add(each);
      records.MergeInto(region);
      EXPECT_EQ(Rects(region), test.expected);
      for (const YRect& each : test.recorded) EXPECT_TRUE(region.Contains(each));
    }
  }
}

// A window's row of controls invalidated one after another takes one record.
TEST(RecordedAreas, ARowExtendedTakesOneRecord) {
  RecordedAreas records, one;
  records.Add({0, 0, 27, 29});
  // Twice as many rectangles as there are records; each must widen the first record instead of
  // taking another.
  for (std::int32_t i = 1; i < 2 * RecordedAreas::kCapacity; ++i) EXPECT_TRUE(records.ExtendRow({i * 30, 0, i * 30 + 27, 29}));
  // The last rectangle starts at (2 * kCapacity - 1) * 30 and ends 27 further right, which is 2 *
  // kCapacity * 30 - 3.
  one.Add({0, 0, 2 * RecordedAreas::kCapacity * 30 - 3, 29});
  EXPECT_TRUE(records == one);
  EXPECT_FALSE(records.ExtendRow({0, 32, 27, 61})) << "the next row";
  EXPECT_FALSE(RecordedAreas().ExtendRow({0, 0, 9, 9})) << "no record to extend";
  records.Clear();
  // This would continue the row recorded before Clear, so it must be refused: what a cleared
  // record held no longer counts.
  EXPECT_FALSE(records.ExtendRow({2 * RecordedAreas::kCapacity * 30, 0, 2 * RecordedAreas::kCapacity * 30 + 27, 29}))
      << "a cleared record";
}

TEST(RecordedAreas, FillsToItsCapacityAndComparesByWhatItHolds) {
  RecordedAreas a, b;
  EXPECT_TRUE(a.IsEmpty());
  for (std::int32_t i = 0; i < RecordedAreas::kCapacity; ++i) {
    EXPECT_FALSE(a.IsFull());
    a.Add({i, 0, i, 0});
    b.Add({i, 0, i, 0});
  }
  EXPECT_TRUE(a.IsFull());
  EXPECT_TRUE(a == b);
  // One side is empty and the other full, so the number of records has to take part in the
  // comparison.
  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_FALSE(a == b);
  b.Add({0, 0, 0, 0});
  a.Clear();
  a.Add({0, 0, 0, 1});
  EXPECT_FALSE(a == b) << "the same count, another rectangle";
}

}  // namespace
