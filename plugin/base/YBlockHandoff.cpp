/*
 * Passes one storage exchange from a waiting thread to the start of an audio block through two
 * atomic pointers, pending and finished. The sender takes the exchange back when no block has
 * claimed it by the deadline.
 */
#include "plugin/base/YBlockHandoff.h"

#include <chrono>

#include "foundation/threads/YBackoffSleep.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformThreads.h"

namespace {

thread_local bool deferrableStep = false;

}  // namespace

// Keeps the earlier state, so ending an inner step leaves an outer one on.
YDeferrableStorageStep::YDeferrableStorageStep() : outer(deferrableStep) { deferrableStep = true; }
YDeferrableStorageStep::~YDeferrableStorageStep() { deferrableStep = outer; }
bool YDeferrableStorageStep::IsOn() { return deferrableStep; }

void YLockedExchanger::Exchange(YBlockExchange& exchange) {
  const YLocker blocks(lock);
  exchange.Run(false);
}

bool YBlockHandoff::HandOver(YBlockExchange& exchange, std::int32_t waitMilliseconds) {
  const YLocker one(&senders);
  // An earlier exchange may have lived at the same address, and its old mark would end this wait
  // at once.
  finished.store(nullptr, std::memory_order_relaxed);
  pending.store(&exchange, std::memory_order_release);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  YBackoffSleep backoff;
  for (;;) {
    if (finished.load(std::memory_order_acquire) == &exchange) return true;
    if (std::chrono::steady_clock::now() >= deadline) {
      YBlockExchange* expected = &exchange;
      // Success means no block holds the exchange or can still take it, so the caller may run it.
      if (pending.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) return false;
      // A block holds it: it finishes it or puts it back within its start.
      platform::YieldThread();
      continue;
    }
    backoff.Pause();
  }
}

void YBlockHandoff::RunPending() {
  // Most blocks find nothing: a load, not an exchange of the cache line.
  if (pending.load(std::memory_order_relaxed) == nullptr) return;
  YBlockExchange* exchange = pending.exchange(nullptr, std::memory_order_acq_rel);
  if (exchange == nullptr) return;
  if (exchange->Run(true)) {
    // The sender may return and destroy the exchange from here on, so it is not touched again.
    finished.store(exchange, std::memory_order_release);
  } else {
    pending.store(exchange, std::memory_order_release);
  }
}
