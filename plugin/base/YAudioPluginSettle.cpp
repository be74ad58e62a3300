#include <chrono>
#include <cstdint>

#include "foundation/threads/YBackoffSleep.h"
#include "plugin/base/ProcessingRoad.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YBlockLocker.h"

namespace {

// How long a save waits for a running host's next block: several blocks of the largest size.
constexpr std::chrono::milliseconds kSettleWait{250};

}  // namespace

void YAudioPlugin::SettleBeforeSave() {
  if (!MayWaitHere()) {
    // The thread that runs the blocks, between two of them: it settles as a block's end would.
    const YBlockLocker locks(settingsLock.get(), processingLock.get());
    if (locks.IsHeld()) Settle();
    return;
  }
  if (!ArePlayingBlocks()) return;
  const std::uint32_t ticket = settleAsked.fetch_add(1, std::memory_order_acq_rel) + 1;
  const auto start = std::chrono::steady_clock::now();
  YBackoffSleep backoff;
  while (static_cast<std::int32_t>(settleServed.load(std::memory_order_acquire) - ticket) < 0) {
    if (!AreBlocksRunning() || std::chrono::steady_clock::now() - start > kSettleWait) return;
    backoff.Pause();
  }
}

void YAudioPlugin::Settle() {
  TakeRowChangesAtOnce();
  for (YMultiParameter* m : multiParameters) m->FinishGlide();
  // A bypass fade ends too: a reopened instance starts faded.
  bypassState = bypassValue ? 1 : 0;
  bypassCrossfade = 1.0f;
  // The glides drove contained plug-ins' rows, whose own glides end after them.
  SettleContained();
}

void YAudioPlugin::SettleIfFree() {
  const YBlockLocker locks(settingsLock.get(), processingLock.get());
  if (locks.IsHeld()) Settle();
}
