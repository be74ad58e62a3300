#include "dsp/samples/ResampleSampleBuffer.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/system/YException.h"

namespace {

constexpr double kCutoff = 0.8314723729548406;
constexpr double kWindowBeta = 10.0865;
constexpr std::int32_t kSteps = 128;
constexpr std::int32_t kTaps = 18;
constexpr std::int32_t kBlock = 1024;
constexpr std::int32_t kLookAhead = kTaps + 1;

double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 200 && term > 1e-17 * sum; ++k) {
    term *= (x * 0.5) * (x * 0.5) / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

double KernelAt(double x) {
  const double halfLength = (kResamplingKernelSize - 1) / static_cast<double>(kSteps);
  const double r = 1.0 - (x / halfLength) * (x / halfLength);
  const double window = r > 0.0 ? BesselI0(kWindowBeta * std::sqrt(r)) / BesselI0(kWindowBeta) : 0.0;
  const double y = kCutoff * x;
  const double sinc = y == 0.0 ? 1.0 : std::sin(M_PI * y) / (M_PI * y);
  return kCutoff * sinc * window;
}

// The taps of one output: source offsets −18 … 18, padded to 40 for whole vector steps.
constexpr std::int32_t kSpan = 2 * kTaps + 1;
constexpr std::int32_t kPaddedSpan = 40;

struct Kernel {
  std::array<double, kResamplingKernelSize> table{};
  // Output fraction d = (b + u) / 128 weighs source offset o with T(|o − d|), read between entries
  // of the table. Row b holds, per offset o + 18, the entry at the lower end of that reading for
  // u = 0 and the step towards row b + 1, so that every weight is start + u × step: for o ≤ 0 the
  // table runs from 128|o| + b upwards, for o > 0 from 128 o − b downwards.
  alignas(16) double start[kSteps][kPaddedSpan] = {};
  alignas(16) double step[kSteps][kPaddedSpan] = {};

  Kernel() {
    for (std::int32_t n = 0; n < kResamplingKernelSize; ++n) table[n] = KernelAt(static_cast<double>(n) / kSteps);
    const auto entry = [this](std::int32_t n) { return n >= 0 && n < kResamplingKernelSize ? table[n] : 0.0; };
    for (std::int32_t b = 0; b < kSteps; ++b) {
      for (std::int32_t m = 0; m < kSpan; ++m) {
        const std::int32_t o = m - kTaps;
        const std::int32_t low = o <= 0 ? -kSteps * o + b : kSteps * o - b;
        const std::int32_t high = o <= 0 ? low + 1 : low - 1;
        start[b][m] = entry(low);
        step[b][m] = entry(high) - entry(low);
      }
    }
  }
};

const Kernel& SharedKernel() {
  static const Kernel kernel;
  return kernel;
}

// Σ (start + u × step) × s over the 37 taps (the padding weighs 0), in double, in four running
// sums so that no long chain of additions waits on itself.
double Convolve(const double* start, const double* step, double u, const double* s) {
  const __m128d weight = _mm_set1_pd(u);
  const auto product = [&](std::int32_t m) {
    const __m128d w = _mm_add_pd(_mm_load_pd(start + m), _mm_mul_pd(weight, _mm_load_pd(step + m)));
    return _mm_mul_pd(w, _mm_loadu_pd(s + m));
  };
  __m128d a = product(0);
  __m128d b = product(2);
  __m128d c = product(4);
  __m128d d = product(6);
  for (std::int32_t m = 8; m < kPaddedSpan; m += 8) {
    a = _mm_add_pd(a, product(m));
    b = _mm_add_pd(b, product(m + 2));
    c = _mm_add_pd(c, product(m + 4));
    d = _mm_add_pd(d, product(m + 6));
  }
  const __m128d sum = _mm_add_pd(_mm_add_pd(a, b), _mm_add_pd(c, d));
  return _mm_cvtsd_f64(_mm_add_sd(sum, _mm_unpackhi_pd(sum, sum)));
}

// work holds the 18 history samples, then the block's 1024 and its 19 of look-ahead, and room for
// the padded taps; all in double, converted once.
void ResampleChannel(const float* source, std::int32_t length, float* out, std::int32_t newLength, double ratio) {
  const Kernel& kernel = SharedKernel();
  double work[kTaps + kBlock + kLookAhead + kPaddedSpan] = {};
  double* block = work + kTaps;
  double p = 0.0;
  std::int32_t k = 0;
  for (std::int64_t start = 0; k < newLength; start += kBlock) {
    const std::int64_t available = std::clamp<std::int64_t>(length - start, 0, kBlock + kLookAhead);
    for (std::int64_t i = 0; i < available; ++i) block[i] = source[start + i];
    std::fill(block + available, block + kBlock + kLookAhead, 0.0);
    const double end = static_cast<double>(start + kBlock);
    while (p < end && k < newLength) {
      // p is never negative: truncation is the floor, without a library call.
      const auto whole = static_cast<std::int64_t>(p);
      const double up = (p - static_cast<double>(whole)) * kSteps;
      auto b = static_cast<std::int32_t>(up);
      double u = up - b;
      // A fraction just below 1 may round up to a whole step.
      if (b == kSteps) {
        b = kSteps - 1;
        u = 1.0;
      }
      const double* s = block + (whole - start) - kTaps;
      out[k++] = static_cast<float>(Convolve(kernel.start[b], kernel.step[b], u, s));
      p += ratio;
    }
    std::copy(block + kBlock - kTaps, block + kBlock, work);
  }
}

}  // namespace

const double* GetResamplingKernel() { return SharedKernel().table.data(); }

void ResampleSampleBuffer(YSampleBuffer& buffer, std::int32_t newLength) {
  if (newLength < 0) throw YException(YString("Index out of range."));
  const std::int32_t length = buffer.GetLength();
  if (newLength == length) return;
  const std::int32_t channels = buffer.GetChannelCount();
  YSampleBuffer resampled;
  resampled.SetSampleRate(buffer.GetSampleRate());
  resampled.SetBitsPerSample(buffer.GetBitsPerSample());
  resampled.SetFloatSource(buffer.IsFloatSource());
  resampled.SetScale(buffer.GetScale());
  resampled.Allocate(channels, newLength);
  const double ratio = newLength > 0 ? static_cast<double>(length) / newLength : 0.0;
  for (std::int32_t c = 0; c < channels; ++c) {
    const float* source = buffer.GetChannel(c);
    float* out = resampled.GetChannel(c);
    if (source == nullptr || length <= 0) {
      std::fill(out, out + newLength, 0.0f);
      continue;
    }
    ResampleChannel(source, length, out, newLength, ratio);
  }
  buffer.TakeOver(resampled);
}
