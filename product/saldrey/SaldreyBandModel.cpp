#include "product/saldrey/SaldreyBandModel.h"

#include <cmath>

#include "modulation/modulators/YEqualizer.h"

namespace {

constexpr double kGainRange = 24.0;

}  // namespace

double SaldreyBandModel::DesignGain(double gain) const {
  double g = gain;
  const double h = NonlinearGain;
  if (h != 0.0 && std::isfinite(h)) {
    const double x = std::fabs(g) / kGainRange;
    const double x2 = x * x;
    const double s = h > 0.0 ? (1.0 - h) * x + h * x2 * x2
                             : (1.0 - 3.0 * h) * x + 6.0 * h * x2 - 4.0 * h * x2 * x + h * x2 * x2;
    g = std::copysign(kGainRange * s, g);
  }
  return g * Depth;
}

double SaldreyBandModel::DesignFrequency(double logFrequency, double rate) const {
  return HeldFrequency(std::pow(10.0, logFrequency) * FrequencyRatio, rate);
}

void SaldreyBandModel::UpdateCurve(YEqualizer& equalizer) {
  ActiveSections = 0;
  const bool filtering = FilteringEnabled.load(std::memory_order_relaxed);
  for (std::int32_t i = 0; i < equalizer.GetBandCount(); ++i) {
    CommitBand(equalizer, i);
    YEqualizerBand& band = equalizer.GetBand(i);
    if (!filtering) band.EnabledEven = band.EnabledOdd = false;
    if (band.EnabledEven || band.EnabledOdd) ++ActiveSections;
  }
}
