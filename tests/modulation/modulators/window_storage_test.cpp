#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "dsp/delay/YDelayLine.h"
#include "dsp/primitives/YMovingAverage.h"
#include "modulation/modulators/YSlidingMaximum.h"
#include "support/AllocationCounter.h"

namespace {

// One kind of window driven through a common shape: a moved one and one that never moved see the
// same samples, so any sample the move loses or shifts shows in the outputs.
struct Window {
  std::function<void(float*, int)> process;
  // Room made aside for a longer window, then taken; false when nothing moved.
  std::function<bool(int longer)> takeRoom;
  std::function<int()> capacity;
};

template <class T>
Window Wrap(T& window, std::function<void(T&, float*, int)> process, std::function<void(T&, int)> reserve,
            std::function<int(const T&)> capacity) {
  Window w;
  w.process = [&window, process](float* samples, int n) { process(window, samples, n); };
  w.capacity = [&window, capacity] { return capacity(window); };
  w.takeRoom = [&window, reserve, capacity](int longer) {
    T room;
    reserve(room, longer);
    const int before = capacity(window);
    int allocations = 0;
    {
      AllocationCounter counter;
      window.TakeStorage(room);
      allocations = counter.GetCount();
    }
    EXPECT_EQ(allocations, 0) << "taking the room allocates nothing";
    return capacity(window) > before;
  };
  return w;
}

// Each window, part way through a stream, takes larger storage made aside: length and content stay,
// so its outputs go on bit for bit as those of a twin that never moved; a room no larger than its
// own storage changes nothing.
TEST(WindowStorage, TakenMidStreamTheOutputGoesOnUnchanged) {
  enum Kind { Average, Maximum, Delay };
  struct Row {
    const char* name;
    Kind kind;
    int length;
  };
  const Row rows[] = {{"moving average, inline ring", Average, 5},
                      {"moving average", Average, 300},
                      {"sliding maximum", Maximum, 300},
                      {"delay line", Delay, 300}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YMovingAverage averages[2];
    YSlidingMaximum maxima[2];
    YDelayLine lines[2];
    std::vector<Window> pair;
    for (int k = 0; k < 2; ++k) {
      if (row.kind == Average) {
        averages[k].SetLength(row.length);
        pair.push_back(Wrap<YMovingAverage>(
            averages[k], [](YMovingAverage& w, float* s, int n) { w.Process(s, s, n); },
            [](YMovingAverage& w, int n) { w.Reserve(n); }, [](const YMovingAverage& w) { return w.GetCapacity(); }));
      } else if (row.kind == Maximum) {
        maxima[k].SetLength(row.length, true);
        pair.push_back(Wrap<YSlidingMaximum>(
            maxima[k], [](YSlidingMaximum& w, float* s, int n) { w.Process(s, n); },
            [](YSlidingMaximum& w, int n) { w.SetLength(n, false); },
            [](const YSlidingMaximum& w) { return static_cast<int>(w.GetCapacity()); }));
      } else {
        lines[k].SetLength(row.length);
        pair.push_back(Wrap<YDelayLine>(
            lines[k], [](YDelayLine& w, float* s, int n) { w.ProcessInPlace(s, n); },
            [](YDelayLine& w, int n) { w.Reserve(n); }, [](const YDelayLine& w) { return w.GetCapacity(); }));
      }
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    const auto run = [&](int n) {
      std::vector<float> input(static_cast<std::size_t>(n));
      for (float& x : input) x = uniform(random);
      std::vector<float> moved = input, kept = input;
      pair[0].process(moved.data(), n);
      pair[1].process(kept.data(), n);
      return moved == kept;
    };
    // Part of a window, so that the move happens mid-block with a partly filled ring.
    ASSERT_TRUE(run(row.length + row.length / 3));
    EXPECT_FALSE(pair[0].takeRoom(1)) << "a smaller room is left alone";
    EXPECT_TRUE(pair[0].takeRoom(8 * row.length + 100));
    EXPECT_GE(pair[0].capacity(), 8 * row.length + 100);
    EXPECT_TRUE(run(3 * row.length + 17)) << "the same outputs after the move";
  }
}

// Room reserved in place, part way through a stream, keeps the window as it is (a set-up reserves
// in memories that may be running); room it has already allocates nothing.
TEST(WindowStorage, ReservedMidStreamTheOutputGoesOnUnchanged) {
  constexpr int kLength = 300;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::vector<float> input(4 * kLength);
  for (float& x : input) x = uniform(random);
  const auto allocations = [](const std::function<void()>& step) {
    AllocationCounter counter;
    step();
    return counter.GetCount();
  };

  YMovingAverage averages[2];
  YSlidingMaximum maxima[2];
  for (int k = 0; k < 2; ++k) {
    averages[k].SetLength(kLength);
    maxima[k].SetLength(kLength, true);
  }
  std::vector<float> a[2] = {input, input}, m[2] = {input, input};
  const int first = kLength + kLength / 3;
  for (int k = 0; k < 2; ++k) {
    averages[k].Process(a[k].data(), a[k].data(), first);
    maxima[k].Process(m[k].data(), first);
  }
  averages[0].Reserve(8 * kLength);
  maxima[0].Reserve(8 * kLength);
  EXPECT_GE(averages[0].GetCapacity(), 8 * kLength);
  EXPECT_EQ(maxima[0].GetCapacity(), 8 * kLength) << "reserved exactly";
  EXPECT_EQ(maxima[0].GetLength(), kLength);
  EXPECT_EQ(allocations([&] { averages[0].Reserve(8 * kLength); }), 0);
  EXPECT_EQ(allocations([&] { maxima[0].Reserve(kLength + 1); }), 0);
  const int rest = static_cast<int>(input.size()) - first;
  for (int k = 0; k < 2; ++k) {
    averages[k].Process(a[k].data() + first, a[k].data() + first, rest);
    maxima[k].Process(m[k].data() + first, rest);
  }
  EXPECT_TRUE(a[0] == a[1]) << "the moving average";
  EXPECT_TRUE(m[0] == m[1]) << "the sliding maximum";
}

}  // namespace
