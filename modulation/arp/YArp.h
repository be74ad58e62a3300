#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "modulation/arp/YArpMatrices.h"
#include "modulation/arp/YArpTempoParameter.h"
#include "plugin/base/YPluginFeature.h"
#include "plugin/midi/YMIDINoteEvent.h"
#include "plugin/midi/YMIDIProcessorBase.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "plugin/parameters/YOffIntParameter.h"

class YAudioPlugin;
class YXMLItem;

// The arpeggiator: a step sequencer of up to 32 steps that plays the notes the player holds as
// patterns chosen by five step matrices (which note or generator, octave shifts, velocity, length
// and probability), in time with the host's grid or at its own tempo. The notes it emits go to the
// MIDI processors attached to the plug-in, to the plug-in's own note handling and to the host.
//
// Threads: ProcessNote, Process and ResetPlayState run on the audio thread (or under the plug-in's
// processing lock) and allocate nothing: banks 2 to 64 are made by a load, by GetOrCreateBank and
// by the update step, and the pending note-offs have their room from construction. Store runs
// under the plug-in's settings lock, which no block holds meanwhile.
class YArp final : public YPluginFeature, public YTrackedObject {
 public:
  static constexpr std::int32_t kBankCount = 64;
  static constexpr std::int32_t kRateCount = 10;
  // The work of one call is bounded by this many steps; later ones play at the next call's start.
  static constexpr std::int32_t kMaximumStepsPerCall = 1000;
  // Room for the note-offs that fall beyond the block, from construction. When it is full a
  // note-off is delivered at the block's last sample instead, so no note ever hangs, and the update
  // step doubles the room, up to the largest.
  static constexpr std::int32_t kPendingCapacity = 4096;
  static constexpr std::int32_t kLargestPendingCapacity = kPendingCapacity * 64;
  static constexpr std::uint64_t kRandomSeed = 235342;

  explicit YArp(YAudioPlugin& owner);
  ~YArp() override;

  // The note input: a note-on and note-off as the arpeggiator's own MIDI processor counts them.
  void ProcessNote(YMIDINoteEvent& note);
  // Advances the sequence by a block of n samples and sends the notes due in it.
  void Process(std::int32_t n);
  // The engine back to its start: held notes released, grid and generators rewound, the random
  // state reseeded. Note-offs still pending are delivered first, so nothing hangs downstream.
  void Reset() override;
  // "Arp" settings: the parameters, the switches and the matrices of every existing bank.
  void Store(const YStoreContext& context, bool includeEnabled);
  // On the GUI thread: makes a bank that a block found missing.
  void MakeWantedBank();
  // On the GUI thread: more room for pending note-offs after a block ran out of it, while no block
  // runs (the processing lock taken without waiting; busy, the next update tries again).
  void GrowPendingRoom();
  // The storage step: the step event a block left waiting, posted once.
  void PostWaitingStepEvent();
  std::size_t GetPendingCapacity() const { return pending.capacity(); }

  // The bank's matrices (1 to 64), made with the default content when missing. Not on the audio
  // thread; null for a number outside the table.
  YArpMatrices* GetOrCreateBank(std::int32_t bank);
  // The bank's matrices, or null when it does not exist.
  YArpMatrices* FindBank(std::int32_t bank) const;
  YMIDIProcessorBase& GetNoteInput() { return input; }
  const char* GetRateName(std::int32_t index) const;

  // YPluginFeature
  void ProcessBlock(std::int32_t samples) override { Process(samples); }
  void ProcessUpdate() override {
    MakeWantedBank();
    GrowPendingRoom();
    PostWaitingStepEvent();
  }
  void StoreSettings(const YStoreContext& context) override { Store(context, true); }
  void ResetPlayState() override { Reset(); }
  YMIDIProcessorBase* GetRoutedNoteInput() override { return Enabled.Get() ? &input : nullptr; }
  std::int32_t GetRoutedNoteChannel() const override { return ChannelValue; }
  std::int32_t GetHostParameterCount() const override { return kParameterCount; }
  YParameter* GetHostParameter(std::int32_t index) const override;

