// The edge cases of the channel, pair and complex kernels, called through the table.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

TEST(ChannelKernels, DeinterleaveIgnoresAnOddLastFloat) {
  const std::vector<float> interleaved{1, 2, 3, 4, 5};
  std::vector<float> first(3, 0.0f), second(3, 0.0f);
  // The count is in floats, not pairs: 5 gives two pairs, and the third element of each output
  // keeps its 0.
  T::Get<S::DeinterleavePairs>()(first.data(), second.data(), interleaved.data(), 5);
  EXPECT_EQ(first, (std::vector<float>{1, 3, 0}));
  EXPECT_EQ(second, (std::vector<float>{2, 4, 0}));
  // One float is no complete pair, so the outputs still hold the result of the previous call.
  T::Get<S::DeinterleavePairs>()(first.data(), second.data(), interleaved.data(), 1);
  EXPECT_EQ(first, (std::vector<float>{1, 3, 0}));
}

TEST(ChannelKernels, StridedKernelsTakeEveryNthElementForEveryStride) {
  for (int stride = 1; stride <= 257; ++stride) {
    for (const int count : {1, 3, 4, 5, 9, 17}) {
      SCOPED_TRACE("stride " + std::to_string(stride) + ", count " + std::to_string(count));
      // Exactly the elements the call may read, so reading past the last one shows under ASan.
      const std::size_t size = static_cast<std::size_t>(count - 1) * stride + 1;
      std::vector<float> bits(size), values(size);
      for (std::size_t i = 0; i < size; ++i) {
        // Arithmetic on a signalling NaN would set its quiet bit, so the bits survive only if the
        // gather moves them unchanged. The largest index is 16 * 257 = 4112, too small to reach
        // the quiet bit, and it gives each element its own pattern.
        bits[i] = std::bit_cast<float>(static_cast<std::uint32_t>(0x7fa00000u + i));  // signalling NaNs
        values[i] = static_cast<float>(i);
      }
      // Starting from 0.5 instead of 0 tells adding apart from overwriting.
      std::vector<float> gathered(count, 0.0f), accumulated(count, 0.5f);
      T::Get<S::GatherStrided>()(gathered.data(), bits.data(), count, stride);
      T::Get<S::AccumulateStrided>()(accumulated.data(), values.data(), count, stride);
      for (int i = 0; i < count; ++i) {
        // Compared as integers because a NaN is not equal to itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gathered[i]), std::bit_cast<std::uint32_t>(bits[i * stride])) << i;
        EXPECT_EQ(accumulated[i], 0.5f + values[i * stride]) << i;
      }
    }
  }
}

TEST(ChannelKernels, ConjugateProductOfAValueWithItselfIsItsSquaredMagnitude) {
  const std::vector<float> a{3, 4, -1, 2, 0.5f, -0.25f, 6, -8, 1, 1};
  std::vector<float> output(10);
  T::Get<S::MultiplyConjugateComplex>()(output.data(), a.data(), a.data(), 5);
  for (int i = 0; i < 5; ++i) {
    // These inputs have exact squares and sums in float, so equality is fair: 3 and 4 give 25, and
    // 0.5 and -0.25 give 0.3125. The imaginary parts cancel to 0.
    EXPECT_EQ(output[2 * i], a[2 * i] * a[2 * i] + a[2 * i + 1] * a[2 * i + 1]) << i;
    EXPECT_EQ(output[2 * i + 1], 0.0f) << i;
  }
}

TEST(ChannelKernels, ScaledSumOfSquaresWithFactorOneEqualsTheSum) {
  const std::vector<float> a{1, 2, 3, 4, 5, 6, 7, 8, 9}, b{-1, 0.5f, 2, 0, 1, 3, -2, 4, 0.25f}, c{2, 2, 2, 1, 1, 1, 0, 0, 3};
  const float* channels[] = {a.data(), b.data(), c.data()};
  std::vector<float> sum(9), scaled(9);
  T::Get<S::SumOfSquares>()(sum.data(), channels, 3, 9);
  T::Get<S::ScaledSumOfSquares>()(scaled.data(), channels, 3, 9, 1.0f);
  EXPECT_EQ(scaled, sum);
  // Equality of the two kernels alone would also hold if both were wrong in the same way, so one
  // value is pinned: 1 + 1 + 4 = 6.
  EXPECT_EQ(sum[0], 6.0f);
}

// Each row pairs the two settings with the 2 by 2 matrix they should amount to.
struct WidthBalanceRow {
  const char* name;
  float balance, width;
  // Expected outputs as weights of (first in, second in), times the gain.
  float firstFromFirst, firstFromSecond, secondFromFirst, secondFromSecond;
};

void PrintTo(const WidthBalanceRow& row, std::ostream* os) { *os << row.name; }

TEST(ChannelKernels, StereoWidthBalanceMatrices) {
  // One over the square root of two: at width 0 both outputs get the same sum. For the first
  // sample that is 0.8 * 0.7071 * (1 - 3), about -1.131.
  constexpr float Mono = 0.70710677f;
  const WidthBalanceRow rows[] = {
      {"unchanged", 0.0f, 1.0f, 1, 0, 0, 1},
      {"mono", 0.0f, 0.0f, Mono, Mono, Mono, Mono},
      {"swapped", 0.0f, -1.0f, 0, 1, 1, 0},
      {"fully to the second output", 1.0f, 1.0f, 0, 0, 1, 1},
      {"fully to the first output", -1.0f, 1.0f, 1, 1, 0, 0},
  };
  const float gain = 0.8f;
  const std::vector<float> first{1, 2, 3, 4, 5, -1}, second{-3, 0.5f, 7, 2, -4, 6};
  for (const WidthBalanceRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    std::vector<float> one(6), two(6);
    // With false and a null gain pointer the outputs are overwritten and the one gain applies to
    // every sample.
    T::Get<S::StereoWidthBalance>()(one.data(), two.data(), first.data(), second.data(), 6, gain, row.balance,
                                    row.width, false, nullptr);
    for (int i = 0; i < 6; ++i) {
      // The Newton-refined reciprocal square root is accurate to a few parts in 10^7.
      EXPECT_NEAR(one[i], gain * (row.firstFromFirst * first[i] + row.firstFromSecond * second[i]), 1e-5) << i;
      EXPECT_NEAR(two[i], gain * (row.secondFromFirst * first[i] + row.secondFromSecond * second[i]), 1e-5) << i;
    }
  }
}

TEST(ChannelKernels, StereoWidthBalanceAppliesGainsFirstAndAddsWhenAsked) {
  const std::vector<float> first{1, 2, 3, 4, 5}, second{5, 4, 3, 2, 1}, gains{0, 0.5f, 1, 2, 4};
  // The outputs start at different nonzero values, so a call that overwrites instead of adding
  // would show in both.
  std::vector<float> one(5, 1.0f), two(5, -1.0f);
  // Gain 1, balance 0 and width 1 are the unchanged matrix, which leaves just the sample gains and
  // the adding. At index 3 the first output becomes 1 + 2 * 4 = 9 and the second -1 + 2 * 2 = 3.
  T::Get<S::StereoWidthBalance>()(one.data(), two.data(), first.data(), second.data(), 5, 1.0f, 0.0f, 1.0f, true,
                                  gains.data());
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(one[i], 1.0f + gains[i] * first[i], 1e-5) << i;
    EXPECT_NEAR(two[i], -1.0f + gains[i] * second[i], 1e-5) << i;
  }
}

}  // namespace
