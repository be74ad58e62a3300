/*
 * Turns band settings into filter sections of the band set. DesignRun first makes a band's whole
 * run pass-through, then DesignBandSections hands each section to a RunSink, which designs it in
 * place and counts it. CommitBand redoes one run, UpdateCurve every run.
 */
#include "product/saldrey/SaldreyBandModel.h"

#include "foundation/threads/RelaxedAccess.h"
#include "modulation/modulators/YEqualizer.h"

namespace {

// Designs each section at its place in the band's run.
class RunSink final : public YEqBandSectionSink {
 public:
  RunSink(YEqualizer& equalizer, std::int32_t first, double rate, bool left, bool right)
      : equalizer(equalizer), first(first), rate(rate), left(left), right(right) {}
  void Add(std::int32_t position, std::int32_t type, double gain, double frequency, double q) override {
    // A position outside the run is ignored; otherwise it would overwrite a section of a
    // neighbouring band.
    if (position < 0 || position >= SaldreyBandModel::kSectionsPerBand) return;
    YEqualizerBand& section = equalizer.GetBand(first + position);
    section.Section.Design(type, gain, frequency, rate, q);
    // Coefficients that are not finite would spread through the filter's memory, so the section
    // passes the signal unchanged and is not counted.
    if (!YEqBandModel::IsFinite(section.Section)) {
      YEqBandModel::MakePassThrough(section);
      return;
    }
    section.EnabledEven = left;
    section.EnabledOdd = right;
    ++running;
  }
  std::int32_t running = 0;

 private:
  YEqualizer& equalizer;
  std::int32_t first;
  double rate;
  bool left;
  bool right;
};

}  // namespace

YEqBandDesignInputs SaldreyBandModel::DesignInputs(double rate) const {
  YEqBandDesignInputs inputs;
  inputs.SampleRate = rate;
  inputs.FrequencyMultiplier = FrequencyRatio;
  inputs.GainShaping = NonlinearGain;
  inputs.GainScale = Depth;
  return inputs;
}

std::int32_t SaldreyBandModel::DesignRun(YEqualizer& equalizer, std::int32_t index) {
  const std::int32_t first = index * kSectionsPerBand;
  if (index < 0 || first + kSectionsPerBand > equalizer.GetBandCount()) return 0;
  // Done before the early returns below, so a band that is no longer designed leaves no old
  // section running. The negated comparisons that follow also turn away a NaN rate or depth.
  for (std::int32_t k = 0; k < kSectionsPerBand; ++k) MakePassThrough(equalizer.GetBand(first + k));
  // No depth, no bands; none while an analysis captures.
  if (index >= GetBandCount() || !(equalizer.SampleRate >= 1.0) || !(Depth - 1e-10 > 0.0) ||
      !FilteringEnabled.load(std::memory_order_relaxed)) {
    return 0;
  }
  const YEqBand& band = GetBand(index);
  // Each side is read once, so the check below and the sink work with the same values even if a
  // parameter changes meanwhile.
  const bool left = RelaxedLoad(band.L);
  const bool right = RelaxedLoad(band.R);
  if (!IsDesignable(band) || !(left || right)) return 0;
  RunSink sink(equalizer, first, equalizer.SampleRate, left, right);
  DesignBandSections(YEqBandDesign::Of(band), DesignInputs(equalizer.SampleRate), sink);
  return sink.running;
}

void SaldreyBandModel::CommitBand(YEqualizer& equalizer, std::int32_t index) {
  // The index counts sections, not bands, hence the division.
  if (index >= 0 && index % kSectionsPerBand == 0) DesignRun(equalizer, index / kSectionsPerBand);
}

void SaldreyBandModel::UpdateCurve(YEqualizer& equalizer) {
  std::int32_t running = 0;
  for (std::int32_t i = 0; i < GetBandCount(); ++i) running += DesignRun(equalizer, i);
  ActiveSections = running;
}
