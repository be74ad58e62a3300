/*
 * Passes MIDI operations down a tree of attached processors and keeps, for each channel and key,
 * how many notes are held and how many of them a pedal holds back. An operation usually goes to
 * the attached processors first, past their enabled state, channel and filter, and is then applied
 * here. A note-off under a pedal leaves the held count alone; the pedal's release, or all notes
 * off, later lowers it and delivers the missing note-offs. The totals must stay equal to the sums
 * of their tables, because loops stop early and Reset skips clearing on their word. Methods take
 * Lock again while already holding it, so the lock has to admit its own thread repeatedly.
 */
#include "plugin/midi/YMIDIProcessorBase.h"

#include <algorithm>
#include <cstring>

#include "foundation/containers/YArrayHeap.h"
#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/midi/YMIDIFilter.h"

YMIDIProcessorBase::YMIDIProcessorBase() {
  // Every table now, while the owner is built: the audio thread only zeroes and reuses them.
  constexpr std::size_t kTableBytes = sizeof(std::int32_t) * kNotesPerTable;
  // One block of memory holds every table, cut into slices of kNotesPerTable counts. The slices
  // are marked as not owned, so that only madeTables is ever freed for them.
  constexpr std::size_t kBytes = kTableBytes * kNoteTableBlockCount * kChannelCount;
  madeTables = static_cast<std::int32_t*>(YAlignedHeap::Resize(nullptr, 0, kBytes));
  std::memset(madeTables, 0, kBytes);
  std::int32_t* next = madeTables;
  for (YMIDINoteTableBlock& block : NoteTables) {
    for (YMIDINoteTable& table : block) {
      table.entries = next;
      table.capacity = kNotesPerTable;
      table.ownsEntries = false;
      next += kNotesPerTable;
    }
  }
  Reset();
}

YMIDIProcessorBase::~YMIDIProcessorBase() { FreeAllNoteTables(); }

// The slices are let go before the block they point into, so no table is left pointing at freed
// memory.
void YMIDIProcessorBase::FreeAllNoteTables() noexcept {
  for (std::int32_t k = kNoteTableBlockCount - 1; k >= 0; --k) FreeNoteTables(NoteTables[k]);
  YAlignedHeap::Free(madeTables);
  madeTables = nullptr;
}

void YMIDIProcessorBase::FreeNoteTables(YMIDINoteTableBlock& block) noexcept {
  for (std::int32_t channel = 15; channel >= 0; --channel) {
    YMIDINoteTable& table = block[channel];
    if (table.entries != nullptr) {
      if (table.ownsEntries) YAlignedHeap::Free(table.entries);
      table.entries = nullptr;
      table.capacity = 0;
      // With its slice gone the table is back in the owning state: memory that EnsureNoteTable
      // makes for it later is its own and has to be freed singly.
      table.ownsEntries = true;
    }
    table.count = 0;
  }
}

// Puts a channel's table into use by setting its count. The constructor has given every table its
// memory, so the allocation runs only for a table whose memory was freed. The entries need no
// clearing here, since Reset leaves them at zero. A channel out of range gives null.
std::int32_t* YMIDIProcessorBase::EnsureNoteTable(YMIDINoteTableBlock& block, std::int32_t channel) {
  if (channel < 0 || channel >= static_cast<std::int32_t>(block.size())) return nullptr;
  YMIDINoteTable& table = block[channel];
  if (table.entries == nullptr) {
    constexpr std::size_t kBytes = sizeof(std::int32_t) * kNotesPerTable;
    table.entries = static_cast<std::int32_t*>(YAlignedHeap::Resize(nullptr, 0, kBytes));
    std::memset(table.entries, 0, kBytes);
    table.capacity = kNotesPerTable;
  }
  table.count = kNotesPerTable;
  return table.entries;
}

// The tables of all kinds come into use together, so code that finds a channel in use may read any
// kind without a further check.
bool YMIDIProcessorBase::EnsureChannelTables(std::int32_t channel) {
  if (channel < 0 || channel >= kChannelCount) return false;
  for (YMIDINoteTableBlock& block : NoteTables) EnsureNoteTable(block, channel);
  return true;
}

// An unused channel, or a key outside the table, counts as 0, so callers need not check first.
std::int32_t YMIDIProcessorBase::GetNoteCount(NoteTableKind kind, std::int32_t channel, std::int32_t key) const {
  if (!IsChannelInUse(channel) || key < 0 || key >= kNotesPerTable) return 0;
  return NoteTables[kind][channel].entries[key];
}

