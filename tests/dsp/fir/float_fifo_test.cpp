/*
 * Checks a float ring queue, first with long random runs mirrored in a deque, then with small
 * cases worked out by hand. Pushed values mostly count upwards, so a lost, repeated or swapped
 * sample shows at once. The ring length is watched beside the contents, because it tells when the
 * queue had to grow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "dsp/fir/YFloatFifo.h"

namespace {

// Pushes and pops of random sizes, checked sample by sample against a deque.
void RunAgainstDeque(YFloatFifo& fifo, std::mt19937& random, int steps, int largest, bool constants) {
  std::deque<float> expected;
  std::uniform_int_distribution<int> size(0, largest);
  // Starting at 1 keeps the values apart from the zeros of a short pop. At most 4000 × 600 steps
  // up stay well below 2^24, so each value is exact in float.
  float next = 1.0f;
  std::vector<float> block(static_cast<std::size_t>(largest) + 1);
  for (int step = 0; step < steps; ++step) {
    const int n = size(random);
    if (random() % 2 == 0) {
      // A constant run repeats one value, then moves to the next so that neighbouring runs differ.
      if (constants && random() % 3 == 0) {
        fifo.PushConstant(next, n);
        expected.insert(expected.end(), static_cast<std::size_t>(n), next);
        next += 1.0f;
      } else {
        for (int i = 0; i < n; ++i) block[static_cast<std::size_t>(i)] = next++;
        fifo.Push(block.data(), n);
        expected.insert(expected.end(), block.begin(), block.begin() + n);
      }
    } else {
      // Never pops more than is queued; popping beyond the count has its own test.
      const int taken = std::min<int>(n, static_cast<int>(expected.size()));
      fifo.Pop(block.data(), taken);
      for (int i = 0; i < taken; ++i) {
        ASSERT_EQ(block[static_cast<std::size_t>(i)], expected.front()) << "step " << step << " sample " << i;
        expected.pop_front();
      }
    }
    ASSERT_EQ(fifo.GetCount(), static_cast<int>(expected.size())) << "step " << step;
  }
}

}  // namespace

TEST(FloatFifo, KeepsTheOrderThroughWrapsAndGrowth) {
  for (const int largest : {1, 3, 17, 100, 600}) {
    SCOPED_TRACE(largest);
    std::mt19937 random(static_cast<unsigned>(largest));
    YFloatFifo fifo;
    RunAgainstDeque(fifo, random, 4000, largest, true);
  }
}

TEST(FloatFifo, PushBeyondTheWrappedGapLinearisesInOrder) {
  YFloatFifo fifo;
  const float first[6] = {1, 2, 3, 4, 5, 6};
  fifo.Push(first, 6);
  // Six samples take a ring of eight, which the positions in the following steps depend on.
  ASSERT_EQ(fifo.GetRingLength(), 8);
  float out[8];
  fifo.Pop(out, 4);
  const float second[4] = {7, 8, 9, 10};
  fifo.Push(second, 4);  // 7 and 8 fill the end, 9 and 10 wrap to the start
  EXPECT_TRUE(fifo.IsWrapped());
  EXPECT_EQ(fifo.GetRingLength(), 8);
  const float third[3] = {11, 12, 13};
  fifo.Push(third, 3);  // the gap holds two: the ring is made contiguous and grows
  EXPECT_FALSE(fifo.IsWrapped());
  EXPECT_EQ(fifo.GetRingLength(), 16);
  // Six were queued and three came in; nine no longer fit in eight, hence the ring of 16. The
  // eight popped next are 5 to 12, across the old wrap and into the third push.
  ASSERT_EQ(fifo.GetCount(), 9);
  fifo.Pop(out, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 5.0f + i) << i;
}

TEST(FloatFifo, AReservedQueueNeverGrows) {
  YFloatFifo fifo;
  fifo.Reserve(64);
  const int ring = fifo.GetRingLength();
  std::mt19937 random(7);
  // At most 32 samples wait before each push of up to 32.
  std::vector<float> block(64, 0.5f);
  for (int step = 0; step < 5000; ++step) {
    fifo.Push(block.data(), static_cast<int>(random() % 33));
    // Leaves 0 to 32 samples queued. With 50 waiting, 18 to 50 are popped, so the next push of up
    // to 32 stays within the reserved 64.
    const int keep = static_cast<int>(random() % static_cast<unsigned>(std::min(fifo.GetCount(), 32) + 1));
    fifo.Pop(block.data(), fifo.GetCount() - keep);
  }
  EXPECT_EQ(fifo.GetRingLength(), ring);
}

TEST(FloatFifo, APopBeyondTheCountGivesZerosForTheMissingSamples) {
  YFloatFifo fifo;
  const float values[2] = {3, 4};
  fifo.Push(values, 2);
  // Filled with 9 so that the two missing samples must be written as zeros, not left alone.
  float out[4] = {9, 9, 9, 9};
  fifo.Pop(out, 4);
  EXPECT_EQ(out[0], 3.0f);
  EXPECT_EQ(out[1], 4.0f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_EQ(out[3], 0.0f);
  // The count stops at zero and does not fall to −2.
  EXPECT_EQ(fifo.GetCount(), 0);
}
