/*
 * Follows the global reference lock through the life of the framework: calls to Enter take the
 * lock only between Start and Stop. The order of steps matters, since the test changes
 * process-wide state and first requires that nothing has started it.
 */
#include "foundation/threads/GlobalReferenceLock.h"

#include <gtest/gtest.h>

#include "foundation/system/YLibraryGlobals.h"
#include "support/TryOnAnotherThread.h"

namespace {

// Asks from another thread because the holding thread may enter again and would see no difference.
bool ReferenceLockIsFreeForAnotherThread() {
  return TryOnAnotherThread(YLibraryGlobals::Get().GetReferenceLock(), true);
}

TEST(GlobalReferenceLockThreads, EffectiveOnlyWhileTheFrameworkRuns) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  ASSERT_FALSE(globals.IsRunning());
  GlobalReferenceLock::Enter();  // before the start: nothing, and no Leave needed
  EXPECT_TRUE(ReferenceLockIsFreeForAnotherThread());

  globals.Start();
  // Starting twice is harmless, and the single Stop below still ends it.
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
