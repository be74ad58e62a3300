#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "modulation/generator/YSignalGenerator.h"
#include "modulation/midi/YMIDITrigger.h"
#include "modulation/modulators/YFollowerEngine.h"
#include "modulation/modulators/YLFOModeParts.h"
#include "modulation/modulators/YModulationHost.h"
#include "modulation/modulators/YTempoSync.h"
#include "modulation/parameters/YGeneratorParameterBuilder.h"
#include "modulation/parameters/YLinearFrequencyParameter.h"
#include "plugin/base/YPluginFeature.h"
#include "plugin/multiparameters/YParameterList.h"
#include "plugin/parameters/YBoolParameter.h"

class YAudioPlugin;

// A modulator: one control-signal source of a plug-in in one of five modes (shape, follower,
// envelope, randomizer, pitch). It is at once the list of its targets (YParameterList), the MIDI
// processor that receives the plug-in's notes (YMIDITrigger) and the owner of every parameter,
// generator and detector its modes use. The plug-in makes its modulators once, through the
// feature factory, and never again while it lives.
//
// Threads: ProcessNote runs on the audio thread under the processing lock. InitParameters, Bind
// and Setup run where the plug-in is built and set up (Setup under its settings and processing
// locks). The Enabled handlers run on whichever thread changes Enabled; the restore takes the list
// lock, and code under the list lock never takes the processing lock (order: processing, list).
class YLFO final : public YParameterList, public YMIDITrigger, public YPluginFeature {
 public:
  enum Modes : std::int32_t { Normal, Follower, Envelope, Random, Pitch };
  // The version base of modulators at or beyond the plug-in's initial count.
  static constexpr std::int32_t kLateVersionBase = 90000;

  explicit YLFO(YAudioPlugin& plugin);
  ~YLFO() override;

  // The whole definition of every parameter and the reset of the switches that go with a fresh
  // modulator; the links are discarded. Runs last in construction and again on a live modulator.
  void InitParameters();
  // After construction: the shape parameters built, the envelope parameters bound.
  void Bind();
  // For the plug-in's sample rate: locks, phase, follower engine, envelope voice and curve,
  // random state and pitch window. Under the plug-in's settings and processing locks.
  void Setup();
  // The follower engine configured for the plug-in's channels and rate.
  void SetupFollowerWorker(YFollowerEngine& engine);
  // The level detector's settings from the mode's detector parameters, the delay and the
  // side-chain filter; makes the engine when the mode needs one.
  void UpdateDetectorSettings();
  // Makes a fresh follower engine in place of any previous one (all or nothing).
  void CreateFollowerEngine();
  // Whether some modulator of the plug-in is enabled, not held and has a link.
  static bool UpdateModulatorsActive(YAudioPlugin& plugin);

  // One sub-block on the audio thread: the time base, one modulation value in the current mode,
  // and every enabled target moved by it under the list lock. inputs (main bus channels, then the
  // side chain) may be null; 0 samples (the set-up's call) moves no phase and writes the targets.
  using YPluginFeature::ProcessBlock;
  void ProcessBlock(float** inputs, std::int32_t samples, std::int32_t channels);
  // The follower analysis: the level of n samples of c channels (through the side-chain filter,
  // as a raw range in direct mode, or as a 0/1 threshold signal with maximize), blended with pitch
  // and transients, through the level detector and the delay. Sets FollowerValue; returns the n
  // levels, or null in direct mode and for n = 0.
  float* AnalyseFollowerInput(float** inputs, std::int32_t n, std::int32_t c, bool direct, double bandpassMin,
                              double bandpassMax, double bandpassQ, bool maximize);
  // The pitch and transient blends into the level buffer; true when a transient detector ran.
  bool BlendPitchAndTransients(float** inputs, std::int32_t n, float* levels);
  // The detected pitch mapped into 0..1 (linear) or -1..1 (logarithmic); the last value while
  // no pitch of 20 Hz or more is found.
  double AnalysePitch(float** inputs, std::int32_t n, bool linear);

