#pragma once

#include <atomic>

#include "foundation/events/YEventQueue.h"
#include "plugin/base/PostOutsideBlocks.h"

// Posts record through event to the GUI thread's queue, unless nobody listens or a post of it is
// pending; the counts and the post are one step under the global reference lock, so two threads
// never post twice. What a block or (without wait) a busy lock kept from posting sets waiting, for
// the owner's storage step to post.
template <class Event, class Record>
void PostEventOutsideBlocks(Event& event, Record record, bool wait, std::atomic<bool>& waiting) {
  const auto postIfIdle = [&] {
    if (event.GetHandlerCount() == 0 || event.GetPendingCount() != 0) return;
    event.Post(&GlobalEventQueue(), record);
  };
  if (!PostOutsideBlocks(wait, postIfIdle)) waiting.store(true, std::memory_order_release);
}
