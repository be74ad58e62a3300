#include "dsp/fir/YFIRFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/vector/PlatformFFT.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

// 2.285 × 2π: Kaiser's estimate of the length for an attenuation, over the transition width.
constexpr double kKaiserLengthFactor = 14.357078426905355;
// The attenuation the transition-width limit designs for, in dB.
constexpr double kTransitionAttenuation = 180.0;

}  // namespace

YFIRFilter::YFIRFilter() {
  // The convolver folds the inverse transform's 1 / P into the kernel spectrum.
  fft.SetNormalized(false);
  window.SetKaiserAttenuation(170.0);
}

void YFIRFilter::DesignLowPass(double cutoffHz, double rateHz, std::int32_t length, double transitionHz,
                               bool applyWindow) {
  // Fewer than 3 taps would leave the convolver no block to work on.
  const std::int32_t len = std::clamp(length, 3, kMaxLength) | 1;
  SetLength(len);
  std::int32_t effective = len;
  if (transitionHz > 0.0) {
    const double estimate = kTransitionAttenuation * rateHz / (transitionHz * kKaiserLengthFactor);
    if (estimate < len) effective = std::min(len, static_cast<std::int32_t>(std::max(estimate, 0.0)) | 1);
  }
  effectiveLength = effective;

  // A rate that is not positive or a cutoff that is not finite designs silence, never NaN taps.
  double ratio = cutoffHz / rateHz;
  if (!std::isfinite(ratio) || !(rateHz > 0.0)) ratio = 0.0;
  float* taps = coefficients.GetData();
  const std::int32_t middle = len / 2;
  taps[middle] = static_cast<float>(2.0 * ratio);
  const double omega = 2.0 * std::numbers::pi * ratio;
  for (std::int32_t k = 1; k <= middle; ++k) {
    const float tap = k <= effective / 2 ? static_cast<float>(std::sin(k * omega) / (k * std::numbers::pi)) : 0.0f;
    taps[middle + k] = tap;
    taps[middle - k] = tap;
  }
  if (applyWindow) ApplyWindow(kKaiserWindow);
}

void YFIRFilter::SetLength(std::int32_t n) {
  n = std::max(n, 0);
  const std::int32_t old = coefficients.GetLength();
  coefficients.SetLength(n);
  if (n > old) std::fill(coefficients.GetData() + old, coefficients.GetData() + n, 0.0f);
  effectiveLength = std::min(effectiveLength, n);
}

void YFIRFilter::ApplyWindow(std::int32_t windowType) {
  const std::int32_t n = effectiveLength;
  if (n <= 0) return;
  float* taps = coefficients.GetData() + (GetLength() - n) / 2;
  if (windowType != kKaiserWindow || n < 3) {
    window.Ensure(n, windowType, false);
    platform::VectorMultiply(window.GetValues(), taps, taps, n);
    return;
  }
  // The Kaiser table is centred on half its length: made one value shorter, its centre falls on
  // the middle tap, and its first value stands for the missing last one. The taps stay symmetric,
  // so the filter keeps its linear phase and its unity gain at DC.
  window.Ensure(n - 1, windowType, false);
  platform::VectorMultiply(window.GetValues(), taps, taps, n - 1);
  taps[n - 1] *= window.GetValues()[0];
}

void YFIRFilter::PrepareConvolution() {
  const std::int32_t len = GetLength();
  if (len <= 0) {
    fftSize = 0;
    return;
  }
  // A block of d = P / 2 samples convolved with len taps spans d + len − 1 ≤ P samples.
  const std::int32_t size = std::max(2, NextPowerOfTwo(2 * len - 2));
  fft.SetSize(size);
  kernelSpectrum.SetLength(size);
  scratch.SetLength(size);
  float* kernel = kernelSpectrum.GetData();
  const float gain = 1.0f / static_cast<float>(size);
  for (std::int32_t i = 0; i < len; ++i) kernel[i] = coefficients.GetData()[i] * gain;
  std::fill(kernel + len, kernel + size, 0.0f);
  fft.Forward(kernel);
  fftSize = size;
}

void YFIRFilter::PrepareState(YFIRFilterState& state, std::int32_t maxBlock) const {
  const std::int32_t d = GetBlockDelay();
  maxBlock = std::max(maxBlock, 0);
  // Between two calls the input holds fewer than d samples and the output d at most, so neither
  // ever holds more than d + one block.
  state.input.Reserve(d + maxBlock);
  state.output.Reserve(d + maxBlock);
  const std::int32_t old = state.overlap.GetLength();
  if (old < d) {
    state.overlap.SetLength(d);
    std::fill(state.overlap.GetData() + old, state.overlap.GetData() + d, 0.0f);
  }
}

void YFIRFilter::Process(YFIRFilterState& state, const float* in, float* out, std::int32_t n) {
  if (n <= 0) return;
  if (fftSize == 0) {
    std::fill_n(out, n, 0.0f);
    return;
  }
  const std::int32_t d = GetBlockDelay();
  PrepareState(state, 0);
  if (state.first) {
    state.first = false;
    state.output.PushConstant(0.0f, d);
  }
  state.input.Push(in, n);
  float* block = scratch.GetData();
  float* overlap = state.overlap.GetData();
  const double scale = fft.GetScale();
  while (state.input.GetCount() >= d) {
    state.input.Pop(block, d);
    std::fill(block + d, block + fftSize, 0.0f);
    fft.Forward(block);
    platform::VectorMultiplyPerm(kernelSpectrum.GetData(), block, fftSize);
    fft.Inverse(block);
    if (std::fabs(scale - 1.0) >= 1e-10) platform::VectorMultiplyConstantInPlace(static_cast<float>(scale), block, fftSize);
    for (std::int32_t i = 0; i < d; ++i) block[i] += overlap[i];
    state.output.Push(block, d);
    std::memcpy(overlap, block + d, sizeof(float) * static_cast<std::size_t>(d));
  }
  state.output.Pop(out, n);
}
