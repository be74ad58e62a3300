#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "foundation/containers/AlignedFloats.h"
#include "foundation/math/LogFrequencyRange.h"
#include "modulation/modulators/YEqualizer.h"
#include "modulation/modulators/YSideChainChannel.h"

struct YStoreContext;

// The filter a follower's side-chain signal passes before it is measured: a psycho-acoustic
// weighting, a loudness weighting, a low-pass and a high-pass, a side-chain equalizer, an envelope
// extraction by a 90-degree all-pass pair (three-phase filtering) and a gain, each optional. The
// settings and coefficients live here, the memories in one YSideChainChannel per channel.
// Configuration and processing must not overlap: the owner's processing lock keeps them apart.
class YSideChainFilter {
 public:
  static constexpr std::int32_t kEqualizerBands = 6;

  // The settings' initial values, the band set's model and its 6 bands with their parameters, and
  // no sample rate.
  void Initialize(YEqualizerBandModel* model);
  // The settings' initial values only.
  void SetDefaults();
  // Two-way store; the frequencies, Qs and gain only with full. With the equalizer on, its editor
  // state goes to the child "SideChainEq".
  void Store(const YStoreContext& context, bool full);
  // Designs every section for the rate; a rate below 1 is only stored.
  void SetSampleRate(double rate);
  // Designs the low-pass and high-pass after a change of their frequencies or Qs.
  void UpdateLowHighPass(double rate);
  // Sizes the scratch of the three-phase stage and of the equalizer for blocks of up to length
  // samples; longer blocks run in pieces. Allocates: set-up only.
  void SetMaximumBlockLength(std::int32_t length);
  // Zeroes a channel's memories (making its equalizer state, so processing allocates nothing).
  void ResetChannel(YSideChainChannel& channel);
  // Recomputes the side-chain equalizer's response curve.
  void UpdateEqCurve();
  // False only when no stage runs and the gain is 0.
  bool IsActive() const;
  // Filters one channel's block from input to output, which may be the input; the output is always
  // written.
  void ProcessChannel(YSideChainChannel& channel, const float* input, float* output, std::int32_t count,
                      bool threePhaseAllowed);

  bool EnabledSideChain = false;
  double SideChainMinF = kAudibleLowHertz;
  double SideChainMaxF = kAudibleHighHertz;
  double SideChainResonance = 0.7071067811865476;
  double SideChainMaxQ = 0.5;
  double SideChainGain = 1.0;
  bool DynamicsPsychoAcousticPrefiltering = false;
  bool DynamicsPsychoAcousticPrefilteringITU1770 = false;
  bool ThreePhaseFiltering = false;
  bool SideChainEqEnabled = false;

  YEqualizer Equalizer;
  bool EqualizerChanged = false;
  double SampleRate = 0.0;
  bool LowPassOn = false;
  bool HighPassOn = false;
  YFilterSection LowPass;
  YFilterSection HighPass;
  YFilterSection Weighting[4];
  YFilterSection Loudness[2];
  // The two chains of the 90-degree pair: sections 0, 2, 4, 6 and 1, 3, 5, 7 of the network.
  YFilterSection AllPassA[4];
  YFilterSection AllPassB[4];

 private:
  void RunThreePhase(YSideChainChannel& channel, const float* source, float* output, std::int32_t count);

  AlignedFloats scratch;  // the two chains' outputs: two pieces of scratchLength
  std::int32_t scratchLength = 0;
};
