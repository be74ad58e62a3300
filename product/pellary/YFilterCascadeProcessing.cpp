#include <algorithm>
#include <cmath>

#include "dsp/filters/SectionStep.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "product/pellary/YFilterCascade.h"

namespace {

constexpr double AnalogThreshold = 1e-8;
constexpr double NepersPerDecibel = 0.11512925464970228;

// The analog stage's saturation of a section's stored output: odd, close to the identity for
// small values, bending over to a slope of 1/60 from 2.65 on.
double Saturate(double v) {
  const double u = std::fabs(v);
  double h;
  if (u < 2.65) {
    const double u2 = u * u;
    h = 0.9987566805102688 * u +
        u2 * (0.04239076087833382 - 0.5168815521901706 * u +
              u2 * (0.3059115174837643 - 0.07531478194505326 * u + 0.006991251452063807 * u2));
  } else {
    h = 0.016643047382363805 * u + 0.9461024711289657;
  }
  return std::copysign(h, v);
}

}  // namespace

void YFilterCascade::Process(YFilterSectionState* states, std::int32_t stateCount, const float* x, float* y,
                             std::int32_t n, double analogAmount) {
  if (n <= 0) return;
  if (count == 0 || stateCount < count) {
    if (x != y) std::copy(x, x + n, y);
    return;
  }
  YFilterSection* s = sections.GetItems();
  if (analogAmount >= AnalogThreshold) {
    const double amount = static_cast<float>(analogAmount);
    auto* kernel = SimdKernelTable::Get<KernelSlot::SectionProcessSoftClip>();
    kernel(&s[0], &states[0], x, y, n, amount);
    for (std::int32_t i = 1; i < count; ++i) kernel(&s[i], &states[i], y, y, n, amount);
    return;
  }
  auto* kernel = SimdKernelTable::Get<KernelSlot::SectionProcessFloat>();
  kernel(&s[0], &states[0], x, y, n);
  for (std::int32_t i = 1; i < count; ++i) kernel(&s[i], &states[i], y, y, n);
}

void YFilterCascade::ProcessDynamic(YFilterSectionState* const* states, const std::int32_t* stateCounts,
                                    float* const* channels, std::int32_t channelCount, std::int32_t n,
                                    const float* gain, float* factors, double analogAmount) {
  if (n <= 0 || count == 0) return;
  for (std::int32_t c = 0; c < channelCount; ++c) {
    if (stateCounts[c] < count) return;
  }
  YFilterSection* s = sections.GetItems();
  const double* w = weights.GetItems();
  const bool analog = analogAmount >= AnalogThreshold;
  bool factorsMade = false;
  for (std::int32_t i = 0; i < count; ++i) {
    YFilterSection& section = s[i];
    if (!YFilterSection::CarriesGain(section.type)) {
      auto* kernel = SimdKernelTable::Get<KernelSlot::SectionProcessFloat>();
      for (std::int32_t c = 0; c < channelCount; ++c) kernel(&section, &states[c][i], channels[c], channels[c], n);
      continue;
    }
    if (w[i] != 0.0) {
      const float k = static_cast<float>(static_cast<float>(w[i] * 0.5) * NepersPerDecibel);
      for (std::int32_t j = 0; j < n; ++j) factors[j] = std::exp(gain[j] * k);
      factorsMade = true;
    } else if (!factorsMade) {
      std::fill(factors, factors + n, 1.0f);
      factorsMade = true;
    }
    for (std::int32_t j = 0; j < n; ++j) {
      section.ComputeBiquad(factors[j]);
      for (std::int32_t c = 0; c < channelCount; ++c) {
        YFilterSectionState& m = states[c][i];
        const double in = section::Finite(channels[c][j]);
        // The stored feedback coefficients are added, as every section kernel runs them.
        const double v = section::Limit(section.b0 * in + section.b1 * m.x1 + section.b2 * m.x2 +
                                        section.c1 * m.y1 + section.c2 * m.y2);
        m.x2 = m.x1;
        m.x1 = in;
        m.y2 = m.y1;
        m.y1 = analog ? v + (Saturate(v) - v) * analogAmount : v;
        channels[c][j] = static_cast<float>(v);
      }
    }
  }
}
