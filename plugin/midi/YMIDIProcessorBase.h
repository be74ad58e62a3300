#pragma once

#include <array>
#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/text/YString.h"
#include "plugin/midi/YMIDINoteEvent.h"

class YLockable;
class YMIDIFilter;

// The note table of one MIDI channel: count int32 entries in 32-byte aligned storage.
struct YMIDINoteTable {
  std::int32_t* entries = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
  // False while entries lie in the block its processor made all its tables in at once.
  bool ownsEntries = true;
};
// One note table per MIDI channel.
using YMIDINoteTableBlock = std::array<YMIDINoteTable, 16>;

// The first byte of a 14-bit controller pair, waiting for its second.
struct YMIDIPendingMSB {
  static constexpr std::uint8_t kNone = 255;
  std::uint8_t controller = kNone;
  std::uint8_t value = 0;
};

// The MIDI processing interface of every plug-in, modulator trigger and arpeggiator. Processors
// form a tree: a message reaches the attached processors first (each that is enabled, whose channel
// mask and key range take it and whose filter lets it through), then the processor itself. When a
// lock is set every operation holds it, waiting and exclusive, for its whole run; a lock that
// cannot be taken raises "Could not acquire lock.", and a throwing child still releases it. The
// lock must be re-entrant: the note-offs a pedal release generates enter it again.
//
// Note bookkeeping: per channel and key, the held notes (pedal-held ones included), the note-offs
// the sustain pedal holds back and the held counts the sostenuto pedal captured. The tables are
// made by the constructor and kept until destruction; a reset zeroes them and marks the channel
// unused, so no message, reset or all-notes-off allocates.
class YMIDIProcessorBase {
 public:
  YMIDIProcessorBase();
  YMIDIProcessorBase(const YMIDIProcessorBase&) = delete;
  YMIDIProcessorBase& operator=(const YMIDIProcessorBase&) = delete;
  // Releases the note tables, the last block first.
  virtual ~YMIDIProcessorBase();

  static constexpr std::int32_t kNoteTableBlockCount = 3;
  static constexpr std::int32_t kNotesPerTable = 128;
  static constexpr std::int32_t kChannelCount = 16;
  // The blocks of NoteTables.
  enum NoteTableKind : std::int32_t { SustainedNotes = 0, SostenutoNotes = 1, HeldNotes = 2 };
  // Empties every table of the block, channel 15 first: storage freed, capacity and count 0. The
  // block stays usable, and a second call frees nothing.
  static void FreeNoteTables(YMIDINoteTableBlock& block) noexcept;
  // FreeNoteTables on the three blocks, the last first, and the block the constructor made them
  // in; the plug-in base frees them early with it.
  void FreeAllNoteTables() noexcept;
  // The table of a channel (0 to 15), made with 128 zeroed entries on first use; null for another
  // channel. Allocates: never on the audio thread.
  static std::int32_t* EnsureNoteTable(YMIDINoteTableBlock& block, std::int32_t channel);
  // Makes the channel's three tables when they are missing (only after FreeNoteTables: the
  // constructor made them) and marks the channel in use. False for a channel outside 0 to 15.
  bool EnsureChannelTables(std::int32_t channel);
  // Whether the channel has had a note since the last reset.
  bool IsChannelInUse(std::int32_t channel) const {
    return channel >= 0 && channel < kChannelCount && NoteTables[HeldNotes][channel].count == kNotesPerTable;
  }
  // A count of the channel's table of that kind; 0 for a channel not in use or a key outside 0 to 127.
  std::int32_t GetNoteCount(NoteTableKind kind, std::int32_t channel, std::int32_t key) const;

