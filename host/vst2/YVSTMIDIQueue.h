#pragma once

#include <cstdint>
#include <memory>

#include "foundation/threads/YCriticalSection.h"
#include "platform/vst2/VST2Records.h"

// A MIDI event queue between threads with room for a fixed number of events, allocated once: a
// full queue drops its oldest event, so a host that never drains it cannot grow it. Appending
// waits for the lock (it is held only to copy records); the audio thread only tries it and leaves
// the events for its next block when the lock is busy.
class YVSTMIDIQueue {
 public:
  static constexpr std::int32_t kCapacity = 4096;

  YVSTMIDIQueue() : events(new vst2::MidiEvent[kCapacity]) {}

  void Append(const vst2::MidiEvent& event);
  // Moves every queued event, oldest first, into target (room for kCapacity) and returns how many;
  // 0 when the lock is busy.
  std::int32_t TryTakeAll(vst2::MidiEvent* target);
  std::int32_t GetCount();

 private:
  YCriticalSection lock;
  std::unique_ptr<vst2::MidiEvent[]> events;
  std::int32_t first = 0;
  std::int32_t count = 0;
};
