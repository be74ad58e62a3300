#include <gtest/gtest.h>

#include <vector>

#include "foundation/containers/SortedPosition.h"

namespace {

// The bisection against a plain scan: between the ends, a key that equals no entry goes to the
// first entry above it with takeUpper and to the last entry below it without; an equal entry is
// an answer either way; the ends are taken as they are.
TEST(SortedPosition, TheTakeUpperFlagChoosesBetweenTheTwoNeighbours) {
  const std::vector<int> entries = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
  for (int first = 0; first < int(entries.size()); ++first) {
    for (int last = first; last < int(entries.size()); ++last) {
      for (int key = 0; key <= 22; ++key) {
        SCOPED_TRACE(testing::Message() << first << ".." << last << " key " << key);
        auto compareAt = [&](std::int32_t i) {
          const int entry = entries[std::size_t(i)];
          return entry < key ? -1 : entry > key ? 1 : 0;
        };
        for (const bool takeUpper : {true, false}) {
          const std::int32_t found = FindSortedInsertPosition(first, last, compareAt, takeUpper);
          if (first == last || entries[std::size_t(first)] >= key) {
            EXPECT_EQ(found, first);
          } else if (entries[std::size_t(last)] <= key) {
            EXPECT_EQ(found, last);
          } else if (key % 2 == 1) {
            EXPECT_EQ(entries[std::size_t(found)], key);
          } else {
            int upper = first;
            while (entries[std::size_t(upper)] < key) ++upper;
            EXPECT_EQ(found, takeUpper ? upper : upper - 1);
          }
        }
      }
    }
  }
  EXPECT_EQ(FindSortedInsertPosition(3, 2, [](std::int32_t) { return 0; }, false), -1);
}

}  // namespace
