/*
 * Renders one period of the shape waveform through a fixed chain in which each stage works on the
 * result of the one before. A base is mixed from catalogue shapes, envelope, steps and custom
 * sample; then its time axis is shifted and bent, harmonic copies are added, and smoothing, level
 * and value mapping follow. RenderLock is held throughout, since Curve and Smoothing are members
 * that the stages rebuild.
 */
#include <algorithm>
#include <cmath>

#include "dsp/curves/YEnvelopeCurve.h"
#include "foundation/memory/YBlockPool.h"
#include "foundation/threads/YLocker.h"
#include "modulation/generator/ShapeCatalogue.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

constexpr std::int32_t N = YSignalGenerator::kLength;
constexpr double kAbsentAmount = 1e-5;
constexpr double kCompleteAmount = 0.99999;
constexpr double kAbsentValue = 1e-10;

// Stored values are kept as loaded; a value that is not a number counts as absent where it is used.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

bool Present(double v) { return std::fabs(v) >= kAbsentValue; }

// Linear read of one period at q, both neighbours wrapping; a position that is not a number reads
// entry 0.
float ReadAt(const float* b, double q) {
  if (!std::isfinite(q)) return b[0];
  const double k = std::floor(q);
  const double t = q - k;
  // Reducing in double first keeps the cast within integer range for very large positions.
  double index = std::fmod(k, static_cast<double>(N));
  if (index < 0.0) index += N;
  const std::int32_t i0 = static_cast<std::int32_t>(index) % N;
  const std::int32_t i1 = (i0 + 1) % N;
  return static_cast<float>(b[i0] + t * (static_cast<double>(b[i1]) - b[i0]));
}

void Mix(float* a, const float* part, double amount) {
  const float keep = static_cast<float>(1.0 - amount);
  const float take = static_cast<float>(amount);
  for (std::int32_t i = 0; i < N; ++i) a[i] = a[i] * keep + part[i] * take;
}

// This rebuilds the shared curve, so one envelope must be read out completely before the next is
// sampled.
void SampleEnvelope(YEnvelopeCurve& curve, const YEnvelope& envelope, float* out, double step) {
  curve.Build(envelope, false, true);
  curve.FillRamp(out, 0.0, step, N);
}

// Input half in[0 .. 4096) onto out[0 .. length): ends kept, the inside linearly interpolated.
void StretchHalf(const float* in, float* out, std::int32_t length) {
  constexpr std::int32_t half = N / 2;
  out[0] = in[0];
  // A single sample keeps the start of the half and avoids the division by zero in step.
  if (length == 1) return;
  out[length - 1] = in[half - 1];
  const double step = (half - 1.0) / (length - 1.0);
  for (std::int32_t j = 1; j <= length - 2; ++j) {
    const double q = j * step;
    // The rounded product can reach the last entry, and the limit keeps k + 1 inside the half.
    const std::int32_t k = std::min(static_cast<std::int32_t>(q), half - 2);
    const double t = q - k;
    out[j] = static_cast<float>(in[k] + t * (static_cast<double>(in[k + 1]) - in[k]));
  }
}

}  // namespace

void YSignalGenerator::RenderSteps(const ShapeSettings& S, float* out, double amount) const {
  const ShapeCatalogue& catalogue = ShapeCatalogue::Get();
  const std::int32_t n = std::min(Custom.StepItemCount, kMaxSteps);
  if (n <= 0) {
    std::fill(out, out + N, 0.0f);
    return;
  }
  std::int32_t begin = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // Ends are computed from the whole length, so rounding does not add up: three steps end at
    // 2730, 5461 and 8192, and the last end is always N.
    const std::int32_t end = static_cast<std::int32_t>(std::floor((i + 1.0) * N / n));
    const std::int32_t L = end - begin;
    const double d = FiniteOrZero(S.StepValues[i]) * amount;
    std::int32_t type = Custom.StepTypes[i];
    if (type < 0 || type >= ShapeCatalogue::kStepCount) type = 0;
    float* step = out + begin;
    if (type == 0) {
      std::fill(step, step + L, static_cast<float>(d));
    } else {
      const float* shape = catalogue.Steps[type];
      for (std::int32_t k = 0; k < L; ++k) {
        const double r = shape[(k * ShapeCatalogue::kStepLength) / L];
        // With the lowest base the shape runs from -1 up to d, otherwise from 0 to d. For d = 0.5,
        // r = 0 gives -1 or 0, while r = 1 gives 0.5 either way.
        step[k] = Custom.StepBaseLowest ? static_cast<float>(r * (d + 1.0)) - 1.0f : static_cast<float>(r * d);
      }
    }
    begin = end;
  }
}

