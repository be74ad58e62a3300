#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/HostCallLock.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YAudioThreadScope.h"

namespace {

// A flooding sender (a host feeding back its own output) cannot grow the queue without bound:
// from this many waiting events on, only the messages that end something are queued (note-offs
// and controller values of 0, the releases of pedals and Trigger controllers), so nothing that
// was begun hangs; beyond the second limit nothing is queued.
constexpr std::int32_t kMIDIFloodLimit = 1024;
constexpr std::int32_t kMIDIEndLimit = 2048;

bool EndsSomething(const std::uint8_t* message) {
  const std::uint8_t kind = message[0] & 0xF0;
  return kind == 0x80 || ((kind == 0x90 || kind == 0xB0) && message[2] == 0);
}

std::int32_t PowerOfTwoFor(std::int32_t count) {
  return count < 3 ? count : static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(count)));
}

}  // namespace

void YAudioPluginBase::RemoveQueuedEvents(std::int32_t first, std::int32_t last, bool shrink) {
  if (midiPendingCount == 0 || first < 0) return;
  if (last >= midiPendingCount) last = midiPendingCount - 1;
  if (last < first) return;
  MIDIQueueEntry* entries = midiQueue.GetItems();
  const std::int32_t removed = last - first + 1;
  std::memmove(entries + first, entries + last + 1,
               sizeof(MIDIQueueEntry) * static_cast<std::size_t>(midiPendingCount - last - 1));
  midiPendingCount -= removed;
  if (!shrink) return;
  const std::int32_t capacity = std::max(PowerOfTwoFor(midiPendingCount), midiQueueReserve);
  if (capacity != midiQueue.GetCount()) midiQueue.SetCount(capacity);
}

void YAudioPlugin::ScheduleMIDIEvent(std::int32_t time, const std::uint8_t* message) {
  if (message == nullptr) return;
  GuardedOnAudioThread("ScheduleMIDIEvent", [&] {
    if (midiThru != 0) SendMIDIEvent(time, message);
    // Inside a block the audio thread holds the lock already; between blocks it only tries it,
    // and a busy lock drops the event.
    const HostCallLocker processing(*processingLock, false);
    if (!processing.IsHeld()) return;
    const std::int32_t queued = ScaleEventTime(time);
    if (midiPendingCount >= kMIDIFloodLimit && (midiPendingCount >= kMIDIEndLimit || !EndsSomething(message))) return;
    if (midiPendingCount >= midiQueue.GetCount()) {
      // A block never allocates: the set-up reserves the queue (above the flood limit), and
      // whatever does not fit a queue it has not reserved yet is dropped there.
      if (YAudioThreadScope::IsAudioThread()) return;
      midiQueue.SetCount(PowerOfTwoFor(midiPendingCount + 1));
    }
    MIDIQueueEntry& entry = midiQueue.GetItems()[midiPendingCount];
    entry.time = queued;
    std::memcpy(entry.message, message, sizeof(entry.message));
    ++midiPendingCount;
  });
}

void YAudioPlugin::SendMIDIEvent(std::int32_t time, const std::uint8_t* message) {
  if (interface != nullptr) interface->GenerateMIDIEvent(time + subBlockOffset, message);
}

void YAudioPlugin::SortMIDIQueue() {
  // Insertion sort: stable, and hosts deliver events nearly in time order.
  MIDIQueueEntry* entries = midiQueue.GetItems();
  for (std::int32_t i = 1; i < midiPendingCount; ++i) {
    const MIDIQueueEntry entry = entries[i];
    std::int32_t j = i;
    for (; j > 0 && entries[j - 1].time > entry.time; --j) entries[j] = entries[j - 1];
    entries[j] = entry;
  }
}

std::int32_t YAudioPlugin::NextSubBlockLength(std::int32_t samples, bool limitByAutomation) {
  if (midiPendingCount == 0) return samples;
  std::int32_t dispatched = 0;
  if (midiQueue.GetItems()[0].time > 0) {
    samples = std::min(samples, midiQueue.GetItems()[0].time);
  } else {
    const std::uint32_t resets = midiQueueResets;
    // The events may queue further events (or even flood the queue): read the storage afresh.
    while (dispatched < midiPendingCount && midiQueue.GetItems()[dispatched].time <= 0) {
      std::uint8_t message[4];
      std::memcpy(message, midiQueue.GetItems()[dispatched].message, sizeof(message));
      ++dispatched;
      GuardedOnAudioThread("YMIDIProcessor::ProcessMIDIEvent", [&] { ProcessMIDIEvent(0, message); });
      if (midiQueueResets != resets) {
        // The queue started again meanwhile: what it holds now has not been dispatched.
        dispatched = 0;
        break;
      }
    }
    if (dispatched < midiPendingCount && midiQueue.GetItems()[dispatched].time > 0) {
      samples = std::min(samples, midiQueue.GetItems()[dispatched].time);
    }
    // A dispatched event may have scheduled automation (MIDI learn): the sub-block ends there.
    if (dispatched > 0 && limitByAutomation) samples = std::min(samples, GetNextAutomationTime());
  }
  samples = std::max(samples, 1);
  RemoveQueuedEvents(0, dispatched - 1, true);
  MIDIQueueEntry* entries = midiQueue.GetItems();
  for (std::int32_t i = 0; i < midiPendingCount; ++i) entries[i].time -= samples;
  return samples;
}
