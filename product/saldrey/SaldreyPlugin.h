#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YEnumParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "product/saldrey/SaldreyEqualizer.h"

// The auto-equalizer of the product's chain: ten single-section bands with depth, shift and
// nonlinear gain, a soft saturation and an output gain, with a stereo side-chain input for the
// analyses. A hosting chain may run it over several signal paths, one processing context each.
class SaldreyPlugin : public YAudioPlugin {
 public:
  using Equalizer = SaldreyEqualizer;
  static constexpr std::int32_t kBandCount = 10;
  static constexpr std::int32_t kSideChainChannels = 2;
  static constexpr std::int32_t kTailPerSection = 1024;

  // The filter memories of one signal path a hosting chain runs through the module.
  struct ProcessingContext {
    virtual ~ProcessingContext() = default;
    std::int32_t generationSeen = -1;  // -1: stale
    EqChannelStates states;
  };

  explicit SaldreyPlugin(const YPluginCreationInfo& info);
  ~SaldreyPlugin() override;

  void InitializePlugin() override;
  void CreateParameters();

  void OnSetup() override;
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override;
  // 1024 samples per active section and one more.
  std::int32_t GetTailLength() override;

  // Contexts: the size a context needs (no memory) or one built in memory; prepared for the
  // plug-in's channels; the pending design once for all contexts; one block of one context.
  static std::size_t CreateContext(void* memory);
  bool PrepareContext(void* argument, ProcessingContext& context);
  void RefreshBeforeContexts(void* argument);
  void ProcessContext(void* argument, ProcessingContext& context, float** inputs, float** outputs,
                      std::int32_t samples);

  // Change handlers.
  void MarkEqualizerForUpdate(YParameterRecord&) { equalizer.MarkForUpdate(); }
  void OnAveragingChanged(YParameterRecord&) { averagingChanged.store(true, std::memory_order_release); }

  Equalizer equalizer;
  double smoothnessValue = 0.05;
  double averageValue = 0.3;
  YFormattedParameter smoothness{smoothnessValue, 0.0, 0.2};
  YFormattedParameter averageLength{averageValue, 0.0, 5.0};
  // Reserved: they keep their rows and stored values; nothing reads them.
  double slopeValue = 3.0;
  double overlapValue = 0.5;
  std::int32_t channelModeValue = 2;
  double analyzerGainValue = 0.0;
  bool psychoacousticValue = false;
  YFormattedParameter reserved1{slopeValue, 0.0, 6.0};
  YFormattedParameter reserved2{overlapValue, 0.0, 0.8};
  YEnumParameter reserved3{channelModeValue};
  YFormattedParameter reserved4{analyzerGainValue, -24.0, 24.0};
  YBoolParameter reserved5{psychoacousticValue};

  bool collapsedBandsPanel = true;
  bool collapsedSaldreyPanel = false;
  // Raised by the Average length handler; the analyzer is set up again in the GUI update step.
  std::atomic<bool> averagingChanged{false};

 private:
  bool parametersCreated = false;
};

// The module table's factory: a new module owned by the caller.
YAudioPlugin* CreateSaldreyPlugin(const YPluginCreationInfo& info);
