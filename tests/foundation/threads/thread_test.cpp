/*
 * Runs real system threads through their life: created, started, finished, stopped and started
 * again. The body's return value becomes the thread's state, so the tests wait for the state to
 * leave kRunning and then read the exit code from it. The fixture starts the library globals
 * around each test and collects diagnostic lines in a shared list. Observed notes which thread
 * each step ran on, to tell direct calls from those delivered through an event queue.
 */
#include "foundation/threads/YThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/system/Diagnostics.h"
#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "platform/PlatformThreads.h"
#include "support/StringPrinting.h"

namespace {

// Ends on any state but kRunning, kStopped included, so it tells something only after Start.
void WaitUntilEnded(const YThread& thread) {
  while (thread.GetState() == YThread::kRunning) std::this_thread::yield();
}

// No lock guards this list; the test that expects a line reads it only after Stop has waited for
// the thread.
std::vector<std::string> logged;
void RecordLog(const YString& text) { logged.push_back(Printable(text)); }

class ThreadLifecycleThreads : public testing::Test {
 protected:
  void SetUp() override {
    YLibraryGlobals::Get().Start();
    // The list outlives each test, so lines from an earlier one must go.
    logged.clear();
    SetDiagnosticSink(RecordLog);
  }
  void TearDown() override {
    SetDiagnosticSink(nullptr);
    YLibraryGlobals::Get().Stop();
  }
};

// Where each step of a run happened.
class Observed : public YThread, public YTrackedObject {
 public:
  // The body captures this before the members below exist, which works because nothing runs it
  // until Start.
  Observed() : YThread([this] {
      runThread = platform::CurrentThreadId();
      return 42;
    }) {}
  // Waits for the run while the members and the Finished override still exist; by the time the
  // base destructor runs they are gone.
  ~Observed() override { Stop(); }

  void Finished() override { hookThread = platform::CurrentThreadId(); }
  void OnStart(YThreadEventRecord& record) {
    startThread = platform::CurrentThreadId();
    startRecordThread = record.thread;
    startQueue = record.queue;
  }
  void OnFinish(YThreadEventRecord& record) {
    finishRecordThread = record.thread;
    finishQueue = record.queue;
    finishThread = platform::CurrentThreadId();
  }

