#pragma once

#include <cstdint>

#include "foundation/containers/YLinkedList.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YSemaphore.h"
#include "foundation/threads/YTask.h"
#include "foundation/threads/YThread.h"

class YWorkerPool;

// A thread of a worker pool: it takes the pool's tasks one after the other.
class YWorkerThread final : public YThread {
 public:
  explicit YWorkerThread(YWorkerPool& pool) : pool(pool) {}
  ~YWorkerThread() override { Stop(); }

  std::int32_t Run() override;
  YWorkerPool& GetPool() const { return pool; }

 private:
  friend class YWorkerPool;

  YWorkerPool& pool;
  YTask* currentTask = nullptr;  // under the pool's lock
};

// Worker threads that run tasks from five queues, priority 0 (lowest) to 4 (highest), highest
// first and each queue in order. A light semaphore counts the queued tasks and wakes one worker per
// task; the workers never hold the pool's lock while a task runs.
class YWorkerPool {
 public:
  static constexpr std::int32_t kQueueCount = 5;
  static constexpr std::int32_t kNormalPriorityLevel = 3;

  YWorkerPool() = default;
  YWorkerPool(const YWorkerPool&) = delete;
  YWorkerPool& operator=(const YWorkerPool&) = delete;
  // Stops the workers, then deletes the tasks still queued.
  ~YWorkerPool();

  // The worker count that a negative count asks for: the hardware threads, but 8 when there are
  // fewer than 9.
  static std::int32_t DefaultThreadCount(std::int32_t hardwareThreads);

  // Replaces the workers by count new ones (negative: the default count) at the pool's priority
  // level; the same count as now changes nothing.
  void SetThreadCount(std::int32_t count);
  std::int32_t GetThreadCount() const { return workers.GetCount(); }
  // Level 0 to 6 for the workers, the existing ones included.
  void SetPriorityLevel(std::int32_t level);
  std::int32_t GetPriorityLevel() const { return priorityLevel; }

  // Queues an idle task at the end of queue priority (clamped to 0..4); true when it was queued.
  // A queued task stays where it is (false); a running one is queued once more after its run when
  // rerun is set (true), else false.
  bool AddTask(YTask* task, std::int32_t priority, bool rerun);
  // The first ready task of the highest queue that has one, unlinked and running on worker; null
  // when none is ready.
  YTask* TakeTask(YWorkerThread& worker);
  // A worker's loop until its stop request: wait for a wake-up, take a task, run it.
  std::int32_t WorkerRun(YWorkerThread& worker);
  // Asks every worker to stop, waits for each (a running task finishes first) and deletes them;
  // queued tasks stay queued.
  void StopAll();
  // Deletes every queued task.
  void ClearQueues();

 private:
  friend class YTask;

  using Queue = YLinkedList<YTask>;

  // The end of a task's run, under the lock: its worker is free, its follow-up queued, the task
  // idle (or queued again, when it is its own follow-up). Returns the task's state before.
  std::int32_t FinishTask(YTask& task, YWorkerThread& worker);
  // Under the lock: links the task at the end of a queue and marks it queued; returns its state
  // before.
  std::int32_t Enqueue(YTask& task, std::int32_t priority);
  bool HasQueuedTasks();

  Queue queues[kQueueCount];
  YCriticalSection lock;
  YLightSemaphore wakeUp{65535};
  YOwnedPointerArray<YWorkerThread> workers;
  std::int32_t priorityLevel = kNormalPriorityLevel;
};
