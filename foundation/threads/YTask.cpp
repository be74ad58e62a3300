#include "foundation/threads/YTask.h"

#include <cstdint>

#include "foundation/system/Guard.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YSpinWait.h"
#include "foundation/threads/YWorkerPool.h"

YString YTask::GetName() const {
  return FormatInteger(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(this)), 16, 16, u'0');
}

void YTask::RecordFailure(const YString& message) {
  if (!errorText.IsEmpty()) errorText.Append(u'\n');
  errorText.Append(message);
}

std::int32_t YTask::Run(YWorkerPool& pool, YWorkerThread& worker) {
  // Whatever Execute raises stops here, so the task always becomes idle and its waiters return.
  try {
    try {
      Execute(pool, worker);
    } catch (const YException& exception) {
      RecordFailure(exception.GetMessage());
    }
  } catch (...) {
    try {
      RecordFailure(SystemExceptionText("YTask::Run"));
    } catch (...) {
    }
  }
  return pool.FinishTask(*this, worker);
}

void YTask::SetNextTask(YTask* task) {
  if (followUp == task) return;
  if (followUp != nullptr) throw YException("Next task already set.");
  followUp = task;
  followUpPriority = kFollowUpPriority;
}

void YTask::Wait(bool keepSpinning) const {
  // Each spin watches for a change of the state it last saw, so it pauses and yields while the
  // task stays queued or running.
  for (std::int32_t seen = state.load(std::memory_order_acquire); seen != kIdle;
       seen = state.load(std::memory_order_acquire)) {
    const std::atomic<std::int32_t> compared{seen};
    YSpinWait(&state, &compared).Wait(keepSpinning);
  }
}
