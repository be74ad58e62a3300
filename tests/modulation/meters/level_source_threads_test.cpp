#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "LevelSourceFixtures.h"
#include "foundation/threads/YExclusiveLock.h"

namespace {

TEST(LevelSourceThreads, TheFeederMeasuresWhileTheDisplayResizesAndCopiesTheHistory) {
  LevelSourceFixture fixture(2, 0.0f, 100);
  YExclusiveLock lock;
  fixture.source.HistoryLock = &lock;
  fixture.owner.blockLength = 64;

  std::atomic<bool> done = false;
  std::thread feeder([&] {
    std::vector<float> left(100), right(100);
    for (int i = 0; i < 100; ++i) {
      left[i] = 0.5f * (i % 2 ? 1.0f : -1.0f);
      right[i] = 0.25f;
    }
    while (!done.load()) {
      fixture.source.SetChannelInput(0, left.data(), 100);
      fixture.source.SetChannelInput(1, right.data(), 100);
    }
  });

  std::vector<float> history;
  int copies = 0;
  // A feeder that never pauses can win every try of a loaded machine's 2000 refreshes: the display
  // refreshes on until it has copied once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int update = 0; update < 2000 || (copies == 0 && std::chrono::steady_clock::now() < deadline); ++update) {
    const int length = update % 2 ? 300 : 100;
    // The display never waits: a busy lock is tried again at the next refresh.
    if (lock.Lock(false, true)) {
      fixture.source.SetHistoryLength(length);
      if (update % 7 == 0) fixture.source.AlignHistory(update % length);
      lock.Unlock(true);
    }
    std::int32_t position = 0;
    if (fixture.source.CopyHistory(history, position)) {
      ++copies;
      for (float entry : history) EXPECT_TRUE(entry == 0.0f || entry == 0.5f) << entry;
    }
    const double level = fixture.source.Level();
    EXPECT_TRUE(level == 0.0 || level == 0.5) << level;
    EXPECT_LE(fixture.source.ChannelLevel(1), 0.25);
  }
  done.store(true);
  feeder.join();
  EXPECT_GT(copies, 0);
  EXPECT_EQ(fixture.source.Maximum(), 0.5);
}

}  // namespace
