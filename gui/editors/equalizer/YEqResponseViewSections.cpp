/*
 * Turns one band into display sections by one of two routes. Normally the shared design routine
 * hands each section to DisplaySink; while a band is listened to, DesignFundamental supplies one
 * frequency, Q and gain, and DesignListenSections builds what the band adds or takes away. Both
 * write at the caller's index and advance it, so successive bands line up in one list.
 */
#include <algorithm>
#include <cmath>

#include "gui/editors/equalizer/YEqBandSections.h"
#include "gui/editors/equalizer/YEqResponseView.h"

namespace {

bool IsPeakType(std::int32_t type) { return type >= YFilterSectionDesign::Peak && type <= YFilterSectionDesign::HighShelf; }

YEqDisplaySection& Place(YEqDisplaySectionList& list, std::int32_t index, const YEqBand& band) {
  YEqDisplaySection& entry = list[index];
  entry.channels[0] = band.L;
  entry.channels[1] = band.R;
  entry.band = &band;
  entry.valid = true;
  return entry;
}

// Appends each designed section at the running index.
class DisplaySink final : public YEqBandSectionSink {
 public:
  DisplaySink(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index, double rate)
      : band(band), list(list), index(index), rate(rate) {}
  void Add(std::int32_t, std::int32_t type, double gain, double frequency, double q) override {
    // Resize may move the entries, so Place takes its reference only afterwards; it also cuts
    // anything left beyond index.
    list.Resize(index + 1, true);
    Place(list, index++, band).section.Design(type, gain, frequency, rate, q);
  }

 private:
  const YEqBand& band;
  YEqDisplaySectionList& list;
  std::int32_t& index;
  double rate;
};

}  // namespace

void YEqResponseView::DesignListenSections(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index,
                                           double f0, double q, double gain) const {
  using T = YFilterSectionDesign;
  const std::int32_t type = band.Type;
  if (IsPeakType(type) || type == T::Notch || type == T::AllPass) {
    // What the band adds: H − 1 of the band boosted by 0 dB.
    list.Resize(index + 1, true);
    YFilterSectionDesign& s = Place(list, index++, band).section;
    // The linear gain is raised by one to make up for the 1 subtracted below: a peak of 0 dB is
    // designed at 6.02 dB, factor 2, and ends at factor 1.
    s.Design(type, 20.0 * std::log10(1.0 + std::pow(10.0, gain / 20.0)), f0, SampleRate, q);
    // Subtracting the denominator 1 − c1·z⁻¹ − c2·z⁻² from the numerator takes 1 off b0 but adds
    // c1 and c2.
    s.b0 -= 1.0;
    s.b1 += s.c1;
    s.b2 += s.c2;
    return;
  }
  // Other types append nothing and leave index alone. The test also bounds the lookup in
  // Complement, whose order must follow the type numbers from LowPass.
  if (type < T::LowPass || type > T::BandPass) return;
  // What the band takes away: the complementary pass.
  static constexpr std::int32_t Complement[] = {T::HighPass, T::LowPass, T::HighPass6, T::LowPass6, T::BandPass};
  const std::int32_t n = BandSectionCount(YEqBandDesign::Of(band));
  list.Resize(index + n, true);
  for (std::int32_t k = 0; k < n; ++k) {
    Place(list, index++, band).section.Design(Complement[type - T::LowPass], std::fabs(gain), f0, SampleRate, q);
  }
}

void YEqResponseView::DesignBandSections(const YEqBand& band, YEqDisplaySectionList& list, std::int32_t& index,
                                         float gainScale) const {
  const YEqBandDesign design = YEqBandDesign::Of(band);
  YEqBandDesignInputs inputs;
  inputs.SampleRate = SampleRate;
  inputs.FrequencyMultiplier = FrequencyMultiplier;
  inputs.GainShaping = GainShaping;
  inputs.GainScale = gainScale;
  inputs.FoldHarmonics = IsParallel();
  if (IsListeningToBand()) {
    double f0 = 0.0, q = 0.0, gain = 0.0;
    if (DesignFundamental(design, inputs, f0, q, gain)) DesignListenSections(band, list, index, f0, q, gain);
    return;
  }
  DisplaySink sink(band, list, index, SampleRate);
  ::DesignBandSections(design, inputs, sink);
}
