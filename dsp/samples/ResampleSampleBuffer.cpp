#include "dsp/samples/ResampleSampleBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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

struct Kernel {
  std::array<double, kResamplingKernelSize> table{};
  // Phase b, tap j: table[b + 128 j], so that the taps of one output are contiguous. Phases run to
  // 128 inclusive for the upper end of the interpolation.
  double phases[kSteps + 1][kLookAhead + 1] = {};

  Kernel() {
    for (std::int32_t n = 0; n < kResamplingKernelSize; ++n) table[n] = KernelAt(static_cast<double>(n) / kSteps);
    for (std::int32_t b = 0; b <= kSteps; ++b) {
      for (std::int32_t j = 0; j <= kLookAhead; ++j) {
        const std::int32_t n = b + kSteps * j;
        phases[b][j] = n < kResamplingKernelSize ? table[n] : 0.0;
      }
    }
  }
};

const Kernel& SharedKernel() {
  static const Kernel kernel;
  return kernel;
}

// The 19 weights T(j + d), j = 0 … 18, and the 18 weights T(j − d), j = 1 … 18, of one fraction d.
struct Weights {
  double before[kTaps + 1];
  double after[kTaps];
};

void Interpolate(const double* low, const double* high, double u, double* out, std::int32_t count) {
  for (std::int32_t j = 0; j < count; ++j) out[j] = low[j] + u * (high[j] - low[j]);
}

void WeightsOf(const Kernel& kernel, double d, Weights& w) {
  const double up = d * kSteps;
  auto b = static_cast<std::int32_t>(up);
  double v = up - b;
  // A fraction just below 1 may round up to a whole step.
  if (b == kSteps) {
    b = kSteps - 1;
    v = 1.0;
  }
  Interpolate(kernel.phases[b], kernel.phases[b + 1], v, w.before, kTaps + 1);
  // j − d = (j − 1) + (1 − d): phase 128 (1 − d) of tap j − 1.
  const double down = kSteps - up;
  auto m = static_cast<std::int32_t>(down);
  double u = down - m;
  if (m == kSteps) {
    m = kSteps - 1;
    u = 1.0;
  }
  Interpolate(kernel.phases[m], kernel.phases[m + 1], u, w.after, kTaps);
}

// work holds the 18 history samples, then the block's 1024 and its 19 of look-ahead.
void ResampleChannel(const float* source, std::int32_t length, float* out, std::int32_t newLength, double ratio) {
  const Kernel& kernel = SharedKernel();
  float work[kTaps + kBlock + kLookAhead] = {};
  float* block = work + kTaps;
  Weights w;
  double p = 0.0;
  std::int32_t k = 0;
  for (std::int64_t start = 0; k < newLength; start += kBlock) {
    const std::int64_t available = std::clamp<std::int64_t>(length - start, 0, kBlock + kLookAhead);
    if (available > 0) std::memcpy(block, source + start, static_cast<std::size_t>(available) * sizeof(float));
    std::fill(block + available, block + kBlock + kLookAhead, 0.0f);
    const double end = static_cast<double>(start + kBlock);
    while (p < end && k < newLength) {
      const double whole = std::floor(p);
      const float* s = block + (static_cast<std::int64_t>(whole) - start);
      WeightsOf(kernel, p - whole, w);
      double sum = 0.0;
      for (std::int32_t j = 0; j <= kTaps; ++j) sum += w.before[j] * s[-j];
      for (std::int32_t j = 1; j <= kTaps; ++j) sum += w.after[j - 1] * s[j];
      out[k++] = static_cast<float>(sum);
      p += ratio;
    }
    std::memcpy(work, block + kBlock - kTaps, kTaps * sizeof(float));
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