  // The host rows of the modulator in their fixed order, each with its group path ("Modulators -
  // Mod <n>" and a mode group) and its version set or raised from the version base. Hosts address
  // parameters by position: the order never changes. Runs at binding and whenever the target
  // stand-ins come or go.
  void RegisterParameters();

  // Two-way store of every setting of the modulator on its item (the links are the list's):
  // "Frequency", the switches and the mode, then "MIDIReset", the groups of the current mode,
  // "Signal" and "Sync". A load returns the groups of the other modes to their defaults and clears
  // the held flags. Runs where the plug-in's state is stored, under its settings lock.
  void Store(const YStoreContext& context);

  // MIDI: the note filter and action table of the envelope, the random value on notes.
  void ProcessNote(YMIDINoteEvent& note) override;
  void OnMIDIReset() override;
  // The arpeggiator passes its first step (audio thread, processing lock): with "ArpReset" on the
  // phase goes to the trigger's "Phase".
  void OnArpeggiatorReset() override;

  // YPluginFeature.
  bool IsRunning() const override { return enabled && !Held; }
  void ProcessInputBlock(float** inputs, std::int32_t samples, std::int32_t channels) override {
    ProcessBlock(inputs, samples, channels);
  }
  void Setup(double sampleRate, std::int32_t maximumBlockLength) override;
  void ClearLinks() override { DeleteAllLinks(); }
  void TakeWaitingValues() override {
    TakeWaitingProxyValues();
    PostOwedLinkChanges();
  }
  void StoreSettings(const YStoreContext& context) override { Store(context); }
  // The list's "Enabled" and the links with their backups; the state keeps a modulator only while
  // one of its links is on.
  void StoreParameters(const YStoreContext& context) override;
  bool HasStoredContent() const override;
  // GUI thread, while an editor is shown: the editor hears once that the wave and its position
  // moved (one post pending at most). Takes only the global reference lock.
  void ProcessUpdate() override;
  // Interface timer: a changed wave is rendered here for the next block to take, and a new "FFT
  // size", "Detection accuracy" or rate gets its pitch tracker made here and swapped in under the
  // processing lock, so no block renders or sets one up.
  void PrepareStorage() override;
  YMIDIProcessorBase* GetMIDIProcessor() override { return static_cast<YMIDITrigger*>(this); }
  void ResolveTargets(YParameterOwner&) override { YParameterList::ResolveTargets(); }
  bool TargetsParameter(const YParameterOwner&, const YParameterBase* parameter) const override;
  bool CreateRangeParameters() override;
  bool UpdateParameterObjects() override { return CreateRangeParameters(); }
  std::int32_t GetHostParameterCount() const override { return static_cast<std::int32_t>(hostRows.size()); }
  YParameter* GetHostParameter(std::int32_t index) const override;
  YString GetHostParameterGroup(std::int32_t index) const override;
  void PruneOptionalParameters() override;

  bool HasAudioInputs() const;
  YFollowerEngine* GetFollowerEngine() const { return followerEngine.get(); }
  // An envelope action at a sample offset: start, release or forced start (above 5: nothing).
  void ApplyEnvelopeAction(std::int32_t action, std::int32_t offset);

  YAudioPlugin& Plugin;

 private:
  bool enabled = false;

 public:
  YBoolParameter Enabled{enabled};
  bool PreviousEnabled = false;
  bool Held = false;
  YSignalGenerator Generator;
  // The generator's shape parameters, with the families the plug-in's shape automation options
  // ask for.
  std::unique_ptr<YGeneratorParameterBuilder> ShapeParameters;

 private:
  double frequency = 1.0;
  bool sideChain = false;

 public:
  YLinearFrequencyParameter Frequency{frequency, 0.001, 100.0};
  YBoolParameter SideChain{sideChain};
  std::int32_t FeedbackChannel = 0;
  std::int32_t Mode = Normal;
  YLFOFollower FollowerPart;
  YLFOEnvelope EnvelopePart;
  YLFORandomizer RandomizerPart;
  YLFOPitch PitchPart;

