/*
 * Keeps the render pool busy for a test: construction queues one blocking task per thread, and
 * Release lets them end and waits for each.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "files/audio/RenderBufferSonogram.h"
#include "foundation/threads/YTask.h"
#include "foundation/threads/YWorkerPool.h"

// Tasks that hold every worker of the render pool until released.
struct BusyRenderPool {
  struct Hold : YTask {
    explicit Hold(std::atomic<bool>& released) : released(released) {}
    void Execute(YWorkerPool&, YWorkerThread&) override {
      while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::atomic<bool>& released;
  };
  BusyRenderPool() {
    YWorkerPool& pool = StartedRenderPool();
    for (std::int32_t i = 0; i < pool.GetThreadCount(); ++i) {
      holds.push_back(std::make_unique<Hold>(released));
      pool.AddTask(holds.back().get(), YWorkerPool::kQueueCount - 1, false);
    }
  }
  // The tasks refer to released and are owned by holds, so they have to finish before either
  // member goes. After an earlier Release this one finds them done.
  ~BusyRenderPool() { Release(); }
  // From any thread.
  void Release() {
    released = true;
    for (const auto& hold : holds) hold->Wait(false);
  }
  std::atomic<bool> released{false};
  std::vector<std::unique_ptr<Hold>> holds;
};
