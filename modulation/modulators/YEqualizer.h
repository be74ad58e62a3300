#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/AlignedFloats.h"
#include "foundation/math/LogFrequencyRange.h"
#include "modulation/modulators/YEqualizerBand.h"
#include "modulation/modulators/YEqualizerBandModel.h"
#include "modulation/modulators/YEqualizerChannelState.h"
#include "modulation/modulators/YEqualizerPass.h"

struct YStoreContext;

// A band set of the framework's equalizer: bands run one after another or side by side, then a
// high-pass and a low-pass cascade. It serves the side-chain equalizer and the auto-equalizer; the
// bands' parameters, stored list and curve belong to its band model.
class YEqualizer {
 public:
  // Combine modes of the parallel form.
  static constexpr std::int32_t kCombineSum = 2;
  // Pass filter types: 0 "Off", 1 the 6 dB slope, 2 to 11 the slopes of 12 to 120 dB per octave.
  static constexpr std::int32_t kDefaultPassType = 2;
  static constexpr double kDefaultHighPassF = kLogFrequencyLow;
  static constexpr double kDefaultLowPassF = kLogFrequencyHigh;

  YEqualizer() = default;
  YEqualizer(const YEqualizer&) = delete;
  YEqualizer& operator=(const YEqualizer&) = delete;

  // Rebuilds the band list to BandCount and puts every band back to its defaults (through the
  // model, which receives flag).
  void ResetBands(std::int32_t flag);
  // Stores the rate, marks it valid and commits every band.
  void SetSampleRate(double rate);
  // Every band copies its edited values into its section.
  void CommitBands();
  // Sizes the scratch of the parallel form for blocks of up to length samples; longer blocks run in
  // pieces. Allocates: set-up only.
  void SetMaximumBlockLength(std::int32_t length);
  // Gives a channel state room for every band and zeroes it (set-up, so processing allocates nothing).
  void PrepareChannel(YEqualizerChannelState& state) const;

  // Two-way store of the editor state: "Graph" and "Areas", "AutoListenEnabled" and the pass
  // filters' frequencies (log10 Hz) and types (words).
  void Store(const YStoreContext& context);
  // Runs the band set on one channel from input to output (which may be the input); parity is the
  // channel index's, which picks each band's enable flag. The output is always written.
  void ProcessChannel(std::int32_t parity, YEqualizerChannelState& state, const float* input, float* output,
                      std::int32_t count);
  // The same for a stereo pair, states[c] the memories of channel c (parity c), with the bands both
  // channels run going through both at once, one cascade of them in a pass over the block: each
  // channel's output as ProcessChannel gives it in the SSE2 build, whose arithmetic the cascade
  // keeps in every build (an AVX2 build's own steps round otherwise).
  void ProcessTwoChannels(YEqualizerChannelState* const* states, const float* const* inputs, float* const* outputs,
                          std::int32_t count);

  std::int32_t GetBandCount() const { return static_cast<std::int32_t>(Bands.size()); }
  YEqualizerBand& GetBand(std::int32_t index) { return *Bands[static_cast<std::size_t>(index)]; }

  YEqualizerBandModel* Model = nullptr;  // not owned
  std::int32_t BandCount = 6;           // the bands ResetBands makes
  // Every FormStride-th band from the first keeps its form for the block kernel, and the others
  // make it on every block: an owner whose bands come in runs, of which mostly the first is
  // designed, keeps no form for the rest. Read when ResetBands makes a band.
  std::int32_t FormStride = 1;
  std::vector<std::unique_ptr<YEqualizerBand>> Bands;
  bool Enabled = true;
  bool Parallel = false;
  std::int32_t CombineMode = 0;  // parallel only: 2 sums the bands, other non-zero values average them
  bool HasHighPass = true;
  bool HasLowPass = true;
  double HighPassF = kDefaultHighPassF;
  double LowPassF = kDefaultLowPassF;
  std::int32_t HighPassType = kDefaultPassType;
  std::int32_t LowPassType = kDefaultPassType;
  // Made by whoever designs a pass cascade, off the audio thread and before a block runs it; none
  // passes the bands' output on as it is.
  std::unique_ptr<YEqualizerPasses> Passes;
  bool AutoListenEnabled = false;
  double SampleRate = 0.0;
  bool SampleRateValid = false;

 private:
  // Gives a channel state room for every band, if the band count changed since its set-up.
  void FitChannel(YEqualizerChannelState& state) const;
  // The pass cascades on a channel whose bands' output is at source, into output.
  void RunPasses(YEqualizerChannelState& state, const float* source, float* output, std::int32_t count);
  void RunParallel(std::int32_t parity, YEqualizerChannelState& state, const float* input, float* output,
                   std::int32_t count);
  void RunSerial(std::int32_t parity, YEqualizerChannelState& state, const float* input, float* output,
                 std::int32_t count);

  AlignedFloats scratch;  // band output, then the sum: two pieces of scratchLength
  std::int32_t scratchLength = 0;
};
