#include <algorithm>
#include <cmath>

#include "gui/editors/equalizer/YEqResponseView.h"

namespace {

// Gain shaping by h (−1 … 1): both curves keep ±24 dB at ±24 dB.
double ShapeGain(double gain, double h) {
  const double x = std::fabs(gain) / 24.0;
  const double x2 = x * x, x4 = x2 * x2;
  const double s = h > 0.0 ? (1.0 - h) * x + h * x4 : (1.0 - 3.0 * h) * x + 6.0 * h * x2 - 4.0 * h * x2 * x + h * x4;
  return (gain < 0.0 ? -24.0 : 24.0) * s;
}

bool IsPeakType(std::int32_t type) { return type >= YFilterSectionDesign::Peak && type <= YFilterSectionDesign::HighShelf; }
bool IsRepeatedType(std::int32_t type) {
  return type >= YFilterSectionDesign::LowPass && type <= YFilterSectionDesign::AllPass;
}

// The section count: the fundamental and its repeats or harmonics, at most one per switch.
std::int32_t SectionCountOf(const YEqBand& band) {
  if (IsRepeatedType(band.Type)) return std::clamp(band.Order, 0, YEqResponseView::kMaxRepeats) + 1;
  if (IsPeakType(band.Type)) return std::clamp(band.HarmonicsMaxCount, 0, YEqResponseView::kMaxRepeats) + 1;
  return 0;
}

bool SwitchOn(const YEqBand& band, std::int32_t index) {
  return index >= YEqBand::kHarmonicCount || band.HarmonicSwitches[index];
}

YEqDisplaySection& Place(YEqDisplaySectionList& list, std::int32_t index, const YEqBand& band) {
  YEqDisplaySection& entry = list[index];
  entry.channels[0] = band.L;
  entry.channels[1] = band.R;
  entry.band = &band;
  entry.valid = true;
  return entry;
}

}  // namespace

void YEqResponseView::DesignListenSections(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index,
                                           double f0, double q, double gain) const {
  using T = YFilterSectionDesign;
  const std::int32_t type = band.Type;
  if (IsPeakType(type) || type == T::Notch || type == T::AllPass) {
    // What the band adds: H − 1 of the band boosted by 0 dB.
    list.Resize(index + 1, true);
    YFilterSectionDesign& s = Place(list, index++, band).section;
    s.Design(type, 20.0 * std::log10(1.0 + std::pow(10.0, gain / 20.0)), f0, SampleRate, q);
    s.b0 -= 1.0;
    s.b1 += s.c1;
    s.b2 += s.c2;
    return;
  }
  if (type < T::LowPass || type > T::BandPass) return;
  // What the band takes away: the complementary pass.
  static constexpr std::int32_t Complement[] = {T::HighPass, T::LowPass, T::HighPass6, T::LowPass6, T::BandPass};
  const std::int32_t n = SectionCountOf(band);
  list.Resize(index + n, true);
  for (std::int32_t k = 0; k < n; ++k) {
    Place(list, index++, band).section.Design(Complement[type - T::LowPass], std::fabs(gain), f0, SampleRate, q);
  }
}

void YEqResponseView::DesignBandSections(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index,
                                         float gainScale) const {
  const double nyquist = SampleRate / 2.0;
  const double f0 = std::max(std::min(std::pow(10.0, band.AppliedX) * FrequencyMultiplier, nyquist - 1.0), 20.0);
  double q = 20.0 - 19.95 * std::pow(std::clamp(band.AppliedWidth, 0.0, 1.0), 0.25);
  double gain = std::isfinite(band.AppliedY) ? band.AppliedY : 0.0;
  if (GainShaping != 0.0f) gain = ShapeGain(gain, GainShaping);
  gain *= gainScale;
  if (!std::isfinite(f0) || !(SampleRate >= 1.0)) return;
  if (IsListeningToBand()) {
    DesignListenSections(band, list, index, f0, q, gain);
    return;
  }
  const std::int32_t n = SectionCountOf(band);
  if (n == 0) return;
  list.Resize(index + 1, true);
  Place(list, index++, band).section.Design(band.Type, gain, f0, SampleRate, q);
  if (IsRepeatedType(band.Type)) {
    for (std::int32_t k = 1; k < n; ++k) {
      if (!SwitchOn(band, k - 1)) continue;
      list.Resize(index + 1, true);
      Place(list, index++, band).section.Design(band.Type, gain, f0, SampleRate, q);
    }
    return;
  }
  const double semitones = band.AppliedHarmonicsSemitones;
  const bool octaves = std::fabs(semitones - 12.0) < 1e-10;
  const double ratio = octaves ? 2.0 : std::pow(2.0, semitones / 12.0);
  const bool folded = IsParallel();
  double g = f0;
  for (std::int32_t j = 2; j <= n; ++j) {
    gain *= band.AppliedHarmonicsDepth;
    if (!(std::fabs(gain) >= 0.001)) break;
    if (band.HarmonicsLinear) {
      g = octaves ? j * f0 : f0 * std::pow(static_cast<double>(j), ratio / 2.0);
      q = 0.9 * q + 2.0;
    } else {
      g *= ratio;
    }
    double at = g;
    if (folded) {
      if (at >= 22050.0) {
        const double octave = std::log2(at);
        at = std::exp2(5.0 + (octave - std::floor(octave)));
      }
      if (std::fabs(at - f0) < 10.0) break;
    } else if (!(g < nyquist)) {
      break;
    }
    if (!SwitchOn(band, j - 2)) continue;
    list.Resize(index + 1, true);
    Place(list, index++, band).section.Design(band.Type, gain, at, SampleRate, q);
  }
}
