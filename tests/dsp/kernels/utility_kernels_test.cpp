// The position ramp, the cubic resampler and the byte scrambler through the table.

#include <gtest/gtest.h>

#include "foundation/memory/TransformBytes.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

struct RampRow {
  int count;
  std::int64_t start, step, limit;
  std::vector<std::int64_t> stored;
  int reported;
  std::int64_t returned;
};

void PrintTo(const RampRow& row, std::ostream* os) {
  *os << "count " << row.count << " start " << row.start << " step " << row.step << " limit " << row.limit;
}

TEST(PositionRampFill, ReportsThePositionsWhoseSuccessorStaysWithinTheLimit) {
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  const RampRow rows[] = {
      {10, 0, 1, 2, {0, 1, 2}, 2, 3},
      {4, 0, 1, 100, {0, 1, 2, 3}, 4, 4},
      {3, 5, 2, 10, {5, 7, 9}, 2, 11},
      {3, 5, 2, 11, {5, 7, 9}, 3, 11},
      {1, 50, 1, 2, {50}, 0, 51},
      {0, 7, 1, 2, {}, 0, 7},
      {-3, 7, 1, 2, {}, 0, 7},
      {5, 10, -3, 20, {10, 7, 4, 1, -2}, 5, -5},
      {5, 10, -3, 0, {10}, 0, 7},
      // An advance beyond the 64-bit range ends the run like one beyond the limit.
      {4, Max - 1, 1, Max, {Max - 1, Max}, 1, Max},
  };
  for (const RampRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row));
    std::vector<std::int64_t> positions(std::max(row.count, 1), -99);
    int reported = -1;
    const std::int64_t returned =
        T::Get<S::PositionRampFill>()(positions.data(), row.count, row.start, row.step, row.limit, &reported);
    EXPECT_EQ(reported, row.reported);
    for (std::size_t i = 0; i < row.stored.size(); ++i) EXPECT_EQ(positions[i], row.stored[i]) << i;
    if (row.stored.size() < positions.size()) {
      EXPECT_EQ(positions[row.stored.size()], -99);
    }
    if (row.start != Max - 1) {
      EXPECT_EQ(returned, row.returned);
    }
  }
}

// An input block on the heap of exactly its length, so a read past either end is caught.
std::unique_ptr<float[]> Block(const std::vector<float>& values) {
  std::unique_ptr<float[]> block(new float[values.size()]);
  for (std::size_t i = 0; i < values.size(); ++i) block[i] = values[i];
  return block;
}

TEST(ResampleCubicFloat, ReadsTheInputAtItsSamplesAndBetweenThem) {
  const std::vector<float> ramp = {0, 1, 2, 3, 4, 5, 6, 7};
  const auto input = Block(ramp);
  float output[8];
  // Whole steps give the samples back.
  T::Get<S::ResampleCubicFloat>()(output, 8, input.get(), 8, 0.0, 1.0);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(output[i], static_cast<float>(i)) << i;
  // A straight line stays straight between its samples away from the ends.
  T::Get<S::ResampleCubicFloat>()(output, 8, input.get(), 8, 1.25, 0.5);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(output[i], 1.25 + 0.5 * i, 1e-5) << i;
}

