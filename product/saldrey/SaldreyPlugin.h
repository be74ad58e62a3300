#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YPerInstanceContext.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "product/autoeq/YAutoEqOwner.h"
#include "product/saldrey/SaldreyAutoEqEngine.h"
#include "product/saldrey/SaldreyEqualizer.h"
#include "gui/editors/equalizer/YEqAreaLayer.h"

// The auto-equalizer of the product's chain: ten bands (each with its repeats or harmonics) with
// depth, shift and nonlinear gain, a soft saturation and an output gain, with a stereo side-chain
// input for the analyses. Its auto-EQ engine places the bands from two captured analyses. A hosting chain may
// run it over several signal paths, one processing context each.
class SaldreyPlugin : public YAudioPlugin, public YAutoEqOwner {
 public:
  using Equalizer = SaldreyEqualizer;
  using AutoEqEngine = SaldreyAutoEqEngine;
  static constexpr std::int32_t kBandCount = 10;
  static constexpr std::int32_t kSideChainChannels = 2;
  static constexpr std::int32_t kTailPerSection = 1024;

  // The filter memories of one signal path a hosting chain runs through the module; the chain
  // keeps it among its steps' contexts and destroys it through the base.
  struct ProcessingContext : YPerInstanceContext {
    std::int32_t generationSeen = -1;  // -1: stale
    EqChannelStates states;
  };

  explicit SaldreyPlugin(const YPluginCreationInfo& info);
  ~SaldreyPlugin() override;

  void InitializePlugin() override;
  void CreateParameters();

  // Rate and channels for the equalizer (bands jump to their settings, memories zeroed), the
  // processing lock for the analyzer, which is set up again.
  void OnSetup() override;
  // After a change of a parameter that marks the pending update: the analyzer takes over the
  // averaging and smoothness with the next GUI update step, not on the audio thread.
  void OnSetupApplied() override;
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override;
  // GUI thread: the base's update, a pending analyzer set-up, the analyzer's displays while
  // something is measured, the band post the audio thread wanted, and the curve's repaint.
  // Nothing raised leaves it.
  void ProcessUpdate() override;
  std::int32_t UpdateOversamplingFactor() override;
  // 1024 samples per active section and one more.
  std::int32_t GetTailLength() override;
  // The base's state, the equalizer's ("Graph", "Areas", "AutoListenEnabled"), "Analyzer13",
  // "Saldrey", the editor's panel switches and the shape-graph switch; loading also takes the
  // analyses that older settings kept on the module's own item.
  void Store(const YStoreContext& context) override;

  // Contexts: the size a context needs (no memory) or one built in memory; prepared for the
  // plug-in's channels; the pending work once for all contexts; one block of one context.
  static std::size_t CreateContext(void* memory);
  bool PrepareContext(void* argument, ProcessingContext& context);
  void RefreshBeforeContexts(void* argument);
  void ProcessContext(void* argument, ProcessingContext& context, float** inputs, float** outputs,
                      std::int32_t samples);
  // The base's context entries over the ones above; the context's block runs in place. A context
  // is built only in storage of at least its size.
  std::int32_t GetProcessingContextSize(void* storage, std::int32_t capacity) override;
  bool AttachProcessingContext(void* caller, void* context) override;
  std::uint8_t PrepareProcessingContext(void* context) override;
  std::int32_t ProcessWithContext(void* context, float** outputs, std::int32_t samples) override;

  // Change handlers.
  void MarkEqualizerForUpdate(YParameterRecord&) { equalizer.MarkForUpdate(); }
  void OnAveragingChanged(YParameterRecord&) { averagingChanged.store(true, std::memory_order_release); }

  // YAutoEqOwner
  double GetSampleRate() const override { return YAudioPlugin::GetSampleRate(); }
  YLockable* GetProcessingLock() override { return YAudioPlugin::GetProcessingLock(); }
  YLockable* GetSettingsLock() override { return YAudioPlugin::GetSettingsLock(); }
  YString GetUserDataPath(const YString& subPath) const override;
  void OnBandsWritten() override { equalizer.MarkForUpdate(); }

  Equalizer equalizer;
  AutoEqEngine autoEq;
  // Retired settings: they keep their rows (host names RESERVED1 to 5) and stored values; nothing
  // reads them.
  double slopeValue = 3.0;
  double overlapValue = 0.5;
  std::int32_t channelModeValue = 2;
  double analyzerGainValue = 0.0;
  bool psychoacousticValue = false;
  YFormattedParameter retiredSlope{slopeValue, 0.0, 6.0};
  YFormattedParameter retiredOverlap{overlapValue, 0.0, 0.8};
  YEnumParameter retiredChannelMode{channelModeValue};
  YFormattedParameter retiredAnalyzerGain{analyzerGainValue, -24.0, 24.0};
  YBoolParameter retiredPsychoacoustics{psychoacousticValue};

  bool collapsedBandsPanel = true;
  bool collapsedSaldreyPanel = false;
  // Raised by the Average length handler; the analyzer is set up again in the GUI update step.
  std::atomic<bool> averagingChanged{false};
  // Raised by the pending update; the analyzer takes the values over in the GUI update step.
  std::atomic<bool> analyzerUpdatePending{false};
  // The equalizer's frequency areas, stored under "Areas".
  YEqAreaLayer areas;

 private:
  // The analyzer and a running capture get the block while an editor shows the analyzer or it runs
  // hidden: the main inputs, the side-chain (as many channels as it has) and the outputs.
  void FeedAnalysis(float** inputs, float** outputs, std::int32_t samples, bool shown);
  // The analyses that older settings kept on the module's own item, read crosswise.
  void LoadLegacyAnalyses(const YStoreContext& context);

  bool parametersCreated = false;
};

// The module table's factory: a new module owned by the caller.
YAudioPlugin* CreateSaldreyPlugin(const YPluginCreationInfo& info);
