#pragma once

#include <array>
#include <cstdint>

#include "foundation/containers/YOwnedPointerArray.h"
#include "plugin/container/YAudioPluginWithFXProcessor.h"
#include "plugin/midi/YMIDIFilter.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YBankParameter.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

// One cell of the modular grid: the module plug-in of a module kind with the chain's settings for
// it (lanes it reads and writes, its analysis-channel send, mute, its MIDI filter and note
// triggers, its banks), their two-way Store and the resolution of its lanes into lane masks.
//
// Stored values are outside input: a load keeps every count and lane inside the per-lane lists
// (InputCount and OutputCount 0 … 6, InputIndex −1 … 5, OutputIndex 0 … 5), FeedbackChannel
// inside the 16 analysis channels or −1, MIDIChannel 0 … 16, BankCount 1 … 128 and an unknown
// velocity source as the first; numbers that are not finite load as their defaults.
class YAudioPluginModular::Processor : public YAudioPluginWithFX::Processor, public YMIDIFilter {
 public:
  static constexpr std::int32_t kLaneCount = YAudioPluginModular::kLaneCount;
  static constexpr std::int32_t kAnalysisChannelCount = 16;
  static constexpr std::int32_t kMaximumBankCount = 128;
  // Where a triggered note takes its velocity.
  enum VelocitySource : std::int32_t { NoteOnVelocity, ConstantVelocity, LengthVelocity };

  struct Bank {
    YString name;
    YXMLItem tree;
  };

  // Makes the module plug-in of the kind, attaches it to the owner and joins the owner's
  // processors last, once nothing can fail any more.
  Processor(YAudioPluginModular& owner, const ModuleInfo& kind, const YString& fullName);
  ~Processor() override;

  // The base rows, then "Enabled" and "Bank", always.
  void RegisterHostParameters(YAudioPluginWithFX& plugin, const YString& prefix) override;
  // Enabled, and the module plug-in not nested.
  bool IsActive() const override;
  // Renamed, the owner's pending refresh, then its editor refresh.
  void OnRenamed() override;

  // The processor's own item: names, switches, banks, lanes, send, MIDI filter, the note-filter
  // keys (nested owner) or the note-trigger keys, then StoreModuleSettings and, when loading, the
  // earlier "Bypass" of the module plug-in.
  void Store(const YStoreContext& context);
  // "Renamed", then the module plug-in's own Store in the child "PluginSettings", which is never
  // left empty.
  void StoreModuleSettings(const YStoreContext& context);
  // The lane masks for a default lane (taken into the grid): inputs from the input lists, or the
  // lists from MaskIn for kinds with a variable input count; outputs consecutive from the default
  // lane, wrapping after the last lane. The module plug-in's bus counts follow.
  void ResolveRouting(std::int32_t defaultLane);
  // Runs one step of a block. Both roads share the checks and the completion of the pointers (a
  // mono bus gets a second pointer); what differs is the road's. The plug-in's own block (context
  // null) keeps the pointers in the step's arrays and runs the module's block with the owner's
  // transport, Mute, the meters, the analysis send and the step's lane alignment; a module that
  // throws keeps what it wrote, the rest still runs. A caller's context keeps the pointers on this
  // call's stack (other callers may run the step at once) and runs the module in place on the
  // step's outputs with the module's own context when the step is active; otherwise the inputs
  // pass (silence when muted). ContextSkipped when skipped while bypassed, ContextRefused when the
  // step cannot run, the module failed or keeps no context.
  std::int32_t Process(ChainStep& step, const BlockContext& block, YPerInstanceContext* context = nullptr,
                       bool active = true);

