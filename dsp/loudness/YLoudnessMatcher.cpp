#include "dsp/loudness/YLoudnessMatcher.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/loudness/LoudnessWeighting.h"
#include "foundation/math/Rounding.h"
#include "platform/vector/PlatformVector.h"

namespace {

// The most channels whose pointers a piece of a block offsets on the stack for the sum-of-squares
// kernel; more take the per-channel path.
constexpr std::int32_t kPointerChannels = 64;

double MeanOf(const YMovingAverage& average) { return average.GetSum() * (1.0 / average.GetLength()); }

// A power that is not finite (a NaN or an overflow in the signal) enters the means as silence, so
// the gain stays finite.
void ZeroNonFinite(float* power, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (!std::isfinite(power[i])) power[i] = 0.0f;
  }
}

}  // namespace

YLoudnessMatcher::YLoudnessMatcher() = default;

std::int32_t YLoudnessMatcher::Setup(std::int32_t channels, double rate) {
  sampleRate = rate;
  channelCount = std::max(channels, 0);
  inputAverage.SetLength(averagingTime * rate);
  inputAverage.Reset();
  outputAverage.SetLength(averagingTime * rate);
  outputAverage.Reset();
  if (kWeighting) {
    DesignLoudnessWeighting(sections, rate);
    inputStates.assign(static_cast<std::size_t>(channelCount) * kSectionCount, YFilterSectionState{});
    outputStates.assign(static_cast<std::size_t>(channelCount) * kSectionCount, YFilterSectionState{});
  }
  if (delay > 0) {
    delayLines = std::make_unique<YDelayLine[]>(static_cast<std::size_t>(channelCount));
    delayLineCount = channelCount;
    for (std::int32_t c = 0; c < channelCount; ++c) delayLines[c].SetLength(delay);
  }
  gain = 0.0;
  holdOff = std::max(TruncateToInt32(2.0 * rate), 0);
  inputMeanOverride = -1.0;
  return holdOff;
}

std::int32_t YLoudnessMatcher::UsableChannels(const float* const* channels, std::int32_t count,
                                              std::int32_t channelsGiven) const {
  if (channels == nullptr || count <= 0 || channelsGiven < 1) return 0;
  const std::int32_t n = std::min(channelsGiven, channelCount);
  if (kWeighting && inputStates.size() < static_cast<std::size_t>(n) * kSectionCount) return 0;
  for (std::int32_t c = 0; c < n; ++c) {
    if (channels[c] == nullptr) return 0;
  }
  return n;
}

void YLoudnessMatcher::MeasurePower(const float* const* channels, std::int32_t offset, std::int32_t count,
                                    std::int32_t n, YFilterSectionState* states, bool delayed, float* power,
                                    float* scratch) {
  for (std::int32_t c = 0; c < n; ++c) {
    const float* x = channels[c] + offset;
    if (delayed) {
      delayLines[c].Process(x, scratch, count);
      x = scratch;
    }
    if (kWeighting) {
      SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections, states + kSectionCount * c, kSectionCount,
                                                              x, scratch, count, true);
      x = scratch;
    }
    if (c == 0) {
      platform::VectorSquare(x, power, count);
    } else {
      platform::VectorAddProduct(x, x, power, count);
    }
  }
  platform::VectorMultiplyConstantInPlace(1.0f / static_cast<float>(n), power, count);
}

void YLoudnessMatcher::MeasureInput(const float* const* inputs, std::int32_t count, std::int32_t channels) {
  const std::int32_t n = UsableChannels(inputs, count, channels);
  if (n == 0) return;
  inputMeanOverride = -1.0;
  const bool delayed = delay > 0 && delayLineCount >= n;
  float power[kChunk];
  float scratch[kChunk];
  // Pieces of a block run through the same filter and delay memory as the whole block would.
  for (std::int32_t offset = 0; offset < count; offset += kChunk) {
    const std::int32_t length = std::min(kChunk, count - offset);
    MeasurePower(inputs, offset, length, n, inputStates.data(), delayed, power, scratch);
    ZeroNonFinite(power, length);
    inputAverage.Push(power, length);
  }
}

void YLoudnessMatcher::SetInputMean(double power) { inputMeanOverride = std::isfinite(power) ? std::max(power, 0.0) : 0.0; }

void YLoudnessMatcher::ApplyGain(float* const* outputs, std::int32_t count, std::int32_t channels) {
  const std::int32_t n = UsableChannels(outputs, count, channels);
  if (n == 0) return;
  float power[kChunk];
  float scratch[kChunk];
  const float* pieces[kPointerChannels];
  for (std::int32_t offset = 0; offset < count; offset += kChunk) {
    const std::int32_t length = std::min(kChunk, count - offset);
    if (kWeighting || n > kPointerChannels) {
      MeasurePower(outputs, offset, length, n, outputStates.data(), false, power, scratch);
    } else {
      for (std::int32_t c = 0; c < n; ++c) pieces[c] = outputs[c] + offset;
      SimdKernelTable::Get<KernelSlot::ScaledSumOfSquares>()(power, pieces, n, length, 1.0f / static_cast<float>(n));
    }
    ZeroNonFinite(power, length);
    outputAverage.Push(power, length);
  }
  const double a = inputMeanOverride >= 0.0 ? inputMeanOverride : std::max(MeanOf(inputAverage), 0.0);
  const double b = std::max(MeanOf(outputAverage), 0.0);
  double target = b < 1e-10 ? 1.0 : std::sqrt(a / b);
  target = std::max(std::min(target, 100.0), 0.01);
  if (holdOff > 0) {
    target = std::min(target, 1.0);
    holdOff = std::max(holdOff - count, 0);
  }
  const float step = static_cast<float>((target - gain) / count);
  const float start = static_cast<float>(gain);
  for (std::int32_t c = 0; c < channels; ++c) {
    float* channel = outputs[c];
    if (channel == nullptr) continue;
    if (std::fabs(step) >= 1e-10f) {
      SimdKernelTable::Get<KernelSlot::RampGainFloat>()(channel, channel, count, start, step);
    } else if (std::fabs(start - 1.0f) >= 1e-10f) {
      platform::VectorMultiplyConstantInPlace(start, channel, count);
    }
  }
  gain = target;
}

double YLoudnessMatcher::GetInputMean() const {
  return inputMeanOverride >= 0.0 ? inputMeanOverride : std::max(MeanOf(inputAverage), 0.0);
}

double YLoudnessMatcher::GetOutputMean() const { return std::max(MeanOf(outputAverage), 0.0); }