void YSignalGenerator::RenderShape(float* destination, ShapeSettings& S, bool final) {
  (void)final;
  const ShapeCatalogue& catalogue = ShapeCatalogue::Get();
  YLocker renderLocker(&RenderLock);
  // Three tables share the block: A carries the current wave, B a snapshot for stages that read
  // and write at different positions, and C a part waiting to be mixed in.
  YScopedPoolBlock scratch(3 * N * static_cast<std::int32_t>(sizeof(float)));
  float* A = static_cast<float*>(scratch.GetData());
  float* B = A + N;
  float* C = B + N;

  // The limited value is written back to the caller's settings, as is the zero Depth set below
  // when there is no sample.
  S.Shape = std::isnan(S.Shape) ? 0.0 : std::clamp(S.Shape, 0.0, 15.0);
  std::int32_t U = static_cast<std::int32_t>(std::floor(S.Shape));
  double f = S.Shape - U;
  // Shape 2.25 mixes 0.75 of shape 2 with 0.25 of shape 3. At 15 there is no next shape, so 14 is
  // used with full weight on its successor.
  if (U >= 15) {
    U = 14;
    f = 1.0;
  }
  MorphFraction = f;

  // Base mix: a part at or above the complete amount replaces everything before it.
  const double e = FiniteOrZero(S.EnvelopeDepth);
  const double s = FiniteOrZero(S.StepDepth);
  if (!Custom.SamplePresent) S.Depth = 0.0;
  const double c = FiniteOrZero(S.Depth);
  if (Custom.SamplePresent && c >= kCompleteAmount) {
    std::copy(Custom.Sample, Custom.Sample + N, A);
  } else {
    // The later test wins, so complete steps displace a complete envelope. The envelope is mixed
    // in only over a morph base, while the steps also go over an envelope base.
    enum { Morph, Envelope, Steps } first = Morph;
    if (e >= kCompleteAmount) first = Envelope;
    if (s >= kCompleteAmount) first = Steps;
    if (first == Morph) {
      const float* m0 = catalogue.Shapes[U];
      const float* m1 = catalogue.Shapes[U + 1];
      const float w0 = static_cast<float>(1.0 - f);
      const float w1 = static_cast<float>(f);
      for (std::int32_t i = 0; i < N; ++i) A[i] = m0[i] * w0 + m1[i] * w1;
    }
    if (first == Envelope) {
      SampleEnvelope(Curve, Custom.Envelope, A, 1.0 / N);
    } else if (first == Morph && e >= kAbsentAmount) {
      SampleEnvelope(Curve, Custom.Envelope, C, 1.0 / N);
      Mix(A, C, e);
    }
    if (first == Steps) {
      RenderSteps(S, A, s);
    } else if (s >= kAbsentAmount) {
      RenderSteps(S, C, s);
      Mix(A, C, s);
    }
    if (Custom.SamplePresent && c >= kAbsentAmount) Mix(A, Custom.Sample, c);
  }

  const double phase = FiniteOrZero(S.Phase);
  if (Present(phase)) {
    // Phase 0.25 moves entry 0 to 2048 and -0.25 moves it to 6144. A whole turn gives 8192, which
    // the range test leaves unshifted.
    double k = std::nearbyint(phase * N);
    if (k < 0.0) k += N;
    if (k >= 1.0 && k <= N - 1.0) {
      const std::int32_t shift = static_cast<std::int32_t>(k);
      std::copy(A, A + N, B);
      std::copy(B, B + N - shift, A + shift);
      std::copy(B + N - shift, B + N, A);
    }
  }

  const double skew = FiniteOrZero(S.Skew);
  if (Present(skew)) {
    std::copy(A, A + N, B);
    // The cubic keeps 0, the middle and 1 in place and has slope o at both ends, so each half is
    // bent by itself. Skew 1 gives o = 3, where the slope at the middle just reaches 0 and the
    // position still never runs backwards.
    const double o = std::pow(3.0, skew);
    for (std::int32_t i = 0; i < N; ++i) {
      const double x = i / (N - 1.0);
      const float y = static_cast<float>(2.0 * (o - 1.0) * x * x * x - 3.0 * (o - 1.0) * x * x + o * x);
      A[i] = ReadAt(B, (N - 1.0) * y);
    }
  }

  const double fullSkew = FiniteOrZero(S.FullSkew);
  if (Present(fullSkew)) {
    std::copy(A, A + N, B);
    // Unlike skew, this bends the whole period. At 1 the power is 10, so the middle of the output
    // reads only about 0.001 into the source; a negative value mirrors this towards the end.
    const double g = std::pow(10.0, std::fabs(fullSkew));
    for (std::int32_t i = 0; i < N; ++i) {
      const double x = i / (N - 1.0);
      const double q = fullSkew > 0.0 ? (N - 1.0) * std::pow(x, g) : (N - 1.0) - (N - 1.0) * std::pow(1.0 - x, g);
      A[i] = ReadAt(B, q);
    }
  }

  // The limits leave each half at least one sample, as StretchHalf needs. Halve 0.5 moves the
  // border by 2047, giving lengths 6143 and 2049.
  const double halve = std::clamp(FiniteOrZero(S.Halve) * 4094.0, -4095.0, 4095.0);
  const std::int32_t moved = static_cast<std::int32_t>(halve);
  if (moved != 0) {
    std::copy(A, A + N, B);
    const std::int32_t first = N / 2 + moved;
    StretchHalf(B, A, first);
    StretchHalf(B + N / 2, A + first, N - first);
  }

  bool copies = false;
  for (double amount : S.HarmonicAmounts) copies = copies || Present(FiniteOrZero(amount));
  if (copies) {
    // The copies all read this snapshot, so they do not feed one another, and the fundamental gain
    // applied to A does not reach them.
    std::copy(A, A + N, B);
    const double fundamental = FiniteOrZero(Custom.Fundamental);
    if (std::fabs(fundamental - 1.0) >= kAbsentValue) {
      const float gain = static_cast<float>(fundamental);
      for (std::int32_t i = 0; i < N; ++i) A[i] *= gain;
    }
    for (std::int32_t h = 0; h < kHarmonicCopies; ++h) {
      const double a = FiniteOrZero(S.HarmonicAmounts[h]);
      if (!Present(a)) continue;
      // The first copy is the second harmonic: reading every m-th entry with wrapping fits m
      // periods into the table.
      const std::int32_t m = h + 2;
      const double phi = std::fmod(FiniteOrZero(S.HarmonicPhases[h]), 1.0);
      if (Present(phi)) {
        for (std::int32_t j = 0; j < N; ++j) A[j] += static_cast<float>(a * ReadAt(B, j * m + phi * N));
      } else {
        const float weight = static_cast<float>(a);
        for (std::int32_t j = 0; j < N; ++j) A[j] += weight * B[(j * m) % N];
      }
    }
  }

  if (Custom.TransformEnable) {
    std::copy(A, A + N, B);
    // The step divides by N - 1 so that the last entry samples the envelope exactly at 1. Its
    // value is a read position: 0.25 reads entry 2048, and 1 wraps round to entry 0.
    SampleEnvelope(Curve, Custom.Transform, C, 1.0 / (N - 1.0));
    for (std::int32_t i = 0; i < N; ++i) {
      const float x = std::isnan(C[i]) ? 0.0f : std::clamp(C[i], 0.0f, 1.0f);
      A[i] = ReadAt(B, x * static_cast<float>(N));
    }
  }

  const double smoothness = FiniteOrZero(S.Smoothness);
  if (smoothness > kAbsentValue) {
    Smoothing.Build(std::clamp(smoothness * 256.0, 1.0, 256.0), 0.0);
    Smoothing.ApplyPeriodic(A, A, N, true);
  }

  if (Normalize) {
    float peak = 0.0f;
    for (std::int32_t i = 0; i < N; ++i) peak = std::max(peak, std::fabs(A[i]));
    // The floor of 0.1 limits the gain to 10, so a peak of 0.05 rises to 0.5 and silence stays
    // silent.
    const float gain = static_cast<float>(1.0 / std::max(static_cast<double>(peak), 0.1));
    for (std::int32_t i = 0; i < N; ++i) destination[i] = A[i] * gain;
  } else {
    std::copy(A, A + N, destination);
  }

  if (Custom.AmplitudeTransformEnable) {
    // The earlier envelopes have already been read out into A or C, so Curve is free to be
    // rebuilt. It maps values here, not positions, and sees them after normalization.
    Curve.Build(Custom.AmplitudeTransform, false, true);
    for (std::int32_t i = 0; i < N; ++i) destination[i] = static_cast<float>(Curve.GetValue(destination[i]));
  }

  if (S.PostEnable) {
    const double scale = std::isfinite(S.PostScale) ? S.PostScale : 1.0;
    const double add = FiniteOrZero(S.PostAdd);
    const float factor = static_cast<float>(scale);
    // Including the scale lets an add of 1 lift even the lowest point, -scale, to exactly 1.
    const float offset = static_cast<float>((1.0 + scale) * add);
    for (std::int32_t i = 0; i < N; ++i) {
      const float v = destination[i] * factor + offset;
      if (!std::isfinite(v)) {
        destination[i] = 0.0f;
      } else if (S.PostWrap) {
        // Wrapping subtracts the nearest multiple of 2, so 1.5 becomes -0.5.
        destination[i] = v - 2.0f * std::nearbyint(v / 2.0f);
      } else {
        destination[i] = std::clamp(v, -1.0f, 1.0f);
      }
    }
  }

  if (Invert) {
    for (std::int32_t i = 0; i < N; ++i) destination[i] = -destination[i];
  }
}
