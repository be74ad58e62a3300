/*
 * Turns a band's settings into the filter sections that realise it. YEqBandDesign::Of first copies
 * the band, so that one design works on values that no longer change. DesignFundamental then
 * derives frequency, Q and gain, and DesignBandSections hands the fundamental and its repeats or
 * harmonics to the sink by position.
 */
#include "gui/editors/equalizer/YEqBandSections.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/YFilterSectionDesign.h"
#include "foundation/threads/RelaxedAccess.h"

namespace {

// Gain shaping by h: both curves keep ±24 dB at ±24 dB.
double ShapeGain(double gain, double h) {
  // At h = 1 the curve is x⁴, so 12 dB becomes 1.5 dB; at h = -1 it is 1 - (1 - x)⁴, so 12 dB
  // becomes 22.5 dB. At h = 0 the gain is unchanged.
  const double x = std::fabs(gain) / 24.0;
  const double x2 = x * x, x4 = x2 * x2;
  const double s = h > 0.0 ? (1.0 - h) * x + h * x4 : (1.0 - 3.0 * h) * x + 6.0 * h * x2 - 4.0 * h * x2 * x + h * x4;
  return (gain < 0.0 ? -24.0 : 24.0) * s;
}

bool IsPeakType(std::int32_t type) { return type >= YFilterSectionDesign::Peak && type <= YFilterSectionDesign::HighShelf; }
bool IsRepeatedType(std::int32_t type) {
  return type >= YFilterSectionDesign::LowPass && type <= YFilterSectionDesign::AllPass;
}

// Indexes past the switch array count as on, which also keeps the read inside it.
bool SwitchOn(const YEqBandDesign& band, std::int32_t index) {
  return index >= YEqBand::kHarmonicCount || band.HarmonicSwitches[index];
}

}  // namespace

YEqBandDesign YEqBandDesign::Of(const YEqBand& band) {
  YEqBandDesign design;
  design.Type = RelaxedLoad(band.Type);
  design.Order = RelaxedLoad(band.Order);
  design.X = RelaxedLoad(band.AppliedX);
  design.Y = RelaxedLoad(band.AppliedY);
  design.Width = RelaxedLoad(band.AppliedWidth);
  design.HarmonicsDepth = RelaxedLoad(band.AppliedHarmonicsDepth);
  design.HarmonicsSemitones = RelaxedLoad(band.AppliedHarmonicsSemitones);
  design.HarmonicsMaxCount = RelaxedLoad(band.HarmonicsMaxCount);
  design.HarmonicsLinear = RelaxedLoad(band.HarmonicsLinear);
  for (std::int32_t k = 0; k < YEqBand::kHarmonicCount; ++k) design.HarmonicSwitches[k] = RelaxedLoad(band.HarmonicSwitches[k]);
  return design;
}

// An Order of 3 gives four sections, a negative one just the fundamental. Types outside both
// groups give 0, and nothing is designed.
std::int32_t BandSectionCount(const YEqBandDesign& band) {
  if (IsRepeatedType(band.Type)) return std::clamp(band.Order, 0, YEqBandDesign::kMaxRepeats) + 1;
  if (IsPeakType(band.Type)) return std::clamp(band.HarmonicsMaxCount, 0, YEqBandDesign::kMaxRepeats) + 1;
  return 0;
}

bool DesignFundamental(const YEqBandDesign& band, const YEqBandDesignInputs& inputs, double& frequency, double& q,
                       double& gain) {
  const double nyquist = inputs.SampleRate / 2.0;
  // At 44100 Hz the result lies within 20 … 22049 Hz. An X that is not a number passes through
  // both std::min and std::max and is caught by the final isfinite test.
  frequency = std::max(std::min(std::pow(10.0, band.X) * inputs.FrequencyMultiplier, nyquist - 1.0), 20.0);
  // Width 0 gives a Q of 20, width 0.0625 gives 10.025 and width 1 gives 0.05.
  q = 20.0 - 19.95 * std::pow(std::clamp(band.Width, 0.0, 1.0), 0.25);
  gain = std::isfinite(band.Y) ? band.Y : 0.0;
  if (inputs.GainShaping != 0.0 && std::isfinite(inputs.GainShaping)) gain = ShapeGain(gain, inputs.GainShaping);
  gain *= inputs.GainScale;
  return std::isfinite(frequency) && inputs.SampleRate >= 1.0;
}

void DesignBandSections(const YEqBandDesign& band, const YEqBandDesignInputs& inputs, YEqBandSectionSink& sink) {
  double f0 = 0.0, q = 0.0, gain = 0.0;
  if (!DesignFundamental(band, inputs, f0, q, gain)) return;
  const std::int32_t n = BandSectionCount(band);
  if (n == 0) return;
  sink.Add(0, band.Type, gain, f0, q);
  if (IsRepeatedType(band.Type)) {
    for (std::int32_t k = 1; k < n; ++k) {
      // Repeats are identical to the fundamental, and switch k - 1 belongs to position k.
      if (SwitchOn(band, k - 1)) sink.Add(k, band.Type, gain, f0, q);
    }
    return;
  }
  const double nyquist = inputs.SampleRate / 2.0;
  const double semitones = band.HarmonicsSemitones;
  const bool octaves = std::fabs(semitones - 12.0) < 1e-10;
  const double ratio = octaves ? 2.0 : std::pow(2.0, semitones / 12.0);
  double g = f0;
  for (std::int32_t j = 2; j <= n; ++j) {
    gain *= band.HarmonicsDepth;
    // The depth multiplies once per harmonic: 12 dB at depth 0.5 gives 6, 3, 1.5 dB and so on
    // until the gain is negligible. The negated test also stops on a gain that is not a number.
    if (!(std::fabs(gain) >= 0.001)) break;
    if (band.HarmonicsLinear) {
      // With octaves and f0 = 100 Hz this gives 200, 300, 400 Hz, while the other branch gives
      // 200, 400, 800 Hz. Q moves towards 20 with each step, for example 10, 11, 11.9.
      g = octaves ? j * f0 : f0 * std::pow(static_cast<double>(j), ratio / 2.0);
      q = 0.9 * q + 2.0;
    } else {
      g *= ratio;
    }
    double at = g;
    if (inputs.FoldHarmonics) {
      if (at >= 22050.0) {
        const double octave = std::log2(at);
        // Keeps the place within the octave and moves it to 32 … 64 Hz: 24000 Hz becomes 46.875
        // Hz. Only the copy is folded, so g goes on rising from its unfolded value.
        at = std::exp2(5.0 + (octave - std::floor(octave)));
      }
      if (std::fabs(at - f0) < 10.0) break;
    } else if (!(g < nyquist)) {
      break;
    }
    // Tested last, so a switched-off harmonic still advances gain, frequency and Q for those after
    // it.
    if (SwitchOn(band, j - 2)) sink.Add(j - 1, band.Type, gain, at, q);
  }
}
