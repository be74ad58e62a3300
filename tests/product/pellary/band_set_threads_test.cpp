#include "product/pellary/PellaryBandSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/threads/YCriticalSection.h"

namespace {

// The editor holds the band set's lock on its own thread while the audio thread's blocks run:
// a block keeps the filters it has, and the first block after the release designs the change.
TEST(PellaryBandSetThreads, ABlockUnderAHeldLockKeepsTheOldFiltersAndTheNextOneRedesigns) {
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  auto* band = new PellaryBand;
  band->X = 3.0;
  band->Y = 6.0;
  band->RefreshProcessingValues();
  set.GetBandList().Bands.Append(band);
  set.BandCount = 1;
  set.SetFormat(2, 48000.0);
  // One block as the module runs it: a design when something changed.
  auto block = [&] {
    if (set.Changed.exchange(false)) set.UpdateFilters();
  };
  block();
  ASSERT_EQ(set.Processors.FilterCount, 1);
  const double before = set.Processors.Filters[0].Cascades[0].GetSections()[0].frequency;

  std::mutex mutex;
  std::condition_variable signal;
  bool held = false;
  bool release = false;
  std::thread editor([&] {
    lock.Lock(true, true);
    // The edit the held lock guards.
    band->ProcessingFrequency = 2.0;
    {
      std::lock_guard<std::mutex> guard(mutex);
      held = true;
    }
    signal.notify_all();
    std::unique_lock<std::mutex> wait(mutex);
    signal.wait(wait, [&] { return release; });
    set.Changed.store(true);
    lock.Unlock(true);
  });
  {
    std::unique_lock<std::mutex> wait(mutex);
    signal.wait(wait, [&] { return held; });
  }
  set.Changed.store(true);
  block();
  EXPECT_TRUE(set.Changed.load()) << "the design waits for the next block";
  EXPECT_EQ(set.Processors.Filters[0].Cascades[0].GetSections()[0].frequency, before);
  {
    std::lock_guard<std::mutex> guard(mutex);
    release = true;
  }
  signal.notify_all();
  editor.join();
  block();
  EXPECT_FALSE(set.Changed.load());
  EXPECT_NEAR(set.Processors.Filters[0].Cascades[0].GetSections()[0].frequency, 100.0, 1e-9);
}

}  // namespace
