#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/threads/YExclusiveLock.h"
#include "gui/controls/display/YLevelHistoryMeter.h"
#include "tests/modulation/meters/LevelSourceFixtures.h"

namespace {

// The audio thread feeds a stereo source while the GUI thread refreshes its history meter at
// lengths alternating 100 and 300. The GUI side never waits for the source's lock.
TEST(MeterThreads, TheFeederFillsASourceWhileItsMetersRefreshAndResizeTheHistory) {
  LevelSourceFixture fixture(2, 0.0f, 0);
  YExclusiveLock lock;
  fixture.source.HistoryLock = &lock;
  fixture.owner.blockLength = 64;
  YLevelHistoryMeter history(YString("History"));
  history.Source = &fixture.source;

  std::atomic<bool> done = false;
  std::thread feeder([&] {
    std::vector<float> left(100), right(100);
    for (int i = 0; i < 100; ++i) {
      left[i] = 0.5f * (i % 2 ? 1.0f : -1.0f);
      right[i] = 0.25f;
    }
    const float* channels[] = {left.data(), right.data()};
    while (!done.load()) fixture.source.Process(channels, 100, 2);
  });

  int loaded = 0;
  for (int update = 0; update < 2000; ++update) {
    history.Update(update % 2 ? 300 : 100);
    const std::vector<float>& series = history.Graph.FirstSeries;
    if (series.size() > 1) ++loaded;
    for (float value : series) EXPECT_TRUE(value == 0.0f || value == 0.5f) << value;
  }
  done.store(true);
  feeder.join();
  EXPECT_GT(loaded, 0);
  EXPECT_EQ(fixture.source.Maximum(), 0.5);
}

}  // namespace
