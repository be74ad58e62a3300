#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/vector/PlatformVector.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/parameters/YDoubleParameter.h"

namespace {

// Gains and steps this close to their neutral value count as that value.
constexpr double kNeutral = 1e-10;

// The gain's ramp for the block, rounded to float precision as the kernels apply it. False when
// the gain is not a number the buffers may be multiplied by.
bool ReadRamp(YDoubleParameter& gain, std::int32_t n, double scale, double& start, double& step, bool* ramps) {
  const bool moving = gain.GetRamp(n, start, step, scale);
  if (ramps != nullptr) *ramps = moving;
  start = static_cast<float>(start);
  step = static_cast<float>(step);
  return std::isfinite(start) && std::isfinite(step);
}

// Multiplies a channel in place by start + k * step, or by start alone.
void ApplyInPlace(float* buffer, std::int32_t n, double start, double step) {
  if (std::fabs(step) >= kNeutral) {
    SimdKernelTable::Get<KernelSlot::RampGainFloat>()(buffer, buffer, n, start, step);
  } else if (std::fabs(start - 1.0) >= kNeutral) {
    platform::VectorMultiplyConstantInPlace(static_cast<float>(start), buffer, n);
  }
}

// value^power without a NaN: a value of 0 or below gives 0 for a positive power and 1 for a power
// of 0; NaN (the caller leaves the buffers alone) for a negative power there, for anything not
// finite and for a result beyond the double range.
double SafePower(double value, double power) {
  if (!std::isfinite(value) || !std::isfinite(power)) return std::nan("");
  if (value <= 0.0) {
    if (power > 0.0) return 0.0;
    return power == 0.0 ? 1.0 : std::nan("");
  }
  const double result = std::exp(power * std::log(value));
  return std::isfinite(result) ? result : std::nan("");
}

}  // namespace

std::int32_t YAudioPluginBase::CopyChannels(const float* const* sources, float* const* destinations,
                                            std::int32_t n) const {
  if (sources == nullptr || destinations == nullptr) return processChannelCount;
  for (std::int32_t c = 0; c < processChannelCount; ++c) {
    if (sources[c] != destinations[c]) platform::VectorCopy(sources[c], destinations[c], n);
  }
  return processChannelCount;
}

void YAudioPluginBase::ClearChannels(float* const* buffers, std::int32_t n) const {
  if (buffers == nullptr) return;
  for (std::int32_t c = 0; c < processChannelCount; ++c) platform::VectorSet(0.0f, buffers[c], n);
}

void YAudioPluginBase::ApplyGainInPlace(YDoubleParameter& gain, float* const* buffers, std::int32_t n,
                                        double scale) const {
  if (buffers == nullptr || n <= 0) return;
  double start = 0.0;
  double step = 0.0;
  if (!ReadRamp(gain, n, scale, start, step, nullptr)) return;
  for (std::int32_t c = 0; c < processChannelCount; ++c) {
    if (buffers[c] != nullptr) ApplyInPlace(buffers[c], n, start, step);
  }
}

void YAudioPluginBase::ApplyGainPowerInPlace(YDoubleParameter& gain, float* const* buffers, std::int32_t n,
                                             double scale, double power) const {
  if (buffers == nullptr || n <= 0) return;
  double start = 0.0;
  double step = 0.0;
  bool ramps = false;
  if (!ReadRamp(gain, n, scale, start, step, &ramps)) return;
  if (ramps) {
    const double first = SafePower(start, power);
    const double last = SafePower(start + step * n, power);
    if (std::isnan(first) || std::isnan(last)) return;
    start = static_cast<float>(first);
    step = static_cast<float>((last - first) / n);
  } else {
    if (std::fabs(start - 1.0) < kNeutral) return;
    start = SafePower(start, power);
    if (std::isnan(start)) return;
    step = 0.0;
  }
  for (std::int32_t c = 0; c < processChannelCount; ++c) {
    if (buffers[c] != nullptr) ApplyInPlace(buffers[c], n, start, step);
  }
}

void YAudioPluginBase::ApplyBlockGains(YDoubleParameter& gain, const float* const* sources,
                                       float* const* destinations, std::int32_t n, double scale, bool add) const {
  if (sources == nullptr || destinations == nullptr || n <= 0) return;
  double start = 0.0;
  double step = 0.0;
  const bool finite = ReadRamp(gain, n, scale, start, step, nullptr);
  for (std::int32_t c = 0; c < processChannelCount; ++c) {
    const float* source = sources[c];
    float* destination = destinations[c];
    if (source == nullptr || destination == nullptr) continue;
    if (add) {
      // A gain that is not a number adds nothing.
      if (!finite) continue;
      if (std::fabs(step) >= kNeutral) {
        SimdKernelTable::Get<KernelSlot::RampGainAddFloat>()(destination, source, n, start, step);
      } else if (std::fabs(start) >= kNeutral) {
        SimdKernelTable::Get<KernelSlot::MultiplyAddConstFloat>()(destination, source, n, static_cast<float>(start));
      }
    } else if (finite && std::fabs(step) >= kNeutral) {
      SimdKernelTable::Get<KernelSlot::RampGainFloat>()(destination, source, n, start, step);
    } else if (finite && std::fabs(start - 1.0) >= kNeutral) {
      platform::VectorMultiplyConstant(source, static_cast<float>(start), destination, n);
    } else if (source != destination) {
      // Unity, or a gain that is not a number: the signal passes unchanged.
      platform::VectorCopy(source, destination, n);
    }
  }
}
