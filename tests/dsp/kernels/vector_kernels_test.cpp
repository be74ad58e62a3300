// The edge cases of the single-precision vector arithmetic kernels, called through the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"

namespace vector_kernels_test {

namespace {

using T = SimdKernelTable;
using S = KernelSlot;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(VectorKernels, AnyAboveThresholdStopsAtTheFirstMagnitudeReachingIt) {
  struct Row {
    std::vector<float> input;
    int count;
    float threshold;
    bool expected;
  };
  // Reaching the threshold counts: 0.5 in magnitude meets 0.5 while 0.49 does not, and -0.0 meets
  // 0. A NaN compares false on either side, so it neither triggers a hit nor hides a later one. An
  // empty run is false even at threshold 0, and the 9.0 lies beyond its count of 2, so reading it
  // would turn that row true.
  const Row rows[] = {
      {{}, 0, 0.0f, false},
      {{1.0f}, 0, 0.0f, false},
      {{NaN, NaN, NaN}, 3, 0.0f, false},
      {{NaN, NaN, 0.0f}, 3, 0.0f, true},
      {{-0.0f}, 1, 0.0f, true},
      {{0.1f, -0.5f, 0.2f}, 3, 0.5f, true},
      {{0.1f, -0.49f, 0.2f}, 3, 0.5f, false},
      {{0.1f, 0.2f, 9.0f}, 2, 0.5f, false},
      {{-Inf}, 1, 1e30f, true},
      {{1.0f, 2.0f}, 2, NaN, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(T::Get<S::AnyAboveThreshold>()(row.input.data(), row.count, row.threshold), row.expected)
        << testing::PrintToString(row.input) << " count " << row.count << " threshold " << row.threshold;
  }
}

TEST(VectorKernels, ClampTurnsNaNIntoUpperAndThenLower) {
  struct Row {
    float input, lower, upper, expected;
  };
  // The order shows when the bounds are reversed: 0.25 with lower 1 and upper -1 first drops to -1
  // and is then raised to 1, so lower wins.
  const Row rows[] = {
      {NaN, -100000.0f, 100000.0f, 100000.0f}, {NaN, 1.0f, -1.0f, 1.0f},
      {Inf, -100000.0f, 100000.0f, 100000.0f}, {-Inf, -100000.0f, 100000.0f, -100000.0f},
      {0.25f, 1.0f, -1.0f, 1.0f},              {0.25f, -1.0f, 1.0f, 0.25f},
  };
  for (const Row& row : rows) {
    // Eleven samples put the value in both the vector part and the remainder.
    std::vector<float> values(11, row.input);
    T::Get<S::ClampFloat>()(values.data(), values.data(), 11, row.lower, row.upper);
    for (const float value : values) {
      EXPECT_EQ(value, row.expected) << row.input << " in [" << row.lower << ", " << row.upper << "]";
    }
    std::vector<float> scaled(11, row.input);
    // An offset of 0 and a scale of 1 leave the value alone, so the result has to equal the plain
    // clamp. Comparing by value works because no NaN survives the clamp.
    T::Get<S::OffsetScaleClampFloat>()(scaled.data(), scaled.data(), 11, 0.0f, 1.0f, row.lower, row.upper);
    EXPECT_EQ(scaled, values);
  }
}

TEST(VectorKernels, RampFillWritesPositionsAndReturnsTheNextOne) {
  std::vector<float> output(3, -1.0f);
  // A count of 0 hands back the start and leaves the -1 fillers in place.
  EXPECT_EQ(T::Get<S::RampFillFloat>()(output.data(), 0, 0.25, 0.5), 0.25);
  EXPECT_EQ(output, std::vector<float>(3, -1.0f));
  EXPECT_EQ(T::Get<S::RampFillFloat>()(output.data(), 3, 0.0, 0.5), 1.5);
  EXPECT_EQ(output, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  // Whole groups of eight end exactly at start + count × step.
  std::vector<float> block(24);
  // Neither 0.1 nor 0.3 is exact in binary, so a position built by repeated addition could drift
  // from this product; the comparison allows no tolerance.
  EXPECT_EQ(T::Get<S::RampFillFloat>()(block.data(), 24, 0.1, 0.3), 0.1 + 24 * 0.3);
}

TEST(VectorKernels, RampGainsReturnTheirDocumentedResults) {
  std::vector<float> input(19, 1.0f), output(19, 0.0f);
  EXPECT_NEAR(T::Get<S::RampGainFloat>()(output.data(), input.data(), 19, 0.5, 0.01), 0.5 + 19 * 0.01, 1e-14);
  // A negative count returns the starting gain and writes nothing, so the check below still sees
  // the first call's last sample, 0.5 + 18 × 0.01 = 0.68.
  EXPECT_EQ(T::Get<S::RampGainFloat>()(output.data(), input.data(), -4, 0.5, 0.01), 0.5);
  EXPECT_FLOAT_EQ(output[18], 0.68f);
  // This call adds to what the first one left in output, 0.68 + 0.68 = 1.36, so the calls must
  // stay in this order. Its result is 0, not the next gain.
  EXPECT_EQ(T::Get<S::RampGainAddFloat>()(output.data(), input.data(), 19, 0.5, 0.01), 0);
  EXPECT_FLOAT_EQ(output[18], 1.36f);
}

TEST(VectorKernels, ExponentialGainWithFactorZeroKeepsOnlyTheFirstSample) {
  const std::vector<float> input{3.0f, -2.0f, 5.0f, 7.0f};
  std::vector<float> output(4);
  // Sample i is scaled by the factor to the power i, and the first by 1 whatever the factor. With
  // 0.5 the last sample is 7 × 0.125 = 0.875.
  T::Get<S::ExponentialGainFloat>()(output.data(), input.data(), 4, 0.0);
  EXPECT_EQ(output, (std::vector<float>{3.0f, 0.0f, 0.0f, 0.0f}));
  T::Get<S::ExponentialGainFloat>()(output.data(), input.data(), 4, 1.0);
  EXPECT_EQ(output, input);
  T::Get<S::ExponentialGainFloat>()(output.data(), input.data(), 4, 0.5);
  EXPECT_EQ(output, (std::vector<float>{3.0f, -1.0f, 1.25f, 0.875f}));
}

TEST(VectorKernels, NegateFlipsOnlyTheSignBit) {
  std::vector<float> data{0.0f, -0.0f, 1.5f, NaN, -Inf, 1e-40f, -3.0f, 2.0f, 4.0f, -NaN, 8.0f};
  const std::vector<float> original = data;
  T::Get<S::NegateFloat>()(data.data(), 11);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Bit patterns are compared because a NaN never equals itself and 0.0 equals -0.0, so a
    // comparison by value would miss a wrong sign on zero.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(data[i]), std::bit_cast<std::uint32_t>(original[i]) ^ 0x80000000u) << i;
  }
  T::Get<S::NegateFloat>()(data.data(), 11);
  for (std::size_t i = 0; i < data.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(data[i]), std::bit_cast<std::uint32_t>(original[i])) << i;
  }
}

TEST(VectorKernels, LinearCurvesOfSlopeOneAndOffsetZeroCopy) {
  // The offset comes first and the slope second: the curve {1, 2} below maps 0.5 to 1 + 2 × 0.5 =
  // 2.
  const LinearCurve identity{0.0, 1.0};
  const std::vector<float> input{1.0f, -2.5f, 3.25f, NaN, 0.0f, -0.0f, 7.0f, 8.0f, 9.5f};
  std::vector<float> output(9);
  T::Get<S::LinearMapFloat>()(&identity, output.data(), input.data(), 9);
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_TRUE(output[i] == input[i] || (std::isnan(output[i]) && std::isnan(input[i]))) << i;
  }
  const LinearCurve line{1.0, 2.0};
  T::Get<S::LinearRampFloat>()(&line, output.data(), 0.5, 0.25, 3);
  EXPECT_EQ(std::vector<float>(output.begin(), output.begin() + 3), (std::vector<float>{2.0f, 2.5f, 3.0f}));
}

// The sliding maximum's two scans against their plain loops, bit for bit: runs of every length up
// to 37 from four offsets, over values where the first of equal ones must stay (+0 and -0), the
// infinities, NaNs (which a plain loop never keeps as the running value) and denormals; in place
// and apart.
TEST(VectorKernels, SlidingMaximumScansAreThePlainLoopsBitForBit) {
  const float pool[] = {0.0f, -0.0f, 0.25f, 0.5f, -Inf, Inf, NaN, 1e-40f, -1e-40f, 0.25f, 3.0f, -2.0f};
  std::uint32_t seed = 1;
  const auto next = [&] {
    // The index comes from the high bits, as the low bits of such a generator repeat after short
    // periods. The fixed seed makes every run draw the same values.
    seed = seed * 1664525u + 1013904223u;
    return pool[(seed >> 16) % std::size(pool)];
  };
  const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
  };
  for (const bool withNaN : {false, true}) {
    for (int count = 0; count <= 37; ++count) {
      for (int offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(testing::Message() << "count " << count << " offset " << offset << " NaN " << withNaN);
        // Four spare elements leave at least one untouched behind the run even at offset 3, so the
        // whole-vector comparisons also catch writes outside it.
        std::vector<float> input(count + 4), later(count + 4), block(count + 4);
        for (int k = 0; k < count + 4; ++k) {
          do {
            // Only input is kept free of NaN in the first pass; later and block may hold one in
            // both.
            input[k] = next();
          } while (!withNaN && std::isnan(input[k]));
          later[k] = next();
          block[k] = next();
        }
        for (const float start : {-Inf, 0.0f, -0.0f, 0.25f}) {
          std::vector<float> kept(count + 4, 7.0f), expectedKept = kept;
          std::vector<float> output(count + 4, 7.0f), expected = output;
          float running = start;
          for (int k = offset; k < offset + count; ++k) {
            expectedKept[k] = input[k];
            // std::max returns its first argument unless that is smaller, so an equal zero keeps
            // the sign already held and a NaN input is dropped.
            running = std::max(running, input[k]);
            // Here later comes first, so its NaN does reach the output, and on a tie its zero is
            // the one kept.
            expected[k] = std::max(later[k], running);
          }
          const float result = T::Get<S::RunningMaximumFloat>()(input.data() + offset, later.data() + offset,
                                                                 kept.data() + offset, output.data() + offset, count, start);
          EXPECT_EQ(std::bit_cast<std::uint32_t>(result), std::bit_cast<std::uint32_t>(running));
          EXPECT_TRUE(same(output, expected));
          EXPECT_TRUE(same(kept, expectedKept));
          // With output over input, each sample must be read and stored in kept before its place
          // is overwritten.
          std::vector<float> inPlace = input;
          T::Get<S::RunningMaximumFloat>()(inPlace.data() + offset, later.data() + offset, kept.data() + offset,
                                           inPlace.data() + offset, count, start);
          std::vector<float> expectedInPlace = input;
          std::copy(expected.begin() + offset, expected.begin() + offset + count, expectedInPlace.begin() + offset);
          EXPECT_TRUE(same(inPlace, expectedInPlace));
        }
        std::vector<float> tails = block, expectedTails = block;
        // Going backwards, each element takes the maximum of itself and its already updated
        // successor: 1, 3, 2 becomes 3, 3, 2. A NaN stays in its place and hides what follows it:
        // 1, NaN, 5 is left unchanged. Counts of 0 and 1 skip the loop.
        for (int j = offset + count - 2; j >= offset; --j) {
          expectedTails[j] = std::max(expectedTails[j], expectedTails[j + 1]);
        }
        T::Get<S::TrailingMaximumFloat>()(tails.data() + offset, count);
        EXPECT_TRUE(same(tails, expectedTails));
        // Expectations do not end the test, so this stops at the first failing combination instead
        // of repeating the failure for those that follow.
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace

}  // namespace vector_kernels_test
