#include "modulation/modulators/YSlidingMaximum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

namespace {

// The maximum of the last L levels by a plain walk over a window that starts as zeros (the levels
// are not negative, so an empty start gives the same).
std::vector<float> NaiveMaximum(const std::vector<float>& levels, std::int32_t length) {
  std::deque<float> window(static_cast<std::size_t>(length), 0.0f);
  std::vector<float> out;
  for (float v : levels) {
    window.pop_front();
    window.push_back(v);
    out.push_back(*std::max_element(window.begin(), window.end()));
  }
  return out;
}

// Levels as the detector feeds them (not negative), with runs that rise, fall and repeat, cut into
// blocks of changing sizes; the window length changes between cases without new memory for
// shorter ones.
TEST(SlidingMaximum, EqualsTheMaximumOfTheWindowAcrossBlocks) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> level(0.0f, 1.0f);
  std::vector<float> levels(5000);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::size_t phase = (i / 300) % 4;
    levels[i] = phase == 0 ? level(random) : phase == 1 ? 0.001f * static_cast<float>(i % 300)
                : phase == 2                            ? 1.0f - 0.003f * static_cast<float>(i % 300)
                                                        : 0.5f;
  }
  YSlidingMaximum maximum;
  for (std::int32_t length : {1, 2, 3, 17, 64, 257, 480, 64}) {
    maximum.SetLength(length, true);
    EXPECT_EQ(maximum.GetLength(), length);
    std::vector<float> samples = levels;
    std::size_t done = 0;
    for (std::int32_t block = 1; done < samples.size(); block = block * 3 % 509 + 1) {
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(block), samples.size() - done);
      maximum.Process(samples.data() + done, static_cast<std::int32_t>(n));
      done += n;
    }
    const std::vector<float> expected = NaiveMaximum(levels, length);
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], expected[i]) << length << " at " << i;
  }
  // Cleared, the window is zeros again.
  maximum.SetLength(4, true);
  std::vector<float> first = {0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f};
  maximum.Process(first.data(), 6);
  maximum.Clear();
  std::vector<float> again = {0.1f, 0.0f};
  maximum.Process(again.data(), 2);
  EXPECT_EQ(again, (std::vector<float>{0.1f, 0.1f}));
}

TEST(SlidingMaximum, RoomIsTheLengthUpToTwoThenTheNextPowerOfTwo) {
  struct Row {
    std::int32_t length, capacity;
  };
  for (const Row& row : {Row{1, 1}, Row{2, 2}, Row{3, 4}, Row{4, 4}, Row{5, 8}, Row{1000, 1024}}) {
    YSlidingMaximum maximum;
    maximum.SetLength(row.length, true);
    EXPECT_EQ(maximum.GetCapacity(), row.capacity) << row.length;
    // The spare room serves a longer window without new blocks, and the output stays exact.
    maximum.SetLength(row.capacity, false);
    EXPECT_EQ(maximum.GetCapacity(), row.capacity);
    std::vector<float> samples = {0.3f, 0.9f, 0.1f, 0.2f, 0.0f, 0.4f};
    const std::vector<float> input = samples;
    maximum.Process(samples.data(), static_cast<std::int32_t>(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::size_t from = i + 1 >= static_cast<std::size_t>(row.capacity) ? i + 1 - row.capacity : 0;
      EXPECT_EQ(samples[i], *std::max_element(input.begin() + from, input.begin() + i + 1)) << row.length << " " << i;
    }
  }
}

}  // namespace