// Offers an operation to each attached processor that is enabled, takes the channel and whose
// filter, if it has one, lets it through. The filter is asked last, so it never sees a message its
// processor would not get anyway.
template <class Accepts, class Call>
void YMIDIProcessorBase::Forward(std::int32_t channel, Accepts&& accepts, Call&& call) {
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    YMIDIProcessorBase* child = attached[i];
    if (!child->IsEnabled() || !child->TakesChannel(channel)) continue;
    if (child->Filter != nullptr && !accepts(*child->Filter)) continue;
    call(*child);
  }
}

void YMIDIProcessorBase::Reset() {
  YLocker locker(Lock);
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    if (attached[i]->IsEnabled()) attached[i]->Reset();
  }
  SustainDown = false;
  SostenutoDown = false;
  for (std::int32_t kind = 0; kind < kNoteTableBlockCount; ++kind) {
    for (std::int32_t channel = 0; channel < kChannelCount; ++channel) {
      YMIDINoteTable& table = NoteTables[kind][channel];
      // A total of 0 means that every entry is already 0, as counts never go negative, so the
      // clearing can be skipped. The count gives the length to clear and must therefore be zeroed
      // after it.
      if (table.count != 0 && table.entries != nullptr && totals[kind][channel] != 0) {
        std::memset(table.entries, 0, sizeof(std::int32_t) * static_cast<std::size_t>(table.count));
      }
      table.count = 0;
      totals[kind][channel] = 0;
    }
  }
  std::fill(std::begin(ChannelHeldCounts), std::end(ChannelHeldCounts), 0);
}

void YMIDIProcessorBase::ProcessNote(YMIDINoteEvent&) { YLocker locker(Lock); }

void YMIDIProcessorBase::ProcessNote_Locked(YMIDINoteEvent& note) {
  YLocker locker(Lock);
  ProcessNote(note);
}

// The event is shared by reference: each attached processor writes its own counts and pedal flag
// into it, and this processor then overwrites them with its own before it plays the note.
void YMIDIProcessorBase::ProcessNoteEvent(YMIDINoteEvent& note, bool perform) {
  YLocker locker(Lock);
  ForwardNote(note, perform);
  ProcessNotePerformCore(note, perform);
}

void YMIDIProcessorBase::ForwardNote(YMIDINoteEvent& note, bool perform) {
  YLocker locker(Lock);
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    YMIDIProcessorBase* child = attached[i];
    if (!child->IsEnabled() || !child->TakesChannel(note.channel)) continue;
    // Both limits belong to the range: with 60 and 72, keys 60 and 72 still pass.
    if (note.key < child->LowestKey || note.key > child->HighestKey) continue;
    if (child->Filter != nullptr && !child->Filter->AcceptNote(note)) continue;
    child->ProcessNoteEvent(note, perform);
  }
}

// Updates the counts for one note, writes them into the event and then, if perform is set, plays
// it. With perform false the note is counted but not played. ProcessNote therefore sees the counts
// after the change: the first note-on of a key arrives with keyHeldCount 1 and its plain release
// with 0. A pedal flag on a note-off means that the note is held back and the counts have not
// dropped.
bool YMIDIProcessorBase::ProcessNotePerformCore(YMIDINoteEvent& note, bool perform) {
  return GuardedOnAudioThread("YMIDIProcessorBase::ProcessNotePerformCore", false, [&] {
    YLocker locker(Lock);
    const std::int32_t channel = note.channel;
    const std::int32_t key = note.key;
    if (key < 0 || key >= kNotesPerTable || !EnsureChannelTables(channel)) {
      // Nothing to count for a key or channel outside the tables; the note still plays.
      note.keyHeldCount = note.channelHeldCount = 0;
      note.pedal = note.kind != YMIDINoteEvent::NoteOff && SustainDown;
      if (perform) ProcessNote(note);
      return true;
    }
    std::int32_t& held = Table(HeldNotes, channel)[key];
    std::int32_t& channelHeld = ChannelHeldCounts[channel];
    // The key's count when the sostenuto pedal went down. With 1 kept and the key struck again,
    // held is 2: the first note-off lowers it to 1, the next finds 1 >= 1 and is held back.
    const std::int32_t sostenuto = Table(SostenutoNotes, channel)[key];
    bool pedal = false;
    if (note.kind != YMIDINoteEvent::NoteOff) {
      ++held;
      ++totals[HeldNotes][channel];
      ++channelHeld;
      pedal = SustainDown;
    } else if (SustainDown) {
      // Only an instance that is still down can be held back. A stray note-off (its note-on came
      // before a reset) counted here would make the release end the key's next note while it is
      // still down, or take from the channel's count for a key that has none.
      std::int32_t& sustained = Table(SustainedNotes, channel)[key];
      if (sustained < held) {
        ++sustained;
        ++totals[SustainedNotes][channel];
      }
      pedal = true;
    } else if (sostenuto >= held) {
      // The sostenuto pedal holds the note (and a key that is not held has nothing to release).
      pedal = true;
    } else {
      if (held > 0) {
        --held;
        --totals[HeldNotes][channel];
        --channelHeld;
      }
    }
    held = std::max(held, 0);
    channelHeld = std::max(channelHeld, 0);
    note.keyHeldCount = held;
    note.channelHeldCount = channelHeld;
    note.pedal = pedal;
    // The channel's count includes those of its keys, so it can't be lower than one of them. The
    // event that shows this is dropped without being played.
    if (channelHeld < held) {
      // The counts no longer agree: start again from silence rather than guess.
      ResetAll();
      return true;
    }
    if (perform) ProcessNote(note);
    return true;
  });
}