 private:
  double pitchModulation = 0.0;
  double transientModulation = 0.0;
  std::unique_ptr<YFollowerEngine> followerEngine;

 public:
  YPercentParameter PitchModulation{pitchModulation, 0.0, 1.0};
  YPercentParameter TransientModulation{transientModulation, 0.0, 1.0};
  // 0 "Enhanced", 1 "Basic", 2 "Enhanced (attack only)", 3 "Basic (attack only)".
  std::int32_t TransientMode = 0;
  bool RestoreWhenDisabled = false;
  // In cycles; only the fractional part selects the wave position.
  double Phase = 1.0;
  double FollowerValue = 0.0;
  double EnvelopeValue = 0.0;
  std::int32_t PhaseSyncGroup = 0;
  YTempoSync Sync;
  // The meters displays of the follower and of the envelope: their settings travel with the
  // modulator ("Meters2"); the editor's meters register with them.
  YModulationHost FollowerMeters;
  YModulationHost EnvelopeMeters;

 private:
  bool midiReset = false;

 public:
  YBoolParameter MIDIResetParameter{midiReset};
  bool PreviousMIDIReset = false;
  bool ArpReset = false;
  std::int32_t Index = 0;
  // Where the editor draws the wave's position.
  double HighlightPosition = 0.0;
  std::int32_t VersionBase = 0;
  // Set by the detector parameters' handlers on any thread; consumed by the block processing.
  std::atomic<bool> FollowerChanged{false};
  std::atomic<bool> EnvelopeChanged{false};

 private:
  void OnFollowerChanged(YParameterRecord&) { FollowerChanged.store(true, std::memory_order_relaxed); }
  void OnEnvelopeChanged(YParameterRecord&) { EnvelopeChanged.store(true, std::memory_order_relaxed); }
  void OnModulatorsActiveChanged(YParameterRecord&);
  void OnEnabledChanged(YParameterRecord&);
  void StoreFollowerGroup(const YStoreContext& context);
  void ResetFollowerGroup();
  // "PitchModulation", "TransientModulation", "TransientMode" and "Envelope"/"Advanced".
  void StoreAnalysis(const YStoreContext& context, const YStoreContext& envelope);
  void ResetEngineSettings();
  void StoreEnvelopeGroup(const YStoreContext& context, bool audio);
  void ResetEnvelopeGroup(bool audio);
  void StoreRandomizerGroup(const YStoreContext& context);
  void ResetRandomizerGroup();
  void StorePitchGroup(const YStoreContext& context);
  void ResetPitchGroup();
  void DefineFollowerGroup();
  void DefineEnvelopeGroup(bool audio);
  void DefineRandomizerGroup();
  void DefinePitchGroup();
  // Set-up: the tracker sized and set for the rate, "FFT size" and "Detection accuracy" under its
  // own lock, and what it was set for recorded.
  void SetupPitchTracker(double rate);
  // A tracker set for the rate and the current settings; allocates.
  void ConfigurePitchTracker(YPitchTracker& tracker, double rate) const;
  bool NeedsPitchTracker() const;
  std::int32_t GetPitchWindow(double rate) const;
  double GetPitchOverlap() const;
  void SeedRandomizer();
  double ComputeModeValue(float** inputs, std::int32_t n, std::int32_t c, double wave, double* slots);
  double ComputeRandomValue(std::int32_t n, double wave, double* slots);
  void ProcessAudioGate(float** inputs, std::int32_t n, std::int32_t c);
  void WriteTargets(double value, const double* slots, bool perTarget);
  std::int32_t maximumBlockLength = 0;
  struct HostRow {
    YParameter* parameter;
    YString group;
  };
  std::vector<HostRow> hostRows;

  bool enabledHandlersAttached = false;
  // What the tracker in place was set for; written by the set-up and the storage step (never by
  // the audio thread), read by the storage step.
  std::atomic<std::int32_t> pitchTrackerWindow{0};
  std::atomic<double> pitchTrackerOverlap{0.0};
  std::atomic<double> pitchTrackerRate{0.0};
};
