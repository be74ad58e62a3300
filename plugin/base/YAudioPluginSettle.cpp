#include <chrono>
#include <cstdint>

#include "foundation/threads/YBackoffSleep.h"
#include "plugin/base/ProcessingRoad.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YBlockLocker.h"

namespace {

// How long a save waits for a running host's next block at most: several blocks of the largest size.
constexpr std::int32_t kSettleWait = 250;

}  // namespace

void YAudioPlugin::SettleBeforeSave() {
  if (!MayWaitHere()) {
    // The thread that runs the blocks, between two of them: it settles as a block's end would.
    const YBlockLocker locks(settingsLock.get(), processingLock.get());
    if (locks.IsHeld()) Settle();
    return;
  }
  if (!ArePlayingBlocks()) return;
  if (BlocksLookStopped(unsettledAt)) return;
  const std::uint32_t blocks = GetStampedBlocks();
  const std::uint32_t ticket = settleAsked.fetch_add(1, std::memory_order_acq_rel) + 1;
  // A wait on the blocks' own pace: a block comes within a few of their recent gaps.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GetBlockPaceWait(kSettleWait));
  YBackoffSleep backoff;
  while (static_cast<std::int32_t>(settleServed.load(std::memory_order_acquire) - ticket) < 0) {
    if (!AreBlocksRunning()) return;
    if (std::chrono::steady_clock::now() > deadline) {
      unsettledAt = blocks;
      return;
    }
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