// Ends one instance of a note on this processor alone; attached processors keep their own counts
// and release their own notes. The channel must be in use and the key inside the table. The counts
// drop before the delivery, and the event carries copies of them, so a delivery that resets the
// processor does not disturb it.
void YMIDIProcessorBase::ReleaseHeldNote(const char* label, std::int32_t offset, double position,
                                         std::int32_t channel, std::int32_t key) {
  std::int32_t& held = Table(HeldNotes, channel)[key];
  std::int32_t& channelHeld = ChannelHeldCounts[channel];
  if (held > 0) {
    --held;
    --totals[HeldNotes][channel];
  }
  channelHeld = std::max(channelHeld - 1, 0);
  YMIDINoteEvent off;
  off.offset = offset;
  off.position = position;
  off.channel = static_cast<std::int8_t>(channel);
  off.key = static_cast<std::int8_t>(key);
  off.kind = YMIDINoteEvent::NoteOff;
  off.velocity = 0.0;
  off.keyHeldCount = held;
  off.channelHeldCount = channelHeld;
  off.pedal = false;
  // One failing delivery does not keep the other notes hanging.
  GuardedOnAudioThread(label, [&] { ProcessNote_Locked(off); });
}

// Attached processors go first, then each channel in use gets one note-off for every held
// instance: a key held twice gets two, with keyHeldCount 1 and then 0. The closing Reset also
// lifts both pedals and puts the tables out of use.
void YMIDIProcessorBase::ProcessAllNotesOff(std::int32_t offset, double position) {
  GuardedOnAudioThread("YMIDIProcessorBase::ProcessAllNotesOff", [&] {
    YLocker locker(Lock);
    // Disabled processors too: nothing may keep sounding once all notes are off.
    for (std::int32_t i = 0; i < attached.GetCount(); ++i) attached[i]->ProcessAllNotesOff(offset, position);
    for (std::int32_t channel = 0; channel < kChannelCount; ++channel) {
      if (!IsChannelInUse(channel)) continue;
      // Lets the walk over the keys end early: with key 60 as the only one held, its release
      // brings the totals to 0 and key 61 is never looked at. It also ends the walk after a
      // delivery has reset the processor.
      auto holdsNothing = [&] {
        return totals[SustainedNotes][channel] == 0 && totals[SostenutoNotes][channel] == 0 &&
               totals[HeldNotes][channel] == 0;
      };
      for (std::int32_t key = 0; key < kNotesPerTable && !holdsNothing(); ++key) {
        // Pedal counts are dropped without note-offs of their own, since those notes are still in
        // the held count and are released from there.
        for (NoteTableKind kind : {SustainedNotes, SostenutoNotes}) {
          totals[kind][channel] -= Table(kind, channel)[key];
          Table(kind, channel)[key] = 0;
        }
        while (Table(HeldNotes, channel)[key] > 0) {
          // A held key on a channel that counts none is a contradiction; everything is reset
          // instead of sending note-offs with false counts.
          if (ChannelHeldCounts[channel] < 1) {
            ResetAll();
            return;
          }
          ReleaseHeldNote("YMIDIProcessorBase::ProcessAllNotesOff", offset, position, channel, key);
          // A delivery may have reset the processor: its tables are then zero and unused.
          if (!IsChannelInUse(channel)) break;
        }
      }
      ChannelHeldCounts[channel] = 0;
    }
    Reset();
  });
}

