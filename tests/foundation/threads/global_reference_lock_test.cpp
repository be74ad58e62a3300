#include "foundation/threads/GlobalReferenceLock.h"

#include <gtest/gtest.h>

#include <thread>

#include "foundation/system/YLibraryGlobals.h"

namespace {

bool ReferenceLockIsFreeForAnotherThread() {
  bool acquired = false;
  std::thread([&] {
    YCriticalSection& section = YLibraryGlobals::Get().GetReferenceLock();
    acquired = section.Lock(false, true);
    if (acquired) section.Unlock(true);
  }).join();
  return acquired;
}

TEST(GlobalReferenceLockThreads, EffectiveOnlyWhileTheFrameworkRuns) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  ASSERT_FALSE(globals.IsRunning());
  GlobalReferenceLock::Enter();  // before the start: nothing, and no Leave needed
  EXPECT_TRUE(ReferenceLockIsFreeForAnotherThread());

  globals.Start();
  globals.Start();
  EXPECT_TRUE(globals.IsRunning());
  GlobalReferenceLock::Enter();
  GlobalReferenceLock::Enter();
  EXPECT_FALSE(ReferenceLockIsFreeForAnotherThread());
  GlobalReferenceLock::Leave();
  EXPECT_FALSE(ReferenceLockIsFreeForAnotherThread());
  GlobalReferenceLock::Leave();
  EXPECT_TRUE(ReferenceLockIsFreeForAnotherThread());

  globals.Stop();
  EXPECT_FALSE(globals.IsRunning());
  GlobalReferenceLock::Enter();
  EXPECT_TRUE(ReferenceLockIsFreeForAnotherThread());
}

}  // namespace