  // The note triggers, asked before a MIDI event reaches the module (true: deliver it as usual).
  // A note passes with TProbability (drawn from the shared generator only below certainty); a
  // note-on is recorded; with TNoteOff a note-off plays the note instead, its velocity from
  // TVOBy, and schedules its release. A change of the TCC controller or of the pedal hands note
  // 60 over as TCCOn/TCCOff or TSustainOn/TSustainOff say.
  bool TriggerFromNote(const YMIDINoteEvent& note);
  bool TriggerFromController(std::int32_t offset, double position, std::int32_t channel, std::uint8_t controller,
                             double value);
  bool TriggerFromSustain(std::int32_t offset, double position, std::int32_t channel, bool down);
  bool AcceptNote(const YMIDINoteEvent& note) override { return TriggerFromNote(note); }
  bool AcceptController(std::int32_t offset, double position, std::int32_t channel, std::uint8_t controller,
                        double value) override {
    return TriggerFromController(offset, position, channel, controller, value);
  }
  bool AcceptSustain(std::int32_t offset, double position, std::int32_t channel, bool down, double) override {
    return TriggerFromSustain(offset, position, channel, down);
  }
  bool AcceptSostenuto(std::int32_t, double, std::int32_t, bool, double) override { return true; }
  bool AcceptMonoModeOn(std::int32_t, double, std::int32_t) override { return true; }
  bool AcceptAftertouch(const YMIDINoteEvent&) override { return true; }
  bool AcceptProgramChange(std::int32_t, double, std::int32_t, std::uint8_t) override { return true; }
  bool AcceptVolume(std::int32_t, double, std::int32_t, double) override { return true; }
  bool AcceptPan(std::int32_t, double, std::int32_t, double) override { return true; }
  bool AcceptPitchBend(std::int32_t, double, std::int32_t, double) override { return true; }
  // The module's MIDI input as the routing sets it: on with EnableMIDIInput, for MIDIChannel (0:
  // all) and the note range.
  void ApplyMIDIFilter();
  // The "Bank" parameter spans max(BankCount, 2) banks, CurrentBank stays inside the BankCount
  // banks and missing bank records are made empty; with dropSurplus the records beyond go.
  void ResizeBanks(bool dropSurplus);
  // The "Bank" parameter changed: with two banks or more, another value makes it the current bank
  // and applies it.
  void OnBankChanged();
  // The module plug-in loads the current bank; then the multiparameters that BankUpdateMP numbers
  // (from 1) of the plug-in BankUpdateLevel steps out apply their values again, except those that
  // control multiparameters. Numbers outside the target's multiparameters are skipped.
  void ApplyCurrentBank();
  // The bank number from 1, with " : " and the bank's name when bank index exists and has one.
  YString GetBankText(std::int32_t index) const;
  // A bank record's caption in lists and menus: GetBankText of its place in the bank list (-1 when
  // it is not one of this processor's banks), single line, centred.
  YCaptionRef GetBankCaption(const Bank* record) const;
  // Saving: a copy of the bank's tree, with "name" when the bank has one (the caller names the
  // item). Loading: the bank becomes a copy of the item, its name the item's "name".
  static void StoreBank(const Bank& bank, YXMLItem& item);
  static void LoadBank(Bank& bank, YXMLItem& item);

  const ModuleInfo& GetModuleKind() const { return kind; }

  YAudioPluginModular& chainOwner;
  const ModuleInfo& kind;
  // The module plug-in's latency in host samples as the last routing read it.
  std::int32_t latency = 0;
  std::uint8_t sustainState = 0;
  std::uint8_t controllerState = 0;

  std::int32_t inputCount = 0;
  std::int32_t declaredInputCount = 0;
  std::array<std::int32_t, kLaneCount> inputIndex;
  std::array<std::uint8_t, kLaneCount> inputSteal{};
  std::uint64_t maskIn = 0;
  std::int32_t outputCount = 0;
  std::int32_t declaredOutputCount = 0;
  std::array<std::int32_t, kLaneCount> outputIndex;
  std::int32_t feedbackChannel = -1;
  double feedbackGain = 1.0;
  std::uint64_t maskInSteal = 0;
  std::uint64_t maskOut = 0;

  std::uint8_t enabledForRouting = 0;
  std::uint8_t mute = 0;
  std::uint8_t skipWhenBypassed = 0;
  std::uint8_t enableMIDIInput = 0;
  std::int32_t midiChannel = 0;
  std::int32_t noteMin = 0;
  std::int32_t noteMax = 127;

  std::uint8_t triggerNoteOn = 1;
  std::uint8_t triggerNoteOff = 0;
  std::uint8_t triggerSustainOn = 0;
  std::uint8_t triggerSustainOff = 0;
  std::uint8_t triggerControllerOn = 0;
  std::uint8_t triggerControllerOff = 0;
  std::uint8_t triggerVelocityOverride = 0;
  std::int32_t triggerVelocitySource = NoteOnVelocity;
  std::int32_t triggerController = 66;
  double triggerProbability = 1.0;
  double triggerVelocityPerSecond = -0.1;
  std::uint8_t passWhileSustainDown = 1;
  std::uint8_t passWhileSustainUp = 1;
  std::int32_t velocityMin = 0;
  std::int32_t velocityMax = 127;
  // Kept for the module plug-in; nothing of the chain reads it.
  std::int32_t phaseSynchronizationIndex = -1;
  YString notes;

  std::int32_t bankCount = 1;
  std::int32_t currentBank = 0;
  YOwnedPointerArray<Bank> banks;
  YString bankUpdateMP;
  std::int32_t bankUpdateLevel = 0;
  std::int32_t bankValue = 0;
  BankParameter bank{*this, bankValue};

 private:
  // The plug-in's own block once the step's pointers are complete (inputs null when none).
  void RunOwnBlock(ChainStep& step, const BlockContext& block, float** inputs, float** outputs,
                   std::int32_t outputBuses, bool bypassed);
  // A change of the Enabled switch rebuilds the owner's routing, and of the Bank switch loads the
  // bank: at once from the display's event, at the owner's next storage step once applied. The
  // applied event may fire on any thread, the audio thread too: it only marks.
  void OnEnabledChanged(YParameterRecord& record);
  void OnSwitchApplied(YParameterRecord& record);
  void OnBankParameterChanged(YParameterRecord&) { OnBankChanged(); }
  void StoreBanks(const YStoreContext& context);
  void StoreLanes(const YStoreContext& context);
  void StoreNotes(const YStoreContext& context);
  // Note 60 handed to the module for a controller or pedal change.
  void TriggerNotes(std::uint8_t onSwitch, std::uint8_t offSwitch, bool state, std::int32_t offset, double position,
                    std::int32_t channel);
};