  // The values the parameters bind, then the parameters in host order.
  bool EnabledValue = false;
  std::int32_t StepsValue = 8;
  std::int32_t RateValue = 2;
  std::int32_t OctavesValue = 1;
  double NoteLengthValue = 1.0;
  double ShuffleValue = 0.0;
  std::int32_t SequenceLengthValue = 32;
  std::int32_t BankValue = 1;
  std::int32_t ChannelValue = 0;
  double TempoValue = YArpTempoFormat::kOff;
  bool HoldValue = false;

  YBoolParameter Enabled{EnabledValue};
  YIntParameter Steps{StepsValue};
  YEnumParameter Rate{RateValue};
  YIntParameter Octaves{OctavesValue};
  YFormattedParameter NoteLength{NoteLengthValue};
  YFormattedParameter Shuffle{ShuffleValue};
  YIntParameter SequenceLength{SequenceLengthValue};
  YIntParameter Bank{BankValue};
  YOffIntParameter Channel{ChannelValue};
  YArpTempoParameter Tempo{TempoValue};
  YBoolParameter Hold{HoldValue};

  // The switches without a parameter; Monophonic is only kept for the stored settings.
  bool IgnoreVelocity = true;
  bool NoteLength8 = false;
  bool AutoReset = true;
  bool Monophonic = false;

  // Posted to the GUI queue after a block in which the sequence advanced: by the storage step,
  // since a block never posts (a post can allocate).
  YEventOf<YEventRecord> StepEvent;

  // The engine's state, kept from call to call.
  std::int32_t HeldCounts[128] = {};
  double Velocities[128] = {};
  bool HeldChanged = false;
  // In beats: where the last block ended, and when the next step plays.
  double StoredPosition = -10.0;
  double NextStepTime = -10.0;
  std::int32_t StepIndex = 0;
  // Up, up alternating, down, down alternating, up and down, up and down with repeated ends.
  std::int32_t Counters[6] = {};
  std::uint64_t RandomState = kRandomSeed;

 private:
  static constexpr std::int32_t kParameterCount = 11;

  // The arpeggiator's own MIDI processor, whose note operation is the arpeggiator's.
  class NoteInput final : public YMIDIProcessorBase {
   public:
    explicit NoteInput(YArp& arp) : arp(arp) {}
    void ProcessNote(YMIDINoteEvent& note) override { arp.ProcessNote(note); }

   private:
    YArp& arp;
  };

  void SetupParameters();
  void OnEnabledChanged(YParameterRecord& record);
  // Steps 2 to 11 of a block; raises when the plug-in's MIDI lock cannot be taken.
  void RunBlock(std::int32_t n);
  // Sends the pending note-offs due within n samples and moves the others n samples on.
  void DeliverPendingNoteOffs(std::int32_t n);
  // One emitted note: to the attached processors, the plug-in's note handling, then (unless
  // toHost is false: no block runs) the host.
  void SendNoteEvent(YMIDINoteEvent& note, bool toHost = true);
  void PendNoteOff(const YMIDINoteEvent& noteOff, std::int32_t n);
  std::uint32_t NextRandom();
  // Without wait (a block's thread) it is not posted while another thread holds the global lock;
  // inside a block never. Either way it waits for PostWaitingStepEvent.
  void PostStepEvent(bool wait);
  void DeleteBanks(std::int32_t first);

  YAudioPlugin& plugin;
  NoteInput input{*this};
  bool rememberedEnabled = false;
  std::vector<YMIDINoteEvent> pending;
  std::atomic<YArpMatrices*> banks[kBankCount] = {};
  // A bank (1 to 64) that a block wanted and did not find; 0 for none.
  std::atomic<std::int32_t> wantedBank{0};
  // A step event that was not posted (PostStepEvent).
  std::atomic<bool> stepWaiting{false};
  // A block found the pending note-offs' room full.
  std::atomic<bool> pendingFull{false};
};
