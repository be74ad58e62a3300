#include "plugin/midi/YMIDIProcessorBase.h"

#include <algorithm>
#include <cstring>

#include "foundation/containers/YArrayHeap.h"
#include "foundation/threads/YLocker.h"
#include "plugin/midi/YMIDIFilter.h"

YMIDIProcessorBase::YMIDIProcessorBase() { Reset(); }

YMIDIProcessorBase::~YMIDIProcessorBase() { FreeAllNoteTables(); }

void YMIDIProcessorBase::FreeAllNoteTables() noexcept {
  for (std::int32_t k = kNoteTableBlockCount - 1; k >= 0; --k) FreeNoteTables(NoteTables[k]);
}

void YMIDIProcessorBase::FreeNoteTables(YMIDINoteTableBlock& block) noexcept {
  for (std::int32_t channel = 15; channel >= 0; --channel) {
    YMIDINoteTable& table = block[channel];
    if (table.entries != nullptr) {
      YAlignedHeap::Free(table.entries);
      table.entries = nullptr;
      table.capacity = 0;
    }
    table.count = 0;
  }
}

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
}

void YMIDIProcessorBase::ProcessNote(YMIDINoteEvent&) { YLocker locker(Lock); }

void YMIDIProcessorBase::ProcessNote_Locked(YMIDINoteEvent& note) {
  YLocker locker(Lock);
  ProcessNote(note);
}

void YMIDIProcessorBase::ProcessNoteEvent(YMIDINoteEvent& note, bool perform) {
  YLocker locker(Lock);
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    YMIDIProcessorBase* child = attached[i];
    if (!child->IsEnabled() || !child->TakesChannel(note.channel)) continue;
    if (note.key < child->LowestKey || note.key > child->HighestKey) continue;
    if (child->Filter != nullptr && !child->Filter->AcceptNote(note)) continue;
    child->ProcessNoteEvent(note, perform);
  }
  ProcessNotePerformCore(note, perform);
}

void YMIDIProcessorBase::ProcessNotePerformCore(YMIDINoteEvent& note, bool perform) {
  YLocker locker(Lock);
  note.pedal = note.kind != YMIDINoteEvent::NoteOff ? SustainDown : SustainDown || SostenutoDown;
  if (perform) ProcessNote(note);
}

void YMIDIProcessorBase::ProcessAllNotesOff(std::int32_t offset, double position) {
  YLocker locker(Lock);
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) attached[i]->ProcessAllNotesOff(offset, position);
  Reset();
}

void YMIDIProcessorBase::ProcessSustainEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                             double value) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptSustain(offset, position, channel, down, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessSustainEvent(offset, position, channel, down, value); });
  ProcessSustain(offset, position, channel, down);
}

void YMIDIProcessorBase::ProcessSostenutoEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                               double value) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptSostenuto(offset, position, channel, down, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessSostenutoEvent(offset, position, channel, down, value); });
  ProcessSostenuto(offset, position, channel, down);
}

void YMIDIProcessorBase::ProcessSustain(std::int32_t, double, std::int32_t, bool down) {
  SustainDown = SustainHandling && down;
}

void YMIDIProcessorBase::ProcessSostenuto(std::int32_t, double, std::int32_t, bool down) {
  SostenutoDown = SostenutoHandling && down;
}

void YMIDIProcessorBase::ResetAll() {
  YLocker locker(Lock);
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    if (attached[i]->IsEnabled()) attached[i]->ResetAll();
  }
  YMIDIProcessorBase::Reset();
}

void YMIDIProcessorBase::ProcessMonoModeOn(std::int32_t offset, double position, std::int32_t channel) {
  YLocker locker(Lock);
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptMonoModeOn(offset, position, channel); },
      [&](YMIDIProcessorBase& child) { child.ProcessMonoModeOn(offset, position, channel); });
  YMIDIProcessorBase::ProcessAllNotesOff(offset, position);
}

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

void YMIDIProcessorBase::ProcessVolume(std::int32_t offset, double position, std::int32_t channel, double value) {
  YLocker locker(Lock);
  Volume = value;
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptVolume(offset, position, channel, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessVolume(offset, position, channel, value); });
}

void YMIDIProcessorBase::ProcessPan(std::int32_t offset, double position, std::int32_t channel, double value) {
  YLocker locker(Lock);
  Pan = value;
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptPan(offset, position, channel, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessPan(offset, position, channel, value); });
}

void YMIDIProcessorBase::ProcessPitchBend(std::int32_t offset, double position, std::int32_t channel, double value) {
  YLocker locker(Lock);
  PitchBend = value;
  Forward(
      channel, [&](YMIDIFilter& filter) { return filter.AcceptPitchBend(offset, position, channel, value); },
      [&](YMIDIProcessorBase& child) { child.ProcessPitchBend(offset, position, channel, value); });
}

bool YMIDIProcessorBase::ProcessMIDIController(std::int32_t offset, double position, std::int32_t channel,
                                               std::uint8_t controller, double value) {
  YLocker locker(Lock);
  bool taken = false;
  Forward(
      channel,
      [&](YMIDIFilter& filter) { return filter.AcceptController(offset, position, channel, controller, value); },
      [&](YMIDIProcessorBase& child) {
        taken |= child.ProcessMIDIController(offset, position, channel, controller, value);
      });
  switch (controller) {
    case 7:
      ProcessVolume(offset, position, channel, value);
      return true;
    case 10:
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
      return taken;
  }
}

void YMIDIProcessorBase::AttachProcessor(YMIDIProcessorBase* processor) { attached.Append(processor); }

void YMIDIProcessorBase::DetachProcessor(YMIDIProcessorBase* processor) {
  for (std::int32_t i = 0; i < attached.GetCount(); ++i) {
    if (attached[i] == processor) {
      attached.RemoveAt(i, true);
      return;
    }
  }
}