void YMIDIProcessorBase::ProcessSustainEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                             double value) {
  YLocker locker(Lock);
  ForwardSustain(offset, position, channel, down, value);
  ProcessSustain(offset, position, channel, down);
}

void YMIDIProcessorBase::ForwardSustain(std::int32_t offset, double position, std::int32_t channel, bool down,
                                        double value) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptSustain(offset, position, channel, down, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessSustainEvent(offset, position, channel, down, value); });
}

void YMIDIProcessorBase::ProcessSostenutoEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                               double value) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptSostenuto(offset, position, channel, down, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessSostenutoEvent(offset, position, channel, down, value); });
  ProcessSostenuto(offset, position, channel, down);
}

// Expects the caller to hold Lock. With SustainHandling off, a pedal going down is treated like
// one coming up. SustainDown is already false when the held-back notes are released, so the
// deliveries see the pedal up.
void YMIDIProcessorBase::ProcessSustain(std::int32_t offset, double position, std::int32_t, bool down) {
  SustainDown = SustainHandling && down;
  if (SustainDown) return;
  // Every channel: one pedal message releases what it held back anywhere.
  ReleasePedalNotes<SustainedNotes, SostenutoNotes>("YMIDIProcessorBase::ProcessSustain", offset, position);
}

void YMIDIProcessorBase::ProcessSostenuto(std::int32_t offset, double position, std::int32_t channel, bool down) {
  SostenutoDown = SostenutoHandling && down;
  if (SostenutoDown) {
    if (IsChannelInUse(channel)) {
      // Copies the held counts of the message's channel alone, so notes struck later are not
      // caught. The total is copied along with them to stay the sum of its table.
      std::memcpy(Table(SostenutoNotes, channel), Table(HeldNotes, channel), sizeof(std::int32_t) * kNotesPerTable);
      totals[SostenutoNotes][channel] = totals[HeldNotes][channel];
    }
    return;
  }
  ReleasePedalNotes<SostenutoNotes, SustainedNotes>("YMIDIProcessorBase::ProcessSostenuto", offset, position);
}

// Empties one pedal's table and sends note-offs for the instances that the other pedal does not
// keep. With 3 in the released table and 1 in the kept one, i runs over 1 and 2, giving two
// note-offs; the third instance waits for the other pedal.
template <YMIDIProcessorBase::NoteTableKind released, YMIDIProcessorBase::NoteTableKind kept>
void YMIDIProcessorBase::ReleasePedalNotes(const char* label, std::int32_t offset, double position) {
  for (std::int32_t channel = 0; channel < kChannelCount; ++channel) {
    std::int32_t& total = totals[released][channel];
    for (std::int32_t key = 0; key < kNotesPerTable && total > 0 && IsChannelInUse(channel); ++key) {
      std::int32_t& held = Table(released, channel)[key];
      const std::int32_t count = held;
      if (count <= 0) continue;
      const std::int32_t stillKept = Table(kept, channel)[key];
      // Entry and total are cleared before the first delivery, because a delivery may reset the
      // processor; lowering the total after that would take it below 0. The loops check the
      // channel again for the same reason.
      held = 0;
      total -= count;
      for (std::int32_t i = stillKept; i < count && IsChannelInUse(channel); ++i) {
        ReleaseHeldNote(label, offset, position, channel, key);
      }
    }
  }
}

void YMIDIProcessorBase::ResetAll() {
  YLocker locker(Lock);
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    if (attached[i]->IsEnabled()) attached[i]->ResetAll();
  }
  // The qualified call runs this class's Reset even where a derived class has its own.
  YMIDIProcessorBase::Reset();
}

void YMIDIProcessorBase::ProcessMonoModeOn(std::int32_t offset, double position, std::int32_t channel) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptMonoModeOn(offset, position, channel); },
      [&](YMIDIProcessorBase& child) { child.ProcessMonoModeOn(offset, position, channel); });
  // This reaches all attached processors, also those that the channel or filter test above passed
  // over.
  YMIDIProcessorBase::ProcessAllNotesOff(offset, position);
}

