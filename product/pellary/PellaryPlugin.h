#pragma once

#include <cstdint>

#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YPerInstanceContext.h"
#include "plugin/parameters/YBoolParameter.h"
#include "product/autoeq/PellaryAutoEqEngine.h"
#include "product/autoeq/PellaryAutoEqSwitches.h"
#include "foundation/threads/YCriticalSection.h"
#include "product/pellary/PellaryPluginBandSet.h"

// The dynamic equalizer that the product's chain runs as a module: a complete plug-in of its own
// with its band set, its auto-EQ engine and four host switches that start the engine's actions.
// One class serves three module kinds that differ only in what their constructors set: the plain
// "Pellary" (never created alone), "Orvinth" with the auto-EQ, and "Quenfold" with the auto-EQ,
// ten bands of host parameters and no side-chain input.
class PellaryPlugin : public YAudioPlugin, public YAutoEqOwner, public YAutoEqBandSet {
 public:
  enum class Variant { Plain, Orvinth, Quenfold };
  using BandSet = PellaryPluginBandSet;
  using BandParameters = PellaryBandParameters;
  using BandParameterSet = PellaryBandParameterSet;
  using BandQParameter = PellaryBandQParameter;
  using HighPassParameter = PellaryHighPassParameter;
  using LowPassParameter = PellaryLowPassParameter;

  // The geometric mean of 20 Hz and 20 kHz.
  static const double CentreFrequency;
  // The tail grows by this many samples per section the band design needed.
  static constexpr std::int32_t TailPerSection = 1024;

  // The plain module, then the variant's names and counts.
  explicit PellaryPlugin(const YPluginCreationInfo& info, Variant variant = Variant::Plain);
  ~PellaryPlugin() override;

  // 1024 × (1 + the band set's long-section count) samples. The filters are recursive, so this
  // is how long the output rings on, not a delay: the latency stays 0.
  std::int32_t GetTailLength() override;
  // The host parameters first, then the base's initialisation.
  void InitializePlugin() override;
  // The module's host parameters (PellaryParameters.cpp): the band set's set-up with the band
  // parameters, the global and pass-filter parameters in their host order, the four actions with
  // the auto-EQ. Again, it replaces them.
  void CreateParameters();
  // The base set-up, then the band set's format and buffers and the engine's rate.
  void OnSetup() override;
  // A redesign first when the bands changed, then the band set's block on the processed
  // channels; the side chain is the second input bus when there is one.
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override;
  // Without audio (the host's idle): the analyzer moves on by that many samples of silence.
  void AdvanceAnalyzerIdle(std::int32_t samples);
  // GUI thread: the base's update, storage for a new band layout, an open analyzer view's
  // repaint while something live is shown, then the response view's displays.
  void ProcessUpdate() override;
  void PrepareStorage() override;
  // The base's part, then the band set's, the analyzer's ("Analyzer13"), the engine's ("Saldrey",
  // with the auto-EQ) and the editor's panel switches (PellaryStore.cpp).
  void Store(const YStoreContext& context) override;

  // The processing state of one independent instance of the module, in storage its caller gives;
  // a hosting chain keeps it among its steps' contexts and destroys it through the base.
  struct ProcessingContext : YPerInstanceContext {
    // The band set's generation the states were built for; -1 until the first block.
    std::int32_t generationSeen = -1;
    BandSet::ChannelStates states;
  };
  // The size of a context; with storage, a context is built in it (the caller destroys it).
  static std::int32_t GetContextSize(void* storage);
  // The same for a hosting chain: a context is built only in storage of at least that size.
  std::int32_t GetProcessingContextSize(void* storage, std::int32_t capacity) override;
  // A fresh context: stale, with a state per channel; true.
  bool AttachProcessingContext(void* caller, void* context) override;
  // The band set's work rows move to the instance's shared block when another module outgrew its.
  void FollowModuleScratch() override { bandSet.FollowSharedRows(*this); }
  // Before blocks with contexts: a pending set-up, then a redesign when the bands changed.
  std::uint8_t PrepareProcessingContext(void* context) override;
  // The context's block in place on the outputs, its states refreshed when the filters changed
  // since it last ran.
  std::int32_t ProcessWithContext(void* context, float** outputs, std::int32_t samples) override;

  // YAutoEqOwner: the engine's rate and locks are the module's, its bands the band set's.
  double GetSampleRate() const override { return YAudioPlugin::GetSampleRate(); }
  YLockable* GetProcessingLock() override { return YAudioPlugin::GetProcessingLock(); }
  YLockable* GetSettingsLock() override { return YAudioPlugin::GetSettingsLock(); }
  YString GetUserDataPath(const YString& subPath) const override;
  // The next block designs the filters again.
  void OnBandsWritten() override;
  // YAutoEqBandSet
  std::int32_t GetBandCount() const override { return bandSet.BandCount; }
  void EnsureBands() override { bandSet.ResetBands(false); }
  PellaryBand& GetBand(std::int32_t index) override { return *bandSet.GetBandList().Bands[index]; }
  // While the engine measures, the band filters stay out of the signal it captures.
  void SetFilteringEnabled(bool on) override;
  void SetShapeGraphEnabled(bool on) override { bandSet.shapeGraphEnabled = on; }

  std::uint8_t autoEqualization = 0;
  // Held by the editor while it edits or paints the bands; the audio thread only tries it.
  YCriticalSection bandLock;
  BandSet bandSet;
  PellaryAutoEqEngine autoEq;
  // The engine's one-time set-up (its default target envelope among it) ran.
  bool autoEqInitialized = false;
  YBoolParameter performAnalyseSource;
  YBoolParameter performAnalyseSourceFromSidechain;
  YBoolParameter performAnalyseTarget;
  YBoolParameter performEqualize;
  PellaryAutoEqSwitches autoEqSwitches{autoEq};
  // How many bands get host parameters.
  std::int32_t hostParameterBandCount = 5;
  // The module's multiparameters lead its host parameter list.
  bool leadingMultiParameters = false;
  // The editor's panels.
  bool bandsPanelCollapsed = true;
  bool autoEqPanelCollapsed = false;

 private:
  void OnPerformAnalyseSource(YParameterRecord&);
  void OnPerformAnalyseSourceFromSidechain(YParameterRecord&);
  void OnPerformAnalyseTarget(YParameterRecord&);
  void OnPerformEqualize(YParameterRecord&);
  // After a block: the analyzer's sources while it is shown, a running auto-EQ measurement always.
  void FeedAnalyzer(float* const* inputs, float* const* sideChain, float* const* outputs, std::int32_t samples,
                    bool shown);
  void ConstructOrvinth();
  void ConstructQuenfold();
};

// The module table's factories: a new module owned by the caller. "Pellarix" is "Orvinth" as a
// plain module (no multiparameters, modulators or MIDI controllers of its own), "PellarixEx" is
// "Orvinth" with its own, "Quenfold" is "Quenfold" with leading multiparameters.
YAudioPlugin* CreatePellarix(const YPluginCreationInfo& info);
YAudioPlugin* CreatePellaryEx(const YPluginCreationInfo& info);
YAudioPlugin* CreateQuenfold(const YPluginCreationInfo& info);
