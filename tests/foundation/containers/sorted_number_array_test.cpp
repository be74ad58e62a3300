/*
 * Checks sorted insertion under double keys, where keys that differ by very little count as equal.
 * Fixed rows cover the tolerance, NaN and the switch from short to long lists; random keys are
 * compared with std::lower_bound, and a last test follows the growth of the capacity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/containers/YSortedNameArray.h"

namespace {

// Entries hold a pointer beside their key; the array owns neither.
using NumberArray = YSortedArray<double, const int*, 0>;

std::vector<double> Keys(const NumberArray& array) {
  std::vector<double> keys;
  for (const auto& entry : array) keys.push_back(entry.key);
  return keys;
}

NumberArray Build(const std::vector<double>& keys) {
  NumberArray array;
  for (const double key : keys) array.InsertSorted(key, nullptr);
  return array;
}

}  // namespace

TEST(SortedNumberArray, InsertsWhereTheToleranceAndTheListLengthSay) {
  // Build stores null pointers, so this address in an entry proves that it is the one just
  // inserted.
  const int marker = 7;
  const double nan = std::nan("");
  // A key 5e-11 above 2 ties with it and goes before it at 1, while 2e-10 above is a larger key
  // and goes behind it at 2. NaN lands at the end in short and long lists alike.
  const struct {
    std::vector<double> existing;
    double key;
    int position;
  } rows[] = {
      {{}, 5.0, 0},
      {{1, 2, 3}, 2 + 5e-11, 1},  // equal to 2: before it
      {{1, 2, 3}, 2 + 2e-10, 2},
      {{1, 2, 3}, nan, 3},
      {{0, 1, 2, 3, 4, 5, 6}, 6, 6},        // seven entries: scanned, before the equal
      {{0, 1, 2, 3, 4, 5, 6, 7}, 7, 8},     // eight: after an equal last entry
      {{0, 1, 2, 3, 4, 5, 6, 7}, 0, 0},     // before an equal first entry
      {{0, 1, 2, 3, 4, 5, 6, 7}, 3.5, 4},
      {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 3},     // the bisection meets the equal 3
      {{0, 1, 2, 3, 4, 5, 6, 7}, nan, 8},
      {{0, 1, 2, 3, 4, 5, 6, 7}, -1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.existing.size() << " entries, key " << row.key);
    NumberArray array = Build(row.existing);
    EXPECT_EQ(array.InsertSorted(row.key, &marker), row.position);
    EXPECT_EQ(array[row.position].value, &marker);
    EXPECT_EQ(array.GetCount(), static_cast<int>(row.existing.size()) + 1);
  }
}

TEST(SortedNumberArray, AgreesWithLowerBoundOnDistinctKeys) {
  // The fixed seed makes each run draw the same keys.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> grid(-100000, 100000);
  for (int trial = 0; trial < 20; ++trial) {
    NumberArray array;
    std::vector<double> mirror;
    for (int i = 0; i < 60; ++i) {
      // Keys at least 1e-9 apart, so that the tolerance never ties them.
      const double key = grid(random) * 1e-9 * (trial + 1);
      // Repeats are left out because lower_bound goes before an equal key, whereas a long array
      // puts a key equal to its last entry behind it.
      if (std::find(mirror.begin(), mirror.end(), key) != mirror.end()) continue;
      const auto expected = std::lower_bound(mirror.begin(), mirror.end(), key) - mirror.begin();
      ASSERT_EQ(array.InsertSorted(key, nullptr), expected);
      mirror.insert(mirror.begin() + expected, key);
    }
    EXPECT_EQ(Keys(array), mirror);
  }
}

TEST(SortedNumberArray, CapacityGrowsToPowersOfTwo) {
  NumberArray array;
  std::vector<int> capacities;
  for (int i = 0; i < 9; ++i) {
    array.InsertSorted(static_cast<double>(i), nullptr);
    capacities.push_back(array.GetCapacity());
  }
  // The third entry takes the capacity from 2 to 4, the fifth to 8 and the ninth to 16.
  EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
}
