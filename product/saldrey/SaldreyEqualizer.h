#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/saturation/YSaturator.h"
#include "modulation/modulators/YBipolarParameter.h"
#include "modulation/modulators/YEqualizer.h"
#include "modulation/modulators/YEqualizerChannelState.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YGainParameter.h"
#include "product/saldrey/SaldreyBandModel.h"

class YAudioPlugin;

// The filter memories of one processing road of the auto-equalizer: one band-set state and one
// saturator state per channel. Sized at set-up (or after a design), so the block path allocates
// nothing.
struct EqChannelStates {
  // Resizes to count and zeroes every memory.
  void ResizeAndReset(const YEqualizer& equalizer, std::int32_t count);
  // Resizes to count; existing records keep their memories, new ones start zeroed.
  void Resize(const YEqualizer& equalizer, std::int32_t count);

  std::vector<YEqualizerChannelState> Channels;
  std::vector<YSaturatorState> Saturators;
};

// The auto-equalizer's equalizer: ten bands of the framework's band set, each its fundamental
// section and its repeats or harmonics, then a soft saturation and an output gain. Dry/Wet, Shift and Nonlinear gain shape how the bands are designed.
class SaldreyEqualizer : public YBandSetLink {
 public:
  static constexpr double kSaturatorScale = 0.8;

  SaldreyEqualizer();
  SaldreyEqualizer(const SaldreyEqualizer&) = delete;
  SaldreyEqualizer& operator=(const SaldreyEqualizer&) = delete;

  // Binds to the plug-in with bandCount bands in their default positions.
  void Attach(YAudioPlugin* owner, std::int32_t bandCount, bool option);
  // Rate and channels of the set-up: bands designed afresh, memories zeroed, an update pending.
  void SetRateAndChannels(std::int32_t channels, double rate);
  // The parameters become the band model's inputs and every section is designed again.
  void Update();
  // GUI thread: the view designs its curve with the inputs the blocks use, so it draws the
  // response they play.
  void ShowDesignInView();
  void MarkForUpdate() { needsUpdate.store(true, std::memory_order_release); }
  bool NeedsUpdate() const { return needsUpdate.load(std::memory_order_acquire); }
  // YBandSetLink, told by the band parameter list after the view: a band parameter changed, or the
  // bands' applied values took their set ones. Either way the bands are designed again.
  void OnBandParameterChanged(YParameterBase&) override { MarkForUpdate(); }
  void TakeOverBandValues() override;

  // One block of channels from inputs to outputs (which may be the inputs) through the bands, the
  // saturation (ramped from the amount the last block ended with) and the output gain, using the
  // given memories and saturator.
  void Process(const float* const* inputs, float* const* outputs, std::int32_t channels, std::int32_t n,
               EqChannelStates& states, YSaturator& saturator);
  // The same with the equalizer's own memories and saturator.
  void Process(const float* const* inputs, float* const* outputs, std::int32_t channels, std::int32_t n) {
    Process(inputs, outputs, channels, n, channelStates, ownSaturator);
  }

  // Frequency ratio of a shift in semitones: 2^(shift / 12) in float precision.
  static double ShiftRatio(double semitones);
  std::int32_t GetActiveSections() const { return model.ActiveSections; }

  double gainValue = 0.0;
  double dryWetValue = 1.0;
  double saturationValue = 0.0;
  double nonlinearGainValue = 0.0;
  double shiftValue = 0.0;
  YGainParameter gain{gainValue, -24.0, 24.0};
  YFormattedParameter dryWet{dryWetValue, 0.0, 1.0};
  YFormattedParameter saturation{saturationValue, 0.0, 1.0};
  YFormattedParameter nonlinearGain{nonlinearGainValue, 0.0, 1.0};
  YBipolarParameter shift{shiftValue, -12.0, 12.0};

  YAudioPlugin* plugin = nullptr;
  std::int32_t designGeneration = 0;
  EqChannelStates channelStates;
  YSaturator ownSaturator;
  // The saturator of the blocks that run through a processing context's memories.
  YSaturator contextSaturator;
  SaldreyBandModel model;
  YEqualizer bands;
  std::int32_t channelCount = 0;
  // The saturation amount the last block ended with.
  double lastSaturation = 0.0;
  // Raised by every design; the GUI update step repaints the curve and clears it.
  std::atomic<bool> curveChanged{true};

 private:
  // Depth, frequency ratio and nonlinear gain as the parameters give them now.
  struct DesignSettings {
    double depth = 1.0;
    double frequencyRatio = 1.0;
    double nonlinearGain = 0.0;
  };
  DesignSettings GetDesignSettings() const;

  std::atomic<bool> needsUpdate{false};
};