  // Resets the enabled attached processors, then the processor's own note state: pedals up, every
  // count 0. Volume, pan, pitch bend, the banks and the pending controller bytes stay.
  virtual void Reset();
  // The processor's own note handling; nothing by default.
  virtual void ProcessNote(YMIDINoteEvent& note);
  // ProcessNote under the lock: every note-off a processor generates goes this way.
  virtual void ProcessNote_Locked(YMIDINoteEvent& note);
  // Forwards (key range too), then the processor's own bookkeeping; perform false skips ProcessNote.
  virtual void ProcessNoteEvent(YMIDINoteEvent& note, bool perform);
  // Under the lock, ProcessNoteEvent of every attached processor that is enabled, takes the
  // note's channel and key and whose filter lets it through.
  void ForwardNote(YMIDINoteEvent& note, bool perform);
  // Every attached processor, without the enabled, channel or filter tests; then Reset.
  virtual void ProcessAllNotesOff(std::int32_t offset, double position);
  virtual void ProcessSustainEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                   double value);
  // Under the lock, ProcessSustainEvent of every attached processor that is enabled, takes the
  // channel and whose filter lets the pedal through.
  void ForwardSustain(std::int32_t offset, double position, std::int32_t channel, bool down, double value);
  virtual void ProcessSostenutoEvent(std::int32_t offset, double position, std::int32_t channel, bool down,
                                     double value);
  // Every enabled attached processor (no channel or filter test), then the own Reset.
  virtual void ResetAll();
  virtual void ProcessMonoModeOn(std::int32_t offset, double position, std::int32_t channel);
  virtual void ProcessAftertouch(YMIDINoteEvent& pressure);
  virtual void ProcessProgramChange(std::int32_t offset, double position, std::int32_t channel,
                                    std::uint8_t program);
  // The three below store the value first, then forward.
  virtual void ProcessVolume(std::int32_t offset, double position, std::int32_t channel, double value);
  virtual void ProcessPan(std::int32_t offset, double position, std::int32_t channel, double value);
  virtual void ProcessPitchBend(std::int32_t offset, double position, std::int32_t channel, double value);
  // Forwards and collects the children's answers; controllers 7, 10, 64, 66, 123 and 126 are the
  // processor's own and answer true.
  virtual bool ProcessMIDIController(std::int32_t offset, double position, std::int32_t channel,
                                     std::uint8_t controller, double value);

  // The note bookkeeping of one message, which writes the counts after it and the pedal flag into
  // the record; with perform it then calls ProcessNote. A channel count found below the key's
  // count runs ResetAll instead. False when the operation failed and the message was dropped.
  bool ProcessNotePerformCore(YMIDINoteEvent& note, bool perform);
  // The pedal bookkeeping of the processor itself; the callers hold the lock. A release sends the
  // note-offs the pedal held back, on every channel in use, through ProcessNote_Locked.
  void ProcessSustain(std::int32_t offset, double position, std::int32_t channel, bool down);
  void ProcessSostenuto(std::int32_t offset, double position, std::int32_t channel, bool down);

  // Attached processors are not owned; owners detach them before they are destroyed.
  void AttachProcessor(YMIDIProcessorBase* processor);
  void DetachProcessor(YMIDIProcessorBase* processor);
  std::int32_t GetAttachedCount() const { return attached.GetCount(); }
  YMIDIProcessorBase* GetAttached(std::int32_t index) const { return attached[index]; }

  bool IsEnabled() const { return *EnabledSwitch; }
  bool TakesChannel(std::int32_t channel) const {
    return channel >= 0 && channel < 32 && (ChannelMask & (1u << channel)) != 0;
  }

  // Owners switch the processor by marking it changed and writing through EnabledSwitch.
  bool Enabled = true;
  bool* EnabledSwitch = &Enabled;
  bool EnabledChanged = true;
  YString Name;
  double Volume = 0.5;
  double Pan = 0.0;
  double PitchBend = 0.0;
  std::uint32_t ChannelMask = 0xFFFFFFFFu;
  std::int8_t LowestKey = 0;
  std::int8_t HighestKey = 127;
  bool SustainHandling = true;
  bool SostenutoHandling = true;
  double PedalThreshold = 0.5;
  bool SustainDown = false;
  bool SostenutoDown = false;
  YMIDIFilter* Filter = nullptr;
  YLockable* Lock = nullptr;
  YMIDINoteTableBlock NoteTables[kNoteTableBlockCount];
  // The note-ons of each channel not yet released, pedal-held ones included.
  std::int32_t ChannelHeldCounts[kChannelCount] = {};
  // The last bank select of each channel, 7 or 14 bits.
  std::int32_t Banks[kChannelCount] = {};
  // One per channel, so that pairs on two channels never join.
  YMIDIPendingMSB PendingMSB[kChannelCount];

 private:
  // Calls call(child) for every attached processor that takes a message of channel and that
  // accepts(filter) lets through.
  template <class Accepts, class Call>
  void Forward(std::int32_t channel, Accepts&& accepts, Call&& call);
  // Volume, pan and pitch bend: under the lock, the value into kept, then to the children whose
  // filter accepts it (Accept, a YMIDIFilter member) through Process (the same member of theirs).
  // The members are template arguments, so each use calls them as directly as a written-out one.
  template <auto Accept, auto Process>
  void KeepAndForwardValue(double& kept, std::int32_t offset, double position, std::int32_t channel, double value);
  // Takes one held instance of the key and delivers its generated note-off; a failure of the
  // delivery is counted under label (a string literal).
  void ReleaseHeldNote(const char* label, std::int32_t offset, double position, std::int32_t channel,
                       std::int32_t key);
  // A pedal's release: on every channel in use, empties the released table and sends the note-offs
  // it held back beyond what the kept table (the other pedal) still holds.
  template <NoteTableKind released, NoteTableKind kept>
  void ReleasePedalNotes(const char* label, std::int32_t offset, double position);
  // The three tables of a channel in use.
  std::int32_t* Table(NoteTableKind kind, std::int32_t channel) { return NoteTables[kind][channel].entries; }

  // The sum of each table of each channel, so that pedal releases, all-notes-off and resets pass
  // over the tables that hold nothing (counts are never negative) instead of reading them through.
  std::int32_t totals[kNoteTableBlockCount][kChannelCount] = {};
  // Every table the constructor made, in one allocation: an instance builds a processor per module.
  std::int32_t* madeTables = nullptr;

  YArray<YMIDIProcessorBase*, 4> attached;
};
