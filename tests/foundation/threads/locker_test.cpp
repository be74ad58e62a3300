/*
 * Tests the scoped locker and the timed wait of the locks under it. A recording lock logs the
 * calls it gets, which shows that the locker releases in the mode it took, also when an exception
 * passes, and releases nothing when it failed to lock. The later tests use real locks and a second
 * thread, because the critical section lets its owner in again.
 */
#include "foundation/threads/YLocker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YExclusiveLock.h"
#include "support/ExpectException.h"
#include "support/TryOnAnotherThread.h"

namespace {

// Records the calls it gets; Lock succeeds while `free` is set.
class RecordingLock : public YLockable {
 public:
  bool Lock(bool wait, bool exclusive) override {
    calls.push_back(std::string("lock ") + (wait ? "wait " : "try ") + (exclusive ? "exclusive" : "shared"));
    return free;
  }
  void Unlock(bool exclusive) override { calls.push_back(std::string("unlock ") + (exclusive ? "exclusive" : "shared")); }

  bool free = true;
  std::vector<std::string> calls;
};

TEST(Locker, ReleasesExactlyTheModeItTookAtScopeExit) {
  RecordingLock lock;
  {
    const YLocker shared = YLocker::Shared(&lock);
    YLocker exclusive(&lock, false, true);
    YLocker byDefault(&lock);
  }
  // Locals are destroyed in reverse order, so the shared locker, made first, is released last. The
  // default is a waiting, exclusive lock.
  EXPECT_EQ(lock.calls, (std::vector<std::string>{"lock wait shared", "lock try exclusive", "lock wait exclusive",
                                                  "unlock exclusive", "unlock exclusive", "unlock shared"}));
}

TEST(Locker, ReleasesWhenAnExceptionPasses) {
  RecordingLock lock;
  EXPECT_THROW(
      {
        const YLocker locker = YLocker::Shared(&lock);
        throw std::runtime_error("passing");
      },
      std::runtime_error);
  EXPECT_EQ(lock.calls, (std::vector<std::string>{"lock wait shared", "unlock shared"}));
}

TEST(Locker, ABusyLockRaisesAndLeavesNothingToRelease) {
  RecordingLock lock;
  lock.free = false;
  ExpectYException([&] { YLocker locker(&lock, false, true); }, "Could not acquire lock.");
  // The constructor throws, so the destructor never runs and no unlock follows the failed try.
  EXPECT_EQ(lock.calls, std::vector<std::string>{"lock try exclusive"});
}

TEST(Locker, ANullLockNeitherLocksNorRaises) {
  YLocker locker(nullptr, false, true);
  SUCCEED();
}

// Each successful Lock needs its own Unlock: after the first of the two releases the section is
// still busy for others. The mode passed to Unlock need not match, since both modes are the same
// here.
TEST(CriticalSectionThreads, RecursiveForItsOwnerAndBusyForOthers) {
  YCriticalSection section;
  ASSERT_TRUE(section.Lock(true, true));
  ASSERT_TRUE(section.Lock(false, false));  // shared means the same
  EXPECT_FALSE(TryOnAnotherThread(section, true));
  std::thread([&] { ExpectYException([&] { YLocker locker(&section, false, true); }, "Could not acquire lock."); })
      .join();
  section.Unlock(false);
  EXPECT_FALSE(TryOnAnotherThread(section, true));
  section.Unlock(true);
  EXPECT_TRUE(TryOnAnotherThread(section, true));
}

// A bounded wait ends as soon as the lock is given back, or fails once the time is up while it
// stays held; the critical section waits on its mutex, a lock without a timed wait retries.
TEST(CriticalSectionThreads, ABoundedWaitEndsWhenTheLockIsFreeOrTheTimeIsUp) {
  YCriticalSection section;
  YExclusiveLock spinning;
  for (YLockable* lock : {static_cast<YLockable*>(&section), static_cast<YLockable*>(&spinning)}) {
    ASSERT_TRUE(lock->Lock(true, true));
    // Starts as true so that the false below can only come from LockWithin.
    bool had = true;
    std::thread([&] {
      // The thread is joined before the lock is given back, so these 30 ms must run out.
      had = lock->LockWithin(30, true);
      if (had) lock->Unlock(true);
    }).join();
    EXPECT_FALSE(had);
    std::thread waiter([&] {
      // The limit is far longer than the 20 ms pause, so success means the release ended the wait.
      had = lock->LockWithin(10000, true);
      if (had) lock->Unlock(true);
    });
    // Gives the waiter time to start waiting; if it starts late it finds the lock free and the
    // result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lock->Unlock(true);
    waiter.join();
    EXPECT_TRUE(had);
  }
  ASSERT_TRUE(section.Lock(true, true));
  EXPECT_TRUE(section.LockWithin(0, true)) << "its owner has it at once";
  // Two releases for the two acquisitions above; after one alone the last check would fail.
  section.Unlock(true);
  section.Unlock(true);
  EXPECT_TRUE(TryOnAnotherThread(section, true));
}

}  // namespace
