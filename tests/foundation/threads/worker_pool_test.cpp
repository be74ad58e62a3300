/*
 * Checks how a pool of workers picks tasks from its priority queues, runs them and survives their
 * failures. AddTask puts a task into a queue from 0 to 4, and a free worker takes the first ready
 * task from the highest queue. Most tests use a ScriptedTask, which runs a given function and
 * counts its runs, and some block a lone worker with a Gate so that the queue's contents are fixed
 * before anything else runs. Wait then holds the test until a task is idle again.
 */
#include "foundation/threads/YWorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "foundation/system/YException.h"
#include "foundation/system/YLibraryGlobals.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"

namespace worker_pool_test {

namespace {

template <typename Condition>
void WaitUntil(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

// The names of the tasks in the order they ran.
class RunLog {
 public:
  void Add(const std::string& name) {
    std::lock_guard lock(mutex);
    names.push_back(name);
  }
  std::vector<std::string> Get() {
    std::lock_guard lock(mutex);
    return names;
  }

 private:
  std::mutex mutex;
  std::vector<std::string> names;
};

// The counters and the ready flag are atomic because workers and the test thread use them at the
// same time.
class ScriptedTask : public YTask {
 public:
  explicit ScriptedTask(std::function<void()> body = [] {}) : body(std::move(body)) {}

  void Execute(YWorkerPool&, YWorkerThread&) override {
    // Counted before the body, so a run shows while its body still blocks, and a body that throws
    // counts too.
    runs.fetch_add(1);
    body();
  }
  bool IsReady() override {
    // Lets a test see that a worker has looked at the task, even when it was refused.
    readyChecks.fetch_add(1);
    return ready.load();
  }

  std::function<void()> body;
  std::atomic<int> runs{0};
  std::atomic<bool> ready{true};
  std::atomic<int> readyChecks{0};
};

// Holds the one worker of a pool inside its run until opened.
class Gate : public ScriptedTask {
 public:
  Gate()
      : ScriptedTask([this] {
          while (!open.load()) std::this_thread::yield();
        }) {}
  // Returns only once the worker is inside the body. With a single worker, whatever is queued
  // afterwards stays queued until open is set.
  void Occupy(YWorkerPool& pool) {
    ASSERT_TRUE(pool.AddTask(this, 4, false));
    WaitUntil([this] { return runs.load() > 0; });
  }
  std::atomic<bool> open{false};
};

TEST(WorkerPool, TheDefaultCountIsTheHardwareThreadsButAtLeastEight) {
  const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 8}, {1, 8}, {4, 8}, {8, 8}, {9, 9}, {16, 16}, {64, 64}};
  for (const auto& [hardware, workers] : rows) EXPECT_EQ(YWorkerPool::DefaultThreadCount(hardware), workers) << hardware;
}

TEST(WorkerPool, FollowUpsAreSetOnce) {
  ScriptedTask task, first, second;
  task.SetNextTask(&first);
  // Setting the same follow-up again is accepted; only a different one raises.
  task.SetNextTask(&first);
  ExpectYException([&] { task.SetNextTask(&second); }, "Next task already set.");
}

TEST(WorkerPool, ATaskIsNamedByItsAddress) {
  ScriptedTask task;
  char expected[32];
  // Sixteen upper-case hex digits padded with zeros: address 0x1A2B gives 0000000000001A2B.
  std::snprintf(expected, sizeof expected, "%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(&task));
  EXPECT_EQ(Printable(task.GetName()), expected);
}

// The pool deletes tasks left in its queues. Tests that queue tasks they own themselves must
// therefore wait until these have run before the pool goes.
TEST(WorkerPool, TasksStillQueuedGoWithThePool) {
  // Static because a member function of a local struct cannot use the test's ordinary local
  // variables.
  static int deleted;
  struct Counted : ScriptedTask {
    ~Counted() override { ++deleted; }
  };
  deleted = 0;
  {
    // Gets no workers, so all three tasks are still queued when the block ends.
    YWorkerPool pool;
    EXPECT_TRUE(pool.AddTask(new Counted, 0, false));
    EXPECT_TRUE(pool.AddTask(new Counted, 4, false));
    EXPECT_TRUE(pool.AddTask(new Counted, 9, false));  // clamped to 4
  }
  EXPECT_EQ(deleted, 3);
}

TEST(WorkerPoolThreads, HigherQueuesRunFirstAndEachQueueInOrder) {
  YWorkerPool pool;
  pool.SetThreadCount(1);
  Gate gate;
  // With the only worker held, all seven tasks are queued before the first is picked; otherwise
  // the order would depend on timing.
  gate.Occupy(pool);
  RunLog log;
  std::vector<std::unique_ptr<ScriptedTask>> tasks;
  const std::pair<const char*, std::int32_t> queued[] = {{"0a", 0}, {"2", 2}, {"4a", 4}, {"1", 1},
                                                          {"3", 3},  {"0b", 0}, {"4b", 4}};
  for (const auto& [name, priority] : queued) {
    tasks.push_back(std::make_unique<ScriptedTask>([&log, name = std::string(name)] { log.Add(name); }));
    ASSERT_TRUE(pool.AddTask(tasks.back().get(), priority, false));
    EXPECT_EQ(tasks.back()->GetState(), YTask::kQueued);
  }
  // Had the refused call moved 0a to queue 4, it would run after 4b instead of after 1.
  EXPECT_FALSE(pool.AddTask(tasks[0].get(), 4, true));  // already queued: stays where it is
  gate.open.store(true);
  for (const auto& task : tasks) task->Wait(false);
  EXPECT_EQ(log.Get(), (std::vector<std::string>{"4a", "4b", "3", "2", "1", "0a", "0b"}));
  for (const auto& task : tasks) EXPECT_EQ(task->runs.load(), 1);
}

TEST(WorkerPoolThreads, ARunningTaskRunsOnceMoreOnlyWhenAskedTo) {
  YWorkerPool pool;
  pool.SetThreadCount(1);
  Gate gate;
  gate.Occupy(pool);
  EXPECT_EQ(gate.GetState(), YTask::kRunning);
  EXPECT_FALSE(pool.AddTask(&gate, 0, false));
  // The last argument asks for another run of a task that is running now. The gate stays open
  // after that, so the second run ends at once.
  EXPECT_TRUE(pool.AddTask(&gate, 0, true));
  gate.open.store(true);
  WaitUntil([&] { return gate.runs.load() == 2; });
  // The run count rises on entry, so the task may still be running here; Wait lets it become idle.
  gate.Wait(true);
  EXPECT_EQ(gate.GetState(), YTask::kIdle);

  ScriptedTask first, next;
  first.SetNextTask(&next);
  ASSERT_TRUE(pool.AddTask(&first, 3, false));
  // The follow-up is queued only when the first task is done. Calling Wait straight away could
  // find it still idle and return too early.
  WaitUntil([&] { return next.runs.load() == 1; });
  next.Wait(false);
  EXPECT_EQ(first.runs.load(), 1);
}

TEST(WorkerPoolThreads, ATaskThatIsNotReadyWaitsWhileOthersRunAndIsPickedUpOnceReady) {
  YWorkerPool pool;
  pool.SetThreadCount(1);
  ScriptedTask later, now;
  later.ready.store(false);
  // Goes into the highest queue, yet the worker must pass over it and take the task in queue 0.
  ASSERT_TRUE(pool.AddTask(&later, 4, false));
  ASSERT_TRUE(pool.AddTask(&now, 0, false));
  now.Wait(false);
  EXPECT_EQ(now.runs.load(), 1);
  EXPECT_EQ(later.GetState(), YTask::kQueued);
  EXPECT_EQ(later.runs.load(), 0);
  // The wake-ups of the two tasks get used up; the worker must still look again by itself.
  const int checks = later.readyChecks.load();
  // Nothing is added in the meantime, so a rising number of checks can only come from the worker
  // looking again unprompted.
  WaitUntil([&] { return later.readyChecks.load() > checks; });
  later.ready.store(true);
  later.Wait(false);
  EXPECT_EQ(later.runs.load(), 1);
}

TEST(WorkerPoolThreads, FailingTasksRecordWhyAndThePoolGoesOn) {
  YWorkerPool pool;
  pool.SetThreadCount(2);
  ScriptedTask failing([] { throw YException(YString("Could not acquire lock.")); });
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(pool.AddTask(&failing, 2, false));
    failing.Wait(false);
  }
  // The second failure adds a line to the error text instead of replacing the first.
  EXPECT_EQ(failing.GetErrorText(), YString("Could not acquire lock.\nCould not acquire lock."));

  ScriptedTask foreign([] { throw std::bad_alloc(); });
  ASSERT_TRUE(pool.AddTask(&foreign, 2, false));
  foreign.Wait(true);
  EXPECT_EQ(foreign.GetState(), YTask::kIdle);
  // An exception of another type leaves a fixed text, not its own message.
  EXPECT_EQ(Printable(foreign.GetErrorText()), "SYSTEM EXCEPTION! YTask::Run");

  ScriptedTask healthy;
  // The workers that ran the failing tasks must still be there to run this one.
  for (int run = 0; run < 4; ++run) {
    ASSERT_TRUE(pool.AddTask(&healthy, 2, false));
    healthy.Wait(false);
  }
  EXPECT_EQ(healthy.runs.load(), 4);
  EXPECT_TRUE(healthy.GetErrorText().IsEmpty());
  EXPECT_EQ(pool.GetThreadCount(), 2);
}

TEST(WorkerPoolThreads, StoppedWorkersLeaveTheirQueuesForTheNextOnes) {
  YWorkerPool pool;
  pool.SetThreadCount(3);
  ScriptedTask task;
  task.Wait(false);  // idle: returns at once
  ASSERT_TRUE(pool.AddTask(&task, 1, false));
  task.Wait(false);
  pool.StopAll();
  EXPECT_EQ(pool.GetThreadCount(), 0);
  // A pool without workers still accepts tasks and keeps them queued until SetThreadCount brings
  // new ones.
  ASSERT_TRUE(pool.AddTask(&task, 1, false));
  EXPECT_EQ(task.GetState(), YTask::kQueued);
  pool.SetThreadCount(2);
  EXPECT_EQ(pool.GetThreadCount(), 2);
  task.Wait(false);
  EXPECT_EQ(task.runs.load(), 2);
}

TEST(WorkerPoolThreads, ManyTasksOnManyWorkersEachRunOnce) {
  constexpr int kTasks = 500;
  YWorkerPool pool;
  // A count of -1 selects the default, which is never below 8.
  pool.SetThreadCount(-1);
  EXPECT_GE(pool.GetThreadCount(), 8);
  std::vector<std::unique_ptr<ScriptedTask>> tasks;
  for (int i = 0; i < kTasks; ++i) {
    tasks.push_back(std::make_unique<ScriptedTask>());
    // The remainder deals the tasks out over all queues in turn.
    ASSERT_TRUE(pool.AddTask(tasks.back().get(), i % YWorkerPool::kQueueCount, false));
  }
  for (const auto& task : tasks) task->Wait(false);
  for (const auto& task : tasks) EXPECT_EQ(task->runs.load(), 1);
}

TEST(WorkerPoolThreads, TheFrameworkRaisesItsSecondPoolAndStopsBothPools) {
  YLibraryGlobals& globals = YLibraryGlobals::Get();
  // These pools belong to the whole process, so the workers given here last until Stop.
  globals.GetDefaultPool().SetThreadCount(2);
  EXPECT_EQ(globals.GetDefaultPool().GetPriorityLevel(), YWorkerPool::kNormalPriorityLevel);
  globals.Start();
  EXPECT_EQ(globals.GetSecondPool().GetPriorityLevel(), 5);
  EXPECT_EQ(globals.GetSecondPool().GetThreadCount(), 0);  // given no workers
  globals.Stop();
  EXPECT_EQ(globals.GetDefaultPool().GetThreadCount(), 0);
}

}  // namespace

}  // namespace worker_pool_test
