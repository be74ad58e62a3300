/*
 * Measures the relative sample-to-sample change of a doubly smoothed level: power goes through one
 * running mean, its square root through a second, and the ratio of successive second means becomes
 * the output. SetTimes derives both window lengths and the scale from the same time and rate, so
 * they have to change together. ProcessBoth and ProcessAttack share one loop and one history,
 * which carries on across blocks.
 */
#include "modulation/modulators/YTransientDetector.h"

#include <algorithm>
#include <cmath>

namespace {

// A fit of the largest per-sample change of the smoothed RMS at 44.1 kHz over the window time T.
double FullScaleOf(double T) {
  // A sixth-degree polynomial in T, with the even and the odd powers grouped so that both are
  // evaluated in T * T.
  const double s = T * T;
  return ((6571.60321045 * s + 1110.73858786) * s + 9.19609538838) * s + 0.01040297688 +
         ((-4340.17949486 * s - 139.423931897) * s - 0.354776623542) * T;
}

}  // namespace

YTransientDetector::YTransientDetector() : fullScale(FullScaleOf(0.01)) {}

void YTransientDetector::Swap(YTransientDetector& other) noexcept {
  std::swap(windowTime, other.windowTime);
  std::swap(sampleRate, other.sampleRate);
  std::swap(rateFactor, other.rateFactor);
  std::swap(fullScale, other.fullScale);
  std::swap(lastRMS, other.lastRMS);
  powerMean.Swap(other.powerMean);
  rmsMean.Swap(other.rmsMean);
}

void YTransientDetector::Setup(double rate) {
  SetTimes(rate, 0.05);
  powerMean.Reset();
  rmsMean.Reset();
}

void YTransientDetector::SetTimes(double rate, double time) {
  windowTime = time;
  sampleRate = rate;
  rateFactor = rate / 44100.0;
  // The power window never falls below 10 ms, while the RMS window follows the time as given.
  powerMean.SetLength(std::max(windowTime, 0.01) * rate);
  rmsMean.SetLength(windowTime * rate);
  fullScale = FullScaleOf(windowTime);
}

void YTransientDetector::ProcessBoth(const float* input, float* output, std::int32_t count, bool enhanced) {
  Run<true>(input, output, count, enhanced);
}

void YTransientDetector::ProcessAttack(const float* input, float* output, std::int32_t count, bool enhanced) {
  Run<false>(input, output, count, enhanced);
}

template <bool Both>
void YTransientDetector::Run(const float* input, float* output, std::int32_t count, bool enhanced) {
  const double inverse1 = powerMean.GetInverseLength();
  const double inverse2 = rmsMean.GetInverseLength();
  // A higher rate spreads the same rise over more samples: at 88200 Hz each step is about half as
  // large, and the factor 2 makes up for it.
  const double e = rateFactor;
  const double f = fullScale;
  const double toUnit = 1.0 / f;
  double m = lastRMS;
  double previous = rmsMean.GetSum();
  for (std::int32_t i = 0; i < count; ++i) {
    // A NaN would stay in the running sums for good.
    const float x = std::isfinite(input[i]) ? input[i] : 0.0f;
    m = std::sqrt(std::max(powerMean.PushOne(x) * inverse1, 0.0));
    const double sum = rmsMean.PushOne(static_cast<float>(m));
    // The floor of 1e-8 on both means avoids a division by zero and makes silence a ratio of 1,
    // hence no change.
    const double u = std::max(sum * inverse2, 1e-8) / std::max(previous * inverse2, 1e-8);
    previous = sum;
    double g;
    if constexpr (Both) {
      // A fall counts like the opposite rise: a ratio of 0.5 becomes 2.
      const double change = u > 1.0 ? u : 1.0 / u;
      g = std::min((change - 1.0) * e, f) * toUnit;
    } else {
      g = u > 1.0 ? std::min((u - 1.0) * e, f) * toUnit : 0.0;
    }
    output[i] = static_cast<float>(enhanced ? x * g : g);
  }
  lastRMS = m;
}
