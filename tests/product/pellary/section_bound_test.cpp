/*
 * Checks a bound that gives each place 0, 1, 2, ... a section count that never rises from one
 * place to the next. RaiseBefore(end, sections) lifts the places below end to at least sections,
 * and a place no raise reached reads 0. Short lists of raises are compared with values written out
 * by hand, a long one with a plain array raised alongside.
 */
#include "product/pellary/PellarySectionBound.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace section_bound_test {

namespace {

struct BoundCase {
  const char* name;
  // (end, sections) raised in this order.
  std::vector<std::pair<int, int>> raises;
  // The sections at places 0, 1, 2, ...
  std::vector<int> places;
};

PellarySectionBound BoundOf(const std::vector<std::pair<int, int>>& raises) {
  PellarySectionBound bound;
  for (const auto& [end, sections] : raises) bound.RaiseBefore(end, sections);
  return bound;
}

}  // namespace

TEST(PellarySectionBound, EachPlaceHoldsTheMostOfEveryRaiseThatReachesIt) {
  // In the splitting case {4, 2} sets places 0 to 3 to 2, then {2, 7} lifts places 0 and 1 alone,
  // which gives 7, 7, 2, 2 and 0 beyond.
  const BoundCase cases[] = {
      {"nothing", {}, {0, 0}},
      {"one band", {{2, 19}}, {19, 19, 0}},
      {"a steep band first, peaks after it", {{1, 19}, {2, 1}, {3, 1}}, {19, 1, 1, 0}},
      {"a steep band last reaches every place", {{1, 1}, {2, 1}, {3, 19}}, {19, 19, 19, 0}},
      {"falling in steps", {{2, 38}, {3, 14}, {5, 1}}, {38, 38, 14, 1, 1, 0}},
      {"a raise inside a step splits it", {{4, 2}, {2, 7}}, {7, 7, 2, 2, 0}},
      {"a smaller raise changes nothing", {{4, 7}, {3, 2}}, {7, 7, 7, 7, 0}},
      {"nothing for no place", {{0, 9}, {2, 0}}, {0, 0}},
  };
  for (const BoundCase& c : cases) {
    const PellarySectionBound bound = BoundOf(c.raises);
    for (std::size_t p = 0; p < c.places.size(); ++p) {
      EXPECT_EQ(bound.At(static_cast<int>(p)), c.places[p]) << c.name << ", place " << p;
    }
  }
}

// Past its steps the bound merges the neighbours that cost the fewest sections, so that it only
// ever holds more than it was raised to, never less.
TEST(PellarySectionBound, MoreStepsThanItHoldsMergeUpwards) {
  PellarySectionBound bound;
  std::vector<int> raised(20, 0);
  // Place p ends at 3 * (19 - p) + 1, from 58 at place 0 down to 1 at place 19, so all 20 places
  // differ and each needs a step of its own.
  for (int k = 0; k < 20; ++k) {
    const int end = 20 - k;
    const int sections = 3 * k + 1;
    bound.RaiseBefore(end, sections);
    for (int p = 0; p < end; ++p) raised[p] = std::max(raised[p], sections);
  }
  for (int p = 0; p < 20; ++p) {
    EXPECT_GE(bound.At(p), raised[p]) << p;
    if (p > 0) {
      EXPECT_LE(bound.At(p), bound.At(p - 1)) << "falls, " << p;
    }
  }
  // Merging may lift places in between, but the largest count stays exact and the bound does not
  // grow past its last place.
  EXPECT_EQ(bound.At(0), raised[0]);
  EXPECT_EQ(bound.At(20), 0);
}

TEST(PellarySectionBound, RaiseTakesEachPlacesLargerAndCoversComparesEveryPlace) {
  // front holds 19, 1, 1 and back holds 14, 14, 14, because the later raise to 14 also reaches the
  // places of the earlier one.
  const PellarySectionBound front = BoundOf({{1, 19}, {3, 1}});
  const PellarySectionBound back = BoundOf({{2, 2}, {3, 14}});
  EXPECT_FALSE(front.Covers(back)) << "place 2 needs 14";
  EXPECT_FALSE(back.Covers(front)) << "place 0 needs 19";
  PellarySectionBound both = front;
  both.Raise(back);
  EXPECT_EQ(both.At(0), 19);
  EXPECT_EQ(both.At(1), 14);
  EXPECT_EQ(both.At(2), 14);
  EXPECT_EQ(both.At(3), 0);
  EXPECT_TRUE(both.Covers(front));
  EXPECT_TRUE(both.Covers(back));
  EXPECT_TRUE(both.Covers(PellarySectionBound()));
  EXPECT_FALSE(both.Covers(BoundOf({{4, 1}}))) << "a place beyond it";
}

}  // namespace section_bound_test
