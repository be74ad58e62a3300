#include "product/saldrey/SaldreyBandModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNonlinearRange = 24.0;

void MakePassThrough(YFilterSection& section) {
  section.b0 = 1.0;
  section.b1 = section.b2 = section.c1 = section.c2 = 0.0;
  section.changed = 1;
}

bool IsDesignable(const SaldreyBandRecord& record, double frequency, double rate) {
  return record.Type >= YFilterSection::Peak && record.Type <= YFilterSection::Notch && std::isfinite(frequency) &&
         frequency > 0.0 && frequency < 0.499 * rate && std::isfinite(record.Q) && record.Q > 0.0 &&
         std::isfinite(record.Gain);
}

}  // namespace

void SaldreyBandModel::CreateBandParameters(YEqualizer&, std::int32_t bandCount) {
  Records.assign(static_cast<std::size_t>(std::max(bandCount, 0)), SaldreyBandRecord{});
}

void SaldreyBandModel::ResetBand(YEqualizer& equalizer, std::int32_t index, std::int32_t) {
  if (index >= static_cast<std::int32_t>(Records.size())) Records.resize(static_cast<std::size_t>(index) + 1);
  Records[static_cast<std::size_t>(index)] = SaldreyBandRecord{};
  CommitBand(equalizer, index);
}

double SaldreyBandModel::DesignGain(double gain) const {
  const double n = std::clamp(NonlinearGain, 0.0, 1.0);
  const double bent = gain * std::min(std::fabs(gain) / kNonlinearRange, 1.0);
  return std::clamp(Depth, 0.0, 1.0) * ((1.0 - n) * gain + n * bent);
}

void SaldreyBandModel::CommitBand(YEqualizer& equalizer, std::int32_t index) {
  if (index < 0 || index >= equalizer.GetBandCount()) return;
  YEqualizerBand& band = equalizer.GetBand(index);
  const SaldreyBandRecord record =
      index < static_cast<std::int32_t>(Records.size()) ? Records[static_cast<std::size_t>(index)] : SaldreyBandRecord{};
  const double frequency = record.Frequency * FrequencyRatio;
  const bool runs = record.Active && equalizer.SampleRate >= 1.0 && IsDesignable(record, frequency, equalizer.SampleRate);
  if (runs) {
    band.Section.Design(record.Type, DesignGain(record.Gain), frequency, equalizer.SampleRate, record.Q);
  } else {
    MakePassThrough(band.Section);
  }
  band.EnabledEven = runs && record.Side != SaldreyBandRecord::Side1;
  band.EnabledOdd = runs && record.Side != SaldreyBandRecord::Side0;
}

void SaldreyBandModel::UpdateCurve(YEqualizer& equalizer) {
  ActiveSections = 0;
  for (std::int32_t i = 0; i < equalizer.GetBandCount(); ++i) {
    CommitBand(equalizer, i);
    const YEqualizerBand& band = equalizer.GetBand(i);
    if (band.EnabledEven || band.EnabledOdd) ++ActiveSections;
  }
}
