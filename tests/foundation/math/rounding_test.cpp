#include "foundation/math/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Rounding, HalvesToEvenAndTheMostNegativeValueOutsideTheRange) {
  constexpr std::int32_t min32 = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
  const struct {
    double value;
    std::int32_t int32;
    std::int64_t int64;
  } rows[] = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {-0.5, 0, 0},
      {0.5000001, 1, 1},
      {2147483647.4, 2147483647, 2147483647},
      {2147483647.5, min32, 2147483648},
      {-2147483648.0, min32, -2147483648LL},
      {-2147483649.0, min32, -2147483649LL},
      {9223372036854775808.0, min32, min64},
      {-9223372036854775808.0, min32, min64},
      {9223372036854774784.0, min32, 9223372036854774784LL},
      {INFINITY, min32, min64},
      {-INFINITY, min32, min64},
      {std::nan(""), min32, min64},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RoundToInt32(row.value), row.int32) << row.value;
    EXPECT_EQ(RoundToInt64(row.value), row.int64) << row.value;
  }
}

// Against std::lround over steps through the range a painter meets, the halves, the values a
// step either side of them, and the ends of the int range.
TEST(Rounding, RoundHalfAwayGivesWhatLroundGives) {
  std::vector<double> values;
  for (double v = -3000.0; v <= 3000.0; v += 0.0625 + 1.0 / 1024) values.push_back(v);
  for (double half = -20.5; half <= 20.5; half += 1.0) {
    values.push_back(half);
    values.push_back(std::nextafter(half, -INFINITY));
    values.push_back(std::nextafter(half, INFINITY));
  }
  for (double v : {0.0, -0.0, 0.49999999999999994, -0.49999999999999994, 1e-300, -1e-300, 4503599627370495.5 / 4194304.0,
                   2147483647.4, -2147483648.4, 2147483646.5, -2147483647.5})
    values.push_back(v);
  for (double v : values) EXPECT_EQ(RoundHalfAwayToInt32(v), std::lround(v)) << v;
}

// Ties go to even as the processor rounds: 0.5 of a 3-step grid is its middle, 0.25 of a 5-step grid
// stays, 0.125 of a 5-step grid (a half step) goes down to 0 and 0.375 up to 0.5.
TEST(Rounding, NearestOfStepsLandsOnTheGrid) {
  const struct {
    double position;
    std::int32_t steps;
    double expected;
  } rows[] = {
      {0.0, 2, 0.0}, {0.49, 2, 0.0}, {0.51, 2, 1.0}, {1.0, 2, 1.0},   {0.5, 3, 0.5},
      {0.7, 3, 0.5}, {0.8, 3, 1.0},  {0.25, 5, 0.25}, {0.125, 5, 0.0}, {0.375, 5, 0.5},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NearestOfSteps(row.position, row.steps), row.expected) << row.position << " of " << row.steps;
  }
}

}  // namespace