  std::atomic<std::int64_t> runThread{0};
  // Plain fields suffice: the finish handler writes on the test's own thread, and the values from
  // the new thread are read only after WaitUntilEnded.
  std::int64_t startThread = 0;
  std::int64_t hookThread = 0;
  std::int64_t finishThread = 0;
  YThread* startRecordThread = nullptr;
  YThread* finishRecordThread = nullptr;
  YEventQueue* startQueue = nullptr;
  YEventQueue* finishQueue = nullptr;
};

TEST_F(ThreadLifecycleThreads, ARunTellsItsStartOnTheNewThreadAndItsFinishThroughTheQueue) {
  YEventQueue queue;
  Observed thread;
  thread.GetStartEvent().AddHandler(&thread, &Observed::OnStart);
  thread.GetFinishEvent().AddHandler(&thread, &Observed::OnFinish);
  thread.SetFinishQueue(&queue);
  EXPECT_EQ(thread.GetState(), YThread::kStopped);
  thread.Start();
  // The finish handler runs only inside ExecuteAll, on this thread, so the loop has to keep
  // emptying the queue; mere waiting would never end.
  while (thread.finishRecordThread == nullptr) {
    queue.ExecuteAll();
    std::this_thread::yield();
  }
  WaitUntilEnded(thread);
  EXPECT_EQ(thread.GetState(), 42);
  const std::int64_t self = platform::CurrentThreadId();
  EXPECT_NE(thread.runThread.load(), self);
  EXPECT_EQ(thread.startThread, thread.runThread.load());
  EXPECT_EQ(thread.hookThread, thread.runThread.load());
  EXPECT_EQ(thread.finishThread, self);  // the queue's thread
  EXPECT_EQ(thread.startRecordThread, &thread);
  // The start event is raised directly on the new thread, so its record names no queue.
  EXPECT_EQ(thread.startQueue, nullptr);
  EXPECT_EQ(thread.finishRecordThread, &thread);
  EXPECT_EQ(thread.finishQueue, &queue);
}

TEST_F(ThreadLifecycleThreads, ACreatedThreadRunsNothingUntilItIsStarted) {
  std::atomic<bool> ran{false};
  {
    YThread thread([&] {
      ran.store(true);
      return 0;
    });
    // Gives the object a system thread but leaves the state at kStopped. Leaving the block then
    // destroys it without the body ever having run.
    thread.Create();
    EXPECT_TRUE(thread.HasSystemThread());
    EXPECT_EQ(thread.GetState(), YThread::kStopped);
  }
  EXPECT_FALSE(ran.load());

  YThread prioritised([&] {
    ran.store(true);
    return 0;
  });
  // Setting a priority needs a system thread to apply it to, so it creates one without starting
  // the run.
  for (std::int32_t level = 0; level <= 6; ++level) EXPECT_NO_THROW(prioritised.SetPriority(level)) << level;
  EXPECT_TRUE(prioritised.HasSystemThread());
  EXPECT_FALSE(ran.load());
  prioritised.Start();
  WaitUntilEnded(prioritised);
  EXPECT_TRUE(ran.load());
  EXPECT_EQ(prioritised.GetState(), 0);
}

TEST_F(ThreadLifecycleThreads, ANeverStartedThreadHasNothingToCloseOrWaitFor) {
  YThread thread;
  EXPECT_FALSE(thread.HasSystemThread());
  thread.Stop();
  EXPECT_EQ(thread.GetState(), YThread::kStopped);
}

TEST_F(ThreadLifecycleThreads, ExitCodesOfRunsThatFailOrHaveNothingToRun) {
  YThread raising([]() -> std::int32_t { throw YException(YString("Could not acquire lock.")); });
  raising.Start();
  WaitUntilEnded(raising);
  EXPECT_EQ(raising.GetState(), -1);

  YThread empty;
  empty.Start();
  WaitUntilEnded(empty);
  EXPECT_EQ(empty.GetState(), -1);
  // Neither a YException nor a missing body is logged; both show only as exit code -1.
  EXPECT_TRUE(logged.empty());

  // A foreign exception ends the thread at its guard and leaves the state as it was.
  std::atomic<bool> threw{false};
  // WaitUntilEnded cannot be used for this one: the state would stay kRunning and the loop would
  // never end. The flag shows that the body was reached.
  YThread foreign([&]() -> std::int32_t {
    threw.store(true);
    throw std::runtime_error("broken");
  });
  foreign.Start();
  while (!threw.load()) std::this_thread::yield();
  foreign.Stop();  // waits for the thread, which has ended
  EXPECT_EQ(logged, (std::vector<std::string>{"SYSTEM EXCEPTION! YThreadProc"}));
}

TEST_F(ThreadLifecycleThreads, StoppingWaitsForARunThatWatchesTheStopRequest) {
  std::atomic<bool> running{false};
  YThread thread([&] {
    running.store(true);
    while (!thread.IsStopRequested()) std::this_thread::yield();
    return 5;
  });
  thread.Start();
  while (!running.load()) std::this_thread::yield();
  EXPECT_EQ(thread.GetState(), YThread::kRunning);
  thread.Stop();
  // Stop discards the exit code 5, clears the request and closes the system thread.
  EXPECT_EQ(thread.GetState(), YThread::kStopped);
  EXPECT_FALSE(thread.IsStopRequested());
  EXPECT_FALSE(thread.HasSystemThread());

  running.store(false);
  thread.Start();  // a new system thread
  while (!running.load()) std::this_thread::yield();
  // Only asks, unlike Stop, so the run's own exit code 5 remains readable.
  thread.RequestStop();
  WaitUntilEnded(thread);
  EXPECT_EQ(thread.GetState(), 5);
}

TEST_F(ThreadLifecycleThreads, AThreadWhoseRunCompletedRunsAgainWhenStarted) {
  std::atomic<int> runs{0};
  // fetch_add returns the old value, so the exit code is the number of the run: 1, then 2.
  YThread thread([&] { return runs.fetch_add(1) + 1; });
  thread.Start();
  WaitUntilEnded(thread);
  EXPECT_EQ(thread.GetState(), 1);
  thread.Start();
  WaitUntilEnded(thread);
  EXPECT_EQ(thread.GetState(), 2);
}

}  // namespace
