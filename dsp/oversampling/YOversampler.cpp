#include "dsp/oversampling/YOversampler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dsp/filters/ButterworthQTable.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/math/Rounding.h"

namespace {

// The normal-mode cut-off as a fraction of the host rate: 20000 Hz at 44100 Hz.
constexpr double kCutoffRatio = 0.45351473922902497;
constexpr std::int32_t kNormalBlockSize = 1024;
// The high-quality FIR: cut-off at 0.49 × the host rate, about one tap per 187.5 Hz of the high
// rate, rounded to a power of two.
constexpr double kFIRCutoffRatio = 0.49;
constexpr double kFIRTapsPerHertz = 0.005333333333333333;


void Zero(float* samples, std::int32_t count) {
  if (count > 0) std::fill(samples, samples + count, 0.0f);
}

// The power of two nearer to c, or c itself below 3.
std::int32_t FIRLength(double highRate) {
  const std::int32_t c = RoundToInt32(kFIRTapsPerHertz * highRate);
  if (c < 3) return c;
  const std::int32_t a = NextPowerOfTwo(c);
  return std::abs(a - c) < std::abs(a / 2 - c) ? a : a / 2;
}

}  // namespace

YOversampler::YOversampler() { Design(); }

bool YOversampler::SetRate(double rate, std::int32_t newFactor, bool highQuality) {
  const std::int32_t limitedFactor = std::max(newFactor, 1);
  if (std::fabs(rate - sampleRate) < 1e-10 && limitedFactor == factor && highQuality == IsHighQuality()) return false;
  sampleRate = rate;
  factor = limitedFactor;
  flags = static_cast<std::uint8_t>(highQuality ? flags | kHighQuality : flags & ~kHighQuality);
  Design();
  return true;
}

void YOversampler::Design() {
  if (factor < 2) return;
  if (IsHighQuality()) {
    const double highRate = factor * sampleRate;
    fir.DesignLowPass(sampleRate * kFIRCutoffRatio, highRate, FIRLength(highRate), -1.0, true);
    fir.PrepareConvolution();
    return;
  }
  for (int k = 0; k < YOversamplerChannel::kSectionCount; ++k) {
    sections[k].Design(YFilterSection::LowPass, 0.0, sampleRate * kCutoffRatio, factor * sampleRate,
                       ButterworthQTable[YOversamplerChannel::kSectionCount - 1][k]);
  }
  sectionCount = YOversamplerChannel::kSectionCount;
  // The cascade may run the sections two by two as fourth-order pairs.
  sections[0].pairingAllowed = 1;
}

void YOversampler::Reset(YOversamplerChannel& channel) const {
  if (factor < 2) return;
  // The convolver keeps its rings, so that the next blocks allocate nothing.
  channel.upFIR.Reset();
  channel.downFIR.Reset();
  std::fill(std::begin(channel.upStates), std::end(channel.upStates), YFilterSectionState{});
  std::fill(std::begin(channel.downStates), std::end(channel.downStates), YFilterSectionState{});
}

void YOversampler::SizeChannel(YOversamplerChannel& channel, std::int32_t hostSamples) const {
  const std::int64_t samples = std::clamp<std::int64_t>(static_cast<std::int64_t>(hostSamples) * factor, 0, 1 << 26);
  channel.up.SetLength(static_cast<int>(samples));
  channel.down.SetLength(static_cast<int>(samples));
  if (factor >= 2 && IsHighQuality()) {
    fir.PrepareState(channel.upFIR, static_cast<std::int32_t>(samples));
    fir.PrepareState(channel.downFIR, static_cast<std::int32_t>(samples));
  }
}

std::int32_t YOversampler::GetLatency() const {
  if (factor < 2 || !IsHighQuality()) return 0;
  // Each way delays by the convolver's block and the FIR's half length, at the high rate.
  return 2 * fir.GetLatency() / factor;
}

std::int32_t YOversampler::GetBlockSize() const { return factor < 2 ? 0 : kNormalBlockSize; }

std::int32_t YOversampler::HighRateCount(const YOversamplerChannel& channel, std::int32_t count) const {
  if (count <= 0) return 0;
  const std::int32_t hostLimit = channel.up.GetLength() / factor;
  return std::min(count, hostLimit) * factor;
}

void YOversampler::Upsample(YOversamplerChannel& channel, const float* input, std::int32_t count) {
  const std::int32_t n = HighRateCount(channel, count);
  if (n == 0) return;
  float* up = channel.up.GetData();
  Zero(up, n);
  if (input == nullptr) {
    Zero(channel.down.GetData(), n);
    return;
  }
  // The gain of factor makes up for the zeros stuffed between the samples.
  const float gain = static_cast<float>(factor);
  for (std::int32_t i = 0; i < n / factor; ++i) up[i * factor] = input[i] * gain;
  if (factor >= 2 && IsHighQuality()) {
    fir.Process(channel.upFIR, up, up, n);
  } else if (factor >= 2) {
    SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections, channel.upStates, sectionCount, up, up, n,
                                                            true);
  }
  Zero(channel.down.GetData(), n);
}

void YOversampler::PrepareDown(YOversamplerChannel& channel, std::int32_t count) const {
  Zero(channel.down.GetData(), HighRateCount(channel, count));
}

void YOversampler::Downsample(YOversamplerChannel& channel, float* output, std::int32_t count, bool accumulate) {
  if (count <= 0 || output == nullptr) return;
  const std::int32_t n = HighRateCount(channel, count);
  const std::int32_t produced = n / factor;
  if (n > 0) {
    float* down = channel.down.GetData();
    if (factor >= 2 && IsHighQuality()) {
      fir.Process(channel.downFIR, down, down, n);
    } else if (factor >= 2 && (flags & kFilterDown) != 0) {
      SimdKernelTable::Get<KernelSlot::FilterCascadeKernel>()(sections, channel.downStates, sectionCount, down, down,
                                                              n, true);
    }
    if (accumulate) {
      SimdKernelTable::Get<KernelSlot::AccumulateStrided>()(output, down, produced, factor);
    } else {
      SimdKernelTable::Get<KernelSlot::GatherStrided>()(output, down, produced, factor);
    }
  }
  if (!accumulate) Zero(output + produced, count - produced);
}