// Only hands the pressure on; no note count changes.
void YMIDIProcessorBase::ProcessAftertouch(YMIDINoteEvent& pressure) {
  YLocker locker(Lock);
  Forward(
      pressure.channel, [&](YMIDIFilter& filter) { return filter.AcceptAftertouch(pressure); },
      [&](YMIDIProcessorBase& child) { child.ProcessAftertouch(pressure); });
}

void YMIDIProcessorBase::ProcessProgramChange(std::int32_t offset, double position, std::int32_t channel,
                                              std::uint8_t program) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptProgramChange(offset, position, channel, program); },
      [&](YMIDIProcessorBase& child) { child.ProcessProgramChange(offset, position, channel, program); });
}

// Keeps the value even when no attached processor takes it. There is one kept value for the whole
// processor, so the latest message wins whatever its channel. Accept and Process are the filter's
// question and the operation that belong together.
template <auto Accept, auto Process>
void YMIDIProcessorBase::KeepAndForwardValue(double& kept, std::int32_t offset, double position, std::int32_t channel,
                                             double value) {
  YLocker locker(Lock);
  kept = value;
  Forward(
      channel, [&](YMIDIFilter& filter) { return (filter.*Accept)(offset, position, channel, value); },
      [&](YMIDIProcessorBase& child) { (child.*Process)(offset, position, channel, value); });
}

void YMIDIProcessorBase::ProcessVolume(std::int32_t offset, double position, std::int32_t channel, double value) {
  KeepAndForwardValue<&YMIDIFilter::AcceptVolume, &YMIDIProcessorBase::ProcessVolume>(Volume, offset, position, channel,
                                                                                    value);
}

void YMIDIProcessorBase::ProcessPan(std::int32_t offset, double position, std::int32_t channel, double value) {
  KeepAndForwardValue<&YMIDIFilter::AcceptPan, &YMIDIProcessorBase::ProcessPan>(Pan, offset, position, channel, value);
}

void YMIDIProcessorBase::ProcessPitchBend(std::int32_t offset, double position, std::int32_t channel, double value) {
  KeepAndForwardValue<&YMIDIFilter::AcceptPitchBend, &YMIDIProcessorBase::ProcessPitchBend>(PitchBend, offset,
                                                                                          position, channel, value);
}

// The controller goes to the attached processors first, then the known ones are turned into their
// operation, which forwards again. An attached processor can thus meet the same volume or pedal
// value twice, so repeating an operation with the same value has to leave the same state.
bool YMIDIProcessorBase::ProcessMIDIController(std::int32_t offset, double position, std::int32_t channel,
                                               std::uint8_t controller, double value) {
  return GuardedOnAudioThread("YMIDIProcessorBase::ProcessMIDIController", false, [&] {
    YLocker locker(Lock);
    bool taken = false;
    Forward(
        channel,
        [&](YMIDIFilter& filter) { return filter.AcceptController(offset, position, channel, controller, value); },
        [&](YMIDIProcessorBase& child) {
          // The |= makes the call even when an earlier processor has already taken the controller;
          // || would skip the rest.
          taken |= child.ProcessMIDIController(offset, position, channel, controller, value);
        });
    switch (controller) {
      case 7:
        ProcessVolume(offset, position, channel, value);
        return true;
      case 10:
        // Spreads 0 to 1 over -1 to 1: a 7-bit value of 64 arrives as 0.5 and gives exactly 0, the
        // centre.
        ProcessPan(offset, position, channel, std::clamp(2.0 * value - 1.0, -1.0, 1.0));
        return true;
      case 64:
        ProcessSustainEvent(offset, position, channel, value >= PedalThreshold, value);
        return true;
      case 66:
        ProcessSostenutoEvent(offset, position, channel, value >= PedalThreshold, value);
        return true;
      case 123:
        ProcessAllNotesOff(offset, position);
        return true;
      case 126:
        ProcessMonoModeOn(offset, position, channel);
        return true;
      default:
        // Controllers without an operation here count as handled only if an attached processor
        // took them.
        return taken;
    }
  });
}

// Duplicates are not checked: a processor attached twice gets each message twice, and
// DetachProcessor removes one entry per call.
void YMIDIProcessorBase::AttachProcessor(YMIDIProcessorBase* processor) { attached.Append(processor); }

void YMIDIProcessorBase::DetachProcessor(YMIDIProcessorBase* processor) {
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    if (attached[i] == processor) {
      attached.RemoveAt(i, true);
      return;
    }
  }
}
