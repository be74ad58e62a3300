#include "dsp/primitives/ResampleArrayLinear.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Row {
  std::vector<float> samples;
  int newLength;
  std::vector<float> expected;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.samples.size() << " samples to " << row.newLength;
}

TEST(ResampleArrayLinear, StretchesInPlaceKeepingBothEnds) {
  const Row rows[] = {
      {{0, 1, 2, 3, 4}, 3, {0, 2, 4}},
      {{1, 2}, 3, {1, 1.5f, 2}},
      {{0, 4}, 5, {0, 1, 2, 3, 4}},
      {{0, 10, 0, 10}, 7, {0, 5, 10, 5, 0, 5, 10}},
      {{3, 5, 8, 1, 9, 2, 7}, 4, {3, 8, 9, 7}},
      {{6}, 4, {6, 6, 6, 6}},
      {{1, 2, 3}, 3, {1, 2, 3}},
      {{1, 2, 3}, 1, {1, 2, 3}},
      {{1, 2, 3}, 0, {1, 2, 3}},
      {{1, 2, 3}, 2, {1, 3, 3}},
      {{-3e38f, 3e38f}, 3, {-3e38f, 0, 3e38f}},
  };
  for (const Row& row : rows) {
    std::vector<float> samples = row.samples;
    samples.resize(std::max<std::size_t>(samples.size(), row.newLength), -1.0f);
    ResampleArrayLinear(samples.data(), static_cast<int>(row.samples.size()), row.newLength);
    samples.resize(row.expected.size());
    EXPECT_EQ(samples, row.expected) << testing::PrintToString(row);
  }
}

}  // namespace
