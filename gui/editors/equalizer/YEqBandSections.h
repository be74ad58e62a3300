#pragma once

#include <cstdint>

#include "gui/editors/equalizer/YEqBand.h"

// What a band's sections are designed from: its type, order, applied values and harmonics, read
// once. A band's sections are its fundamental, then repeats of it (the pass and band types) or
// harmonic copies of it (the peak and shelf types).
struct YEqBandDesign {
  // The most repeats of a pass or band section, and the most harmonics: one per switch.
  static constexpr std::int32_t kMaxRepeats = YEqBand::kHarmonicCount;
  // Sections of one band: the fundamental and kMaxRepeats more.
  static constexpr std::int32_t kMaxSections = kMaxRepeats + 1;

  // Each field with a relaxed load: host automation writes the applied values meanwhile.
  static YEqBandDesign Of(const YEqBand& band);

  std::int32_t Type = 0;
  std::int32_t Order = 0;
  double X = 0.0;
  double Y = 0.0;
  double Width = DefaultBandWidth;
  double HarmonicsDepth = 0.0;
  double HarmonicsSemitones = 12.0;
  std::int32_t HarmonicsMaxCount = YEqBand::kHarmonicCount;
  bool HarmonicsLinear = false;
  bool HarmonicSwitches[YEqBand::kHarmonicCount] = {};
};

// How the owner bends every band's design.
struct YEqBandDesignInputs {
  double SampleRate = 0.0;
  // Scales every band frequency.
  double FrequencyMultiplier = 1.0;
  // Gain shaping (−1 … 1): small gains get finer steps, ±24 dB stays.
  double GainShaping = 0.0;
  // Scales every band gain after the shaping.
  double GainScale = 1.0;
  // The parallel bands fold harmonics above 22050 Hz into 32 … 64 Hz instead of ending there.
  bool FoldHarmonics = false;
};

// Where the designed sections go. Position 0 is the fundamental, position k the k-th repeat or the
// harmonic k + 1; a switched-off repeat or harmonic leaves its position out.
class YEqBandSectionSink {
 public:
  virtual void Add(std::int32_t position, std::int32_t type, double gain, double frequency, double q) = 0;

 protected:
  ~YEqBandSectionSink() = default;
};

// The band's frequency, Q and gain as its fundamental is designed with; false when the frequency
// or the rate is not usable.
bool DesignFundamental(const YEqBandDesign& band, const YEqBandDesignInputs& inputs, double& frequency, double& q,
                       double& gain);
// The band's sections in position order: none for a type without sections.
void DesignBandSections(const YEqBandDesign& band, const YEqBandDesignInputs& inputs, YEqBandSectionSink& sink);
// The number of sections a band of this design has at most.
std::int32_t BandSectionCount(const YEqBandDesign& band);
