// Envelope curves: block fills against per-sample evaluation, each segment class's map kernel
// against its own GetValue, and a forced build (what the ADSR does on the audio thread) against
// copying a compiled curve.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Comparison.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "platform/PlatformDenormals.h"

namespace {

// One row of an envelope table. SetPoints hands x, y and curvature to AddPoint and writes type and
// smooth into the point that comes back.
struct Point {
  double x;
  double y;
  std::int32_t type;
  double curvature;
  double smooth;
};

// Replaces whatever points the envelope held. Type and SmoothX1 are written straight into each
// point after AddPoint returns, so the change stamp is bumped last, when the whole table is in
// place.
void SetPoints(YEnvelope& envelope, const std::vector<Point>& points) {
  envelope.DeletePoints();
  for (const Point& spec : points) {
    YControlPoint* point = envelope.AddPoint(spec.x, spec.y, spec.curvature);
    point->Type = spec.type;
    point->SmoothX1 = spec.smooth;
  }
  envelope.BumpChangeStamp();
}

// Seven points of mixed types, one of them smoothed.
void MakeMixedEnvelope(YEnvelope& envelope) {
  SetPoints(envelope, {{0.0, 0.1, 0, 0.5, 0.0},
                       {0.15, 0.8, 12, 0.4, 0.0},
                       {0.3, 0.3, 2, -0.4, 0.0},
                       {0.45, 0.9, 1, 0.6, 0.3},
                       {0.6, 0.2, 6, 0.0, 0.0},
                       {0.8, 0.7, 8, 0.3, 0.0},
                       {1.0, 0.0, 1, 0.0, 0.0}});
}

// Both sides fill the same buffer from the same positions, 0 up to 8191/8192, so x = 1.0 itself is
// not sampled. The step is a power of two, which makes i * kStep exact: the per-sample side
// gathers no rounding drift in its positions.
void BM_FillRampAgainstGetValue(benchmark::State& state) {
  // Held until the function returns, so both sides run under the same denormal handling.
  const platform::DenormalGuard flushDenormals;
  YEnvelope envelope;
  MakeMixedEnvelope(envelope);
  YEnvelopeCurve curve;
  curve.Build(envelope, false, false);
  constexpr int kCount = 8192;
  constexpr double kStep = 1.0 / kCount;
  std::vector<float> output(kCount);
  CompareWithReference(
      state, [&](int) {
        curve.FillRamp(output.data(), 0.0, kStep, kCount);
        benchmark::DoNotOptimize(output.data());
      },
      [&](int) {
        for (int i = 0; i < kCount; ++i) output[i] = static_cast<float>(curve.GetValue(i * kStep));
        benchmark::DoNotOptimize(output.data());
      },
      kCount, 4);
}
BENCHMARK(BM_FillRampAgainstGetValue);

// One segment shape to time. Type and curvature go through SetPoints; curvatureX is written into
// the point separately.
struct ClassCase {
  const char* name;
  std::int32_t type;
  double curvature;
  double curvatureX;
};

// The type alone does not name the shape: linear and quartic are both type 1 and differ only in
// curvature, 0.0 against 0.5. Bezier is the one row with a curvatureX other than zero.
constexpr ClassCase kClasses[] = {
    {"linear", 1, 0.0, 0.0},   {"quadratic", 0, 0.5, 0.0},      {"quartic", 1, 0.5, 0.0},
    {"power", 2, 0.4, 0.0},    {"bezier", 3, 0.3, 0.5},         {"double quartic", 4, 0.5, 0.0},
    {"double power", 5, 0.5, 0.0}, {"cubic", 7, 0.0, 0.0},     {"stairs", 8, 0.5, 0.0},
    {"pulses", 9, 0.5, 0.0},   {"saw", 10, 0.5, 0.0},           {"triangles", 11, 0.5, 0.0},
    {"sines", 12, 0.5, 0.0},
};

void BM_MapKernelAgainstGetValue(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  const ClassCase& row = kClasses[state.range(0)];
  state.SetLabel(row.name);
  YEnvelope envelope;
  SetPoints(envelope, {{0.0, 0.2, row.type, row.curvature, 0.0}, {1.0, 0.9, 1, 0.0, 0.0}});
  // Point has no field for this value, so it is set after SetPoints has already bumped the stamp.
  // It must still come before the build, which is forced.
  envelope.GetPoint(0).CurvatureX = row.curvatureX;
  YEnvelopeCurve curve;
  curve.Build(envelope, false, true);
  const YCurveSegment& segment = curve.GetSegment(1);
  constexpr int kCount = 1024;
  std::vector<float> input(kCount);
  // Inputs run from 0 to 1023/1024. The two points lie at x = 0 and x = 1, so a position in the
  // segment and a position in the envelope are the same number.
  for (int i = 0; i < kCount; ++i) input[i] = static_cast<float>(i) / kCount;
  std::vector<float> output(kCount);
  CompareWithReference(
      state, [&](int) {
        segment.MapFloat(output.data(), input.data(), kCount);
        benchmark::DoNotOptimize(output.data());
      },
      [&](int) {
        for (int i = 0; i < kCount; ++i) output[i] = static_cast<float>(segment.GetValue(input[i]));
        benchmark::DoNotOptimize(output.data());
      },
      kCount, 16);
}
// DenseRange includes its upper end, hence the - 1: 13 rows give the arguments 0 to 12, and a new
// row in kClasses is picked up by itself.
BENCHMARK(BM_MapKernelAgainstGetValue)->DenseRange(0, sizeof kClasses / sizeof kClasses[0] - 1);

void BM_ForcedBuildAgainstCopyFrom(benchmark::State& state) {
  const platform::DenormalGuard flushDenormals;
  YEnvelope envelope;
  MakeMixedEnvelope(envelope);
  envelope.AddPoint(1.0, 0.5);
  YEnvelopeCurve source;
  source.Build(envelope, false, false);
  YEnvelopeCurve curve;
  // Both sides write into the same curve and leave it compiled from the same points. The envelope
  // does not change between calls, so the last argument of Build has to stay true for each call to
  // do the full work.
  CompareWithReference(
      state, [&](int) { benchmark::DoNotOptimize(curve.Build(envelope, false, true)); },
      [&](int) {
        curve.CopyFrom(source);
        benchmark::DoNotOptimize(curve.GetSegmentCount());
      });
}
BENCHMARK(BM_ForcedBuildAgainstCopyFrom);

}  // namespace
