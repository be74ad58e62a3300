/*
 * Keeps a bounded queue of MIDI events under one lock: Append drops the oldest event when the ring
 * is full, while TryTakeAll returns 0 and leaves everything queued if it fails to get the lock.
 */
#include "host/vst2/YVSTMIDIQueue.h"

#include "foundation/threads/YLocker.h"

void YVSTMIDIQueue::Append(const vst2::MidiEvent& event) {
  YLocker locker(&lock, true, true);
  if (count == kCapacity) {
    first = (first + 1) % kCapacity;
    --count;
  }
  events[(first + count) % kCapacity] = event;
  ++count;
}

std::int32_t YVSTMIDIQueue::TryTakeAll(vst2::MidiEvent* target) {
  if (!lock.Lock(false, true)) return 0;
  const std::int32_t taken = count;
  for (std::int32_t i = 0; i < taken; ++i) target[i] = events[(first + i) % kCapacity];
  first = 0;
  count = 0;
  lock.Unlock(true);
  return taken;
}

std::int32_t YVSTMIDIQueue::GetCount() {
  YLocker locker(&lock, true, true);
  return count;
}