TEST(ResampleCubicFloat, StaysInsideItsInputAtBothEnds) {
  const auto input = Block({1.0f, 2.0f, 4.0f});
  float output[6];
  // Before the first sample the output is 0; from it to the last, the missing neighbours are the
  // end samples.
  T::Get<S::ResampleCubicFloat>()(output, 6, input.get(), 3, -1.5, 0.5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(output[i], 0.0f) << i;  // positions −1.5 to −0.5
  EXPECT_FLOAT_EQ(output[3], 1.0f);  // position 0
  EXPECT_FLOAT_EQ(output[5], 2.0f);  // position 1
  const auto single = Block({0.5f});
  // Positions 0 to 0.75 are reported; 1.0 is not, as its successor passes the end.
  T::Get<S::ResampleCubicFloat>()(output, 6, single.get(), 1, 0.0, 0.25);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(output[i], 0.5f) << i;
  EXPECT_EQ(output[4], 0.0f);
}

TEST(ResampleCubicFloat, ZeroesWhatItCannotReach) {
  const auto input = Block({1.0f, 1.0f, 1.0f, 1.0f});
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    int length;
    double start, step;
    int nonZero;
  };
  const Row rows[] = {
      {4, 0.0, 1.0, 4}, {4, 3.0, -1.0, 4}, {4, 5.0, 1.0, 0},   {0, 0.0, 1.0, 0},
      {4, NaN, 1.0, 0}, {4, 0.0, NaN, 0},  {4, 1e300, 1.0, 0},
  };
  for (const Row& row : rows) {
    float output[6] = {9, 9, 9, 9, 9, 9};
    T::Get<S::ResampleCubicFloat>()(output, 6, input.get(), row.length, row.start, row.step);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(output[i], i < row.nonZero ? 1.0f : 0.0f) << row.length << " " << row.start << " " << i;
    }
  }
}

TEST(ResampleCubicFloat, LongBlocksMatchAnUnbrokenRamp) {
  // Past 1024 positions the ramp continues in further chunks; it must not matter where they meet.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> values(3000);
  for (float& v : values) v = uniform(random);
  const auto input = Block(values);
  const double step = 0.7312;
  std::vector<float> whole(5000);
  T::Get<S::ResampleCubicFloat>()(whole.data(), 5000, input.get(), 3000, 0.3, step);
  // The same positions asked for one at a time.
  const auto fixedStart = static_cast<std::int64_t>(0.3 * 4294967296.0);
  const auto fixedStep = static_cast<std::int64_t>(step * 4294967296.0);
  for (int i = 0; i < 5000; i += 97) {
    const std::int64_t p = fixedStart + i * fixedStep;
    float one = 0.0f;
    T::Get<S::ResampleCubicFloat>()(&one, 1, input.get(), 3000, static_cast<double>(p) / 4294967296.0, step);
    if (p + fixedStep <= (std::int64_t{3000} << 32)) {
      EXPECT_EQ(whole[i], one) << i;
    }
  }
  EXPECT_NE(whole[4000], 0.0f);
  EXPECT_EQ(whole[4200], 0.0f);  // 4200 × 0.7312 is past the input
}

TEST(XorScrambleBytes, IsItsOwnInverseAndCanBeSplitAnywhere) {
  std::vector<std::uint8_t> plain(300);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::vector<std::uint8_t> whole = plain;
  std::uint8_t key = 0x5C;
  EXPECT_EQ(T::Get<S::XorScrambleBytes>()(whole.data(), 300, &key), 0);
  const std::uint8_t endKey = key;
  EXPECT_NE(whole, plain);

  for (int split : {0, 1, 17, 299, 300}) {
    std::vector<std::uint8_t> pieces = plain;
    std::uint8_t k = 0x5C;
    T::Get<S::XorScrambleBytes>()(pieces.data(), split, &k);
    T::Get<S::XorScrambleBytes>()(pieces.data() + split, 300 - split, &k);
    EXPECT_EQ(pieces, whole) << split;
    EXPECT_EQ(k, endKey) << split;
  }
  key = 0x5C;
  T::Get<S::XorScrambleBytes>()(whole.data(), 300, &key);
  EXPECT_EQ(whole, plain);

  // The key moves on by the shared constants after every byte.
  std::uint8_t zero[2] = {0, 0};
  std::uint8_t k = 0x10;
  T::Get<S::XorScrambleBytes>()(zero, 2, &k);
  EXPECT_EQ(zero[0], 0x10);
  EXPECT_EQ(zero[1], static_cast<std::uint8_t>((0x10 + kTransformKeyAddend) ^ kTransformKeyMask));
  std::uint8_t untouched = 0x42;
  T::Get<S::XorScrambleBytes>()(zero, 0, &untouched);
  EXPECT_EQ(untouched, 0x42);
}

}  // namespace
