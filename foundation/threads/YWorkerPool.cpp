#include "foundation/threads/YWorkerPool.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformThreads.h"

namespace {

// How long a worker that found only tasks that are not ready yet waits before it looks again.
constexpr std::int32_t kNotReadyRecheckMilliseconds = 1;

}  // namespace

std::int32_t YWorkerThread::Run() { return pool.WorkerRun(*this); }

YWorkerPool::~YWorkerPool() {
  StopAll();
  ClearQueues();
}

std::int32_t YWorkerPool::DefaultThreadCount(std::int32_t hardwareThreads) {
  return hardwareThreads < 9 ? 8 : hardwareThreads;
}

void YWorkerPool::SetThreadCount(std::int32_t count) {
  if (count < 0) count = DefaultThreadCount(static_cast<std::int32_t>(std::thread::hardware_concurrency()));
  if (count == workers.GetCount()) return;
  StopAll();
  for (std::int32_t i = 0; i < count; ++i) {
    // Listed before it starts: a started worker can only be stopped through the whole pool.
    auto worker = std::make_unique<YWorkerThread>(*this);
    workers.Append(worker.get());
    try {
      worker.release()->Start();
    } catch (...) {
      workers.RemoveAt(workers.GetCount() - 1, false, true);
      throw;
    }
  }
  for (YWorkerThread* worker : workers) worker->SetPriority(priorityLevel);
}

void YWorkerPool::SetPriorityLevel(std::int32_t level) {
  priorityLevel = level;
  for (YWorkerThread* worker : workers) worker->SetPriority(level);
}

bool YWorkerPool::AddTask(YTask* task, std::int32_t priority, bool rerun) {
  if (task == nullptr) return false;
  {
    YLocker locker(&lock);
    const std::int32_t state = task->state.load(std::memory_order_acquire);
    if (state == YTask::kQueued) return false;
    if (state == YTask::kRunning) {
      if (!rerun) return false;
      task->SetNextTask(task);
      return true;
    }
    Enqueue(*task, priority);
  }
  wakeUp.Release();
  return true;
}

YTask* YWorkerPool::TakeTask(YWorkerThread& worker) {
  YLocker locker(&lock);
  for (std::int32_t priority = kQueueCount - 1; priority >= 0; --priority) {
    Queue& queue = queues[priority];
    for (YTask* task = queue.first; task != nullptr; task = task->next) {
      if (!task->IsReady()) continue;
      queue.Unlink(task);
      worker.currentTask = task;
      task->state.exchange(YTask::kRunning, std::memory_order_acq_rel);
      return task;
    }
  }
  return nullptr;
}

std::int32_t YWorkerPool::WorkerRun(YWorkerThread& worker) {
  while (!worker.IsStopRequested()) {
    wakeUp.Wait(true);
    if (worker.IsStopRequested()) break;
    Guarded("YWorkerPool::WorkerRun", [&] {
      if (YTask* task = TakeTask(worker)) {
        task->Run(*this, worker);
      } else if (HasQueuedTasks()) {
        // Only tasks that are not ready are queued. Nothing may signal when one becomes ready,
        // so the wake-up is passed on after a moment instead of being used up.
        platform::SleepMilliseconds(kNotReadyRecheckMilliseconds);
        wakeUp.Release();
      }
    });
  }
  return 1;
}

std::int32_t YWorkerPool::FinishTask(YTask& task, YWorkerThread& worker) {
  YLocker locker(&lock);
  worker.currentTask = nullptr;
  YTask* followUp = std::exchange(task.followUp, nullptr);
  if (followUp == &task) {
    // Straight from running to queued: a waiter never sees the task idle in between.
    const std::int32_t previous = Enqueue(task, task.followUpPriority);
    wakeUp.Release();
    return previous;
  }
  if (followUp != nullptr) AddTask(followUp, task.followUpPriority, true);
  // The last touch: once the task is idle its owner may delete it.
  return task.state.exchange(YTask::kIdle, std::memory_order_acq_rel);
}

std::int32_t YWorkerPool::Enqueue(YTask& task, std::int32_t priority) {
  queues[std::clamp(priority, 0, kQueueCount - 1)].PushBack(&task);
  return task.state.exchange(YTask::kQueued, std::memory_order_acq_rel);
}

void YWorkerPool::StopAll() {
  for (YWorkerThread* worker : workers) worker->RequestStop();
  for (std::int32_t i = 0; i < workers.GetCount(); ++i) wakeUp.Release();
  for (YWorkerThread* worker : workers) worker->Stop();
  workers.Clear();
}

void YWorkerPool::ClearQueues() {
  YLocker locker(&lock);
  for (std::int32_t priority = kQueueCount - 1; priority >= 0; --priority) {
    Queue& queue = queues[priority];
    while (YTask* task = queue.first) {
      delete queue.Unlink(task);
    }
  }
}

bool YWorkerPool::HasQueuedTasks() {
  YLocker locker(&lock);
  return std::any_of(std::begin(queues), std::end(queues), [](const Queue& queue) { return queue.count > 0; });
}
