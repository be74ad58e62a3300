#include "dsp/primitives/YMovingAverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "dsp/primitives/ResampleArrayLinear.h"
#include "support/AllocationCounter.h"

namespace {

TEST(MovingAverage, AveragesTheLastLengthSamples) {
  YMovingAverage average;
  average.SetLength(4.9);
  EXPECT_EQ(average.GetLength(), 4);
  const float ones[4] = {1, 1, 1, 1};
  float output[4];
  average.Process(ones, output, 4);
  EXPECT_EQ(std::vector<float>(output, output + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(MovingAverage, MatchesAWindowSumAndClipsTheResidueAtZero) {
  std::mt19937 random(2);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  for (int length : {1, 3, 8, 9, 100}) {
    SCOPED_TRACE(length);
    YMovingAverage average;
    average.SetLength(length);
    std::vector<float> input(1000);
    for (float& x : input) x = uniform(random) * uniform(random);
    std::vector<float> output(1000);
    average.Process(input.data(), output.data(), 1000);
    for (int i = 0; i < 1000; ++i) {
      double sum = 0.0;
      for (int k = std::max(0, i - length + 1); k <= i; ++k) sum += input[k];
      ASSERT_NEAR(output[i], sum / length, 1e-6) << i;
      ASSERT_GE(output[i], 0.0f);
    }
  }
  // Squares of a signal that falls silent: the running sum may keep a rounding residue below
  // zero, the output never does.
  YMovingAverage average;
  average.SetLength(16);
  std::vector<float> loud(200, 0.0f);
  for (int i = 0; i < 100; ++i) loud[i] = 0.3f + 1e-3f * static_cast<float>(i % 7);
  std::vector<float> output(200);
  average.Process(loud.data(), output.data(), 200);
  for (int i = 116; i < 200; ++i) EXPECT_GE(output[i], 0.0f) << i;
}

TEST(MovingAverage, CarriesItsWindowAcrossCallsSplitAnywhere) {
  constexpr int N = 2000;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::vector<float> input(N);
  for (float& x : input) x = uniform(random);
  for (int length : {1, 5, 8, 9, 300}) {
    SCOPED_TRACE(length);
    YMovingAverage whole, split;
    whole.SetLength(length);
    split.SetLength(length);
    std::vector<float> a(N), b(N);
    whole.Process(input.data(), a.data(), N);
    for (int done = 0; done < N;) {
      const int n = std::min(N - done, static_cast<int>(random() % 37));
      split.Process(input.data() + done, b.data() + done, n);
      done += n;
    }
    EXPECT_EQ(a, b);
  }
}

// The block form against the one-sample form it stands for, bit for bit: the same sums in the same
// order whatever the window's position, in place or not, the sum and position carried on.
TEST(MovingAverage, ProcessGivesPushOneOverTheLengthBitForBit) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  for (int length : {1, 2, 7, 8, 9, 64, 301}) {
    SCOPED_TRACE(length);
    YMovingAverage block, single;
    block.SetLength(length);
    single.SetLength(length);
    for (int round = 0; round < 40; ++round) {
      const int n = static_cast<int>(random() % 700);
      std::vector<float> input(static_cast<std::size_t>(n));
      for (float& x : input) x = uniform(random) * uniform(random);
      std::vector<float> expected(input.size());
      for (int i = 0; i < n; ++i) {
        const auto mean = static_cast<float>(single.PushOne(input[static_cast<std::size_t>(i)]));
        const float scaled = mean * static_cast<float>(single.GetInverseLength());
        expected[static_cast<std::size_t>(i)] = scaled < 0.0f ? 0.0f : scaled;
      }
      std::vector<float> output = input;
      if (round % 2 == 0) {
        block.Process(output.data(), output.data(), n);
      } else {
        block.Process(input.data(), output.data(), n);
      }
      ASSERT_EQ(output, expected) << "round " << round;
      ASSERT_EQ(block.GetSum(), single.GetSum());
      ASSERT_EQ(block.GetIndex(), single.GetIndex());
    }
  }
}

TEST(MovingAverage, LengthsAreWholeAndAtLeastOne) {
  YMovingAverage average;
  for (double length : {0.0, -3.0, 0.7, std::numeric_limits<double>::quiet_NaN()}) {
    average.SetLength(length);
    EXPECT_EQ(average.GetLength(), 1) << length;
  }
  average.SetLength(9.0);  // beyond the inline ring
  EXPECT_EQ(average.GetLength(), 9);
  const float x[3] = {3, 6, 9};
  float y[3];
  average.Process(x, y, 3);
  EXPECT_FLOAT_EQ(y[2], 2.0f);
  average.SetLength(9.5);  // unchanged: nothing happens
  EXPECT_DOUBLE_EQ(average.GetSum(), 18.0);
  average.SetLength(2.0);  // back inside: a new, empty window
  EXPECT_EQ(average.GetSum(), 0.0);
  average.Free();
  EXPECT_EQ(average.GetLength(), 1);
}

TEST(MovingAverage, PushFillsTheWindowWithoutOutput) {
  YMovingAverage average;
  average.SetLength(3);
  const float few[2] = {3, 6};
  average.Push(few, 2);
  EXPECT_DOUBLE_EQ(average.GetSum(), 9.0);
  const float many[5] = {1, 2, 3, 4, 5};
  average.Push(many, 5);  // the last three replace the window
  EXPECT_DOUBLE_EQ(average.GetSum(), 12.0);
  EXPECT_EQ(average.GetIndex(), 0);
  const float next[1] = {6};
  float y[1];
  average.Process(next, y, 1);  // 4 leaves, 6 enters
  EXPECT_FLOAT_EQ(y[0], 5.0f);
  average.Reset();
  EXPECT_EQ(average.GetSum(), 0.0);
  average.Process(next, y, 1);
  EXPECT_FLOAT_EQ(y[0], 2.0f);
}

TEST(MovingAverage, SetLengthKeepStretchesTheWindow) {
  YMovingAverage average;
  average.SetLength(3);
  const float values[4] = {9, 1, 2, 3};  // the last three fill the window
  average.Push(values, 4);
  average.SetLengthKeep(5, true);
  EXPECT_EQ(average.GetLength(), 5);
  EXPECT_EQ(average.GetIndex(), 0);
  EXPECT_EQ(std::vector<float>(average.GetRing(), average.GetRing() + 5),
            (std::vector<float>{1, 1.5f, 2, 2.5f, 3}));
  EXPECT_DOUBLE_EQ(average.GetSum(), 10.0);

  // Grown past the inline ring, then shrunk with negative samples raised to 0.
  const float mixed[5] = {-4, 2, -4, 2, -4};
  average.Push(mixed, 5);
  average.SetLengthKeep(12, false);
  EXPECT_EQ(average.GetLength(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_GE(average.GetRing()[i], 0.0f) << i;
  average.SetLengthKeep(3, true);
  EXPECT_EQ(average.GetLength(), 3);
  EXPECT_EQ(average.GetRing()[0], 0.0f);
}

// A window whose oldest sample sits mid-ring, stretched either way: the ring holds the last samples
// oldest first, stretched as an array is, and the sum is theirs.
TEST(MovingAverage, SetLengthKeepStretchesTheLastSamplesOldestFirst) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-1.0f, 3.0f);
  for (int newLength : {61, 20, 37}) {
    for (bool keep : {false, true}) {
      SCOPED_TRACE(testing::Message() << newLength << " keep " << keep);
      YMovingAverage average;
      average.SetLength(37);
      std::vector<float> pushed(60);
      for (float& x : pushed) x = uniform(random);
      average.Push(pushed.data(), 50);
      for (int i = 50; i < 60; ++i) average.PushOne(pushed[i]);
      ASSERT_EQ(average.GetIndex(), 10);

      std::vector<float> expected(pushed.end() - 37, pushed.end());
      expected.resize(std::max(37, newLength));
      ResampleArrayLinear(expected.data(), 37, newLength);
      expected.resize(newLength);
      double total = 0.0;
      for (float& x : expected) {
        if (!keep) x = std::max(0.0f, x);
        total += x;
      }
      average.SetLengthKeep(newLength, keep);
      EXPECT_EQ(average.GetIndex(), 0);
      EXPECT_EQ(std::vector<float>(average.GetRing(), average.GetRing() + newLength), expected);
      EXPECT_EQ(average.GetSum(), static_cast<double>(static_cast<float>(total)));
    }
  }
}

// Once grown, a ring keeps its block through shorter lengths, the inline ones too: an owner
// that sets its longest length at set-up changes lengths on the audio thread without the heap.
TEST(MovingAverage, LengthsWithinTheLongestSoFarTakeNothingFromTheHeap) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer build";
  YMovingAverage average;
  average.SetLength(4096);
  std::vector<float> ones(5000, 1.0f);
  AllocationCounter counter;
  for (double length : {100.0, 5.0, 3000.0, 1.0, 4096.0}) {
    average.SetLengthKeep(length, false);
    average.Process(ones.data(), ones.data(), 5000);
    average.SetLength(length);
  }
  EXPECT_EQ(counter.GetCount(), 0);
}

// Room reserved for a longer window leaves the window as it is, from the inline ring and from a
// heap ring alike, and later lengths within the room take nothing from the heap.
TEST(MovingAverage, ReservedRoomKeepsTheWindowAndServesLaterLengths) {
  for (double first : {4.0, 100.0}) {
    YMovingAverage average;
    average.SetLength(first);
    std::vector<float> ramp(200);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
    average.Push(ramp.data(), 200);
    const double sum = average.GetSum();
    average.Reserve(4096.0);
    EXPECT_EQ(average.GetLength(), static_cast<int>(first));
    EXPECT_EQ(average.GetSum(), sum);
    EXPECT_EQ(average.GetRing()[0], 200.0f - static_cast<float>(first)) << first;
    if (!AllocationCounter::kAvailable) continue;
    AllocationCounter counter;
    for (double length : {4096.0, 5.0, 3000.0}) {
      average.SetLength(length);
      average.SetLengthKeep(length / 2.0, false);
    }
    EXPECT_EQ(counter.GetCount(), 0) << first;
  }
}

}  // namespace
