#pragma once

#include <cstdint>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/primitives/YMovingAverage.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YGainParameter.h"

// The gain compensation of the product's chain: keeps the level of its main signal equal to the
// level of the reference on its side-chain inputs. Both are squared (optionally K-weighted first),
// averaged over a sliding window of Speed seconds, and the main signal is multiplied sample by
// sample by the square root of the ratio of the means, limited to ±Range dB. GainIn acts before
// the measurement, GainOut after the compensation. Set freezes the compensation in force into
// GainOut and feeds neither window; released, both windows start again from the frozen gain, and
// GainOut's frozen value fades out within that block as the compensation fades in. Side-chain
// listen replaces the output by the side-chain.
class YAGC : public YAudioPlugin {
 public:
  // The side-chain bus the module declares; the reference is the mean of min(C, this) channels.
  static constexpr std::int32_t kSideChainChannels = 2;
  // The longest Speed.
  static constexpr double kMaximumSpeed = 10.0;
  static constexpr std::int32_t kSectionCount = 2;

  explicit YAGC(const YPluginCreationInfo& info);
  ~YAGC() override;

  // The host parameters, then the base's initialisation.
  void InitializePlugin() override;
  void CreateParameters();

  // Set-up: the Set latch, both windows (cleared, at the Speed length), the prefilter and the
  // per-channel filter states, the scratch for the longest block.
  void OnSetup() override;
  // The pending update after a Speed change: both windows take the new length keeping their
  // content, within the room they have; without it they keep their length until the storage step.
  void OnSetupApplied() override { UpdateWindowLengths(); }
  void UpdateWindowLengths();
  // The storage step (interface timer): room for a window that Speed lengthened, made off the
  // processing lock and taken under it; then the windows take their length.
  void PrepareStorage() override;
  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override;
  std::int32_t GetTailLength() override { return 0; }
  // The module's further query; asked by the chain.
  virtual bool IsGainCompensation() const { return true; }

  // max(1, trunc(Speed × rate)).
  static std::int32_t WindowLength(double speed, double rate);

  double gainInValue = 0.0;
  double gainOutValue = 0.0;
  double rangeValue = 40.0;
  double speedValue = 0.3;
  bool prefilteringValue = false;
  bool setValue = false;
  bool sideChainListenValue = false;
  YGainParameter gainIn{gainInValue, -24.0, 24.0};
  YGainParameter gainOut{gainOutValue, -24.0, 24.0};
  YGainParameter range{rangeValue, 0.0, 60.0};
  YFormattedParameter speed{speedValue, 0.001, kMaximumSpeed};
  YBoolParameter psychoAcousticPrefiltering{prefilteringValue};
  // The frozen path leaves GainIn out as well: with GainIn away from 0 dB the level steps by −GainIn
  // when Set engages. The write-back fires GainOut's change events on the audio thread, so their
  // handlers must be audio-safe.
  YBoolParameter set{setValue};
  YBoolParameter sideChainListen{sideChainListenValue};

  YMovingAverage measuredWindow;
  YMovingAverage referenceWindow;
  YFilterSection prefilter[kSectionCount];
  // kSectionCount records per main channel and per side-chain channel.
  std::vector<YFilterSectionState> measuredStates;
  std::vector<YFilterSectionState> referenceStates;
  bool setLatch = false;

 private:
  // The side-chain channels of the block: none without a side-chain bus or its first channel.
  std::int32_t SideChainCount(float* const* inputs) const;
  // The block that releases Set: GainOut's frozen linear gain and GainIn's ramp over it.
  struct Release {
    double frozen = 1.0;
    double gainInStart = 1.0;
    double gainInStep = 0.0;
    double length = 1.0;
  };
  // Steps 4 to 10 on one chunk of the outputs (already through GainIn); the gains stay in measured.
  // In the release block the frozen gain hands over to them sample by sample.
  void Compensate(float* const* outputs, const float* const* sideChain, std::int32_t sideChannels,
                  std::int32_t offset, std::int32_t n, const Release* release);
  // Both windows restarted from the frozen gain; the filter states cleared.
  void RestartWindows(float* const* inputs, std::int32_t samples, double frozen, double gainIn);
  // power := the mean over the channels of their (weighted) squares, through the window, floored.
  void MeasurePower(const float* const* channels, std::int32_t channelCount, std::int32_t offset, std::int32_t n,
                    YFilterSectionState* states, YMovingAverage& window, float* power);
  // Set switched: GainOut := the frozen compensation in dB (on) or 0 dB (off), on the audio thread.
  void WriteBackSet(bool on, float firstGain);
  void ListenToSideChain(float* const* outputs, const float* const* sideChain, std::int32_t sideChannels,
                         std::int32_t n);

  std::vector<float> measured;
  std::vector<float> reference;
  std::vector<float> filtered;
  std::vector<const float*> monitorPointers;
  std::int32_t scratchLength = 0;
  bool parametersCreated = false;
};

// The module table's factory: a new module owned by the caller.
YAudioPlugin* CreateYAGC(const YPluginCreationInfo& info);
