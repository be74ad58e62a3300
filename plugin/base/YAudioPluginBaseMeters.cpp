#include <algorithm>
#include <cmath>

#include "foundation/math/Decibels.h"
#include "foundation/threads/RelaxedAccess.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/parameters/YFormattedParameter.h"

namespace {

// The common end of the three setters: limited to the maximum, then to the minimum (which wins
// over a maximum below it), written to both values with their changed flags and, when it moved,
// marked for the interface timer, which posts the display event off the audio thread: a meter
// resting at its floor has nothing new to show.
void ShowMeterValue(YMeterMarks& marks, YFormattedParameter& meter, double value) {
  if (std::isnan(value)) value = meter.Value.Min;
  value = std::min(value, meter.Value.Max);
  value = std::max(value, meter.Value.Min);
  RelaxedStore(*meter.Applied, value);
  RelaxedStore(meter.AppliedChanged, true);
  meter.Value.MarkChanged();
  if (meter.Value.Get() == value) return;
  meter.Value.Put(value);
  marks.Mark(&meter);
}

double ElapsedSamples(std::int32_t samples) { return static_cast<double>(std::max(samples, 0)); }

}  // namespace

void YAudioPluginBase::SetMeterValue(YFormattedParameter& meter, double level, std::int32_t samples) {
  if (std::isnan(level)) return;
  const double fallen = meter.Value.Get() - ElapsedSamples(samples) * meterFallPerSample;
  ShowMeterValue(meterMarks, meter, std::max(fallen, level));
}

void YAudioPluginBase::SetMeterValueDecay(YFormattedParameter& meter, double level, std::int32_t samples) {
  if (std::isnan(level)) return;
  const double decayed = meter.Value.Get() * std::pow(meterDecay, ElapsedSamples(samples));
  ShowMeterValue(meterMarks, meter, std::max(decayed, level));
}

void YAudioPluginBase::SetReductionMeterValue(YFormattedParameter& meter, double gain, std::int32_t samples) {
  if (std::isnan(gain)) return;
  const double oldReduction = 1.0 - std::exp(meter.Value.Get() * kNepersPerDecibel);
  const double newReduction = 1.0 - gain;
  // A deeper reduction shows at once; a shallower one only as the old one recovers.
  const double reduction = std::max(oldReduction * std::pow(meterDecay, ElapsedSamples(samples)), newReduction);
  ShowMeterValue(meterMarks, meter, kDecibelsPerNeper * std::log(std::max(1.0 - reduction, 1e-10)));
}
