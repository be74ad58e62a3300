// The SSE2 saturation kernels against a scalar double reference written from their formulas, and
// the antiderivatives of the anti-aliased form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/saturation/SaturatorCurves.h"
#include "dsp/saturation/YSaturator.h"

namespace saturation_kernels_test {

namespace {

KernelType<KernelSlot::SaturationKernelSelector>* const Select =
    SimdKernelTable::Slot<KernelSlot::SaturationKernelSelector>::Candidate(KernelBuild::Sse2);

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

enum Variant { Clip, Fold, Knee, KneeFold };
const char* const VariantNames[] = {"clip", "fold", "knee", "knee-fold"};

SaturationKernel* KernelOf(int kind, Variant variant) {
  return Select(false, variant == Knee || variant == KneeFold, variant == Fold || variant == KneeFold, kind);
}

// The curve c(u) of a kind before its output scale, in double.
double Curve(int kind, double u) {
  switch (kind == 7 ? 1 : kind == 8 ? 6 : kind) {
    case 0: return std::sin(u);
    case 1: return u - 0.15 * u * u - 0.15 * u * u * u;
    case 2: return 1.0 - (u - 1.0) * (u - 1.0);
    case 3: return u / (1.0 + u * u);
    case 4: return std::tanh(u);
    case 5: return u * (u * u + 27.0) / (9.0 * u * u + 27.0);
    default: return std::atan(u);
  }
}

double CurveAt(const YSaturator& s, int kind, double t) {
  if (kind == 3) return t / (1.0 + (t * s.driveFactor) * (t * s.driveFactor));
  return Curve(kind, t * s.driveFactor) * s.scale;
}

double FoldReference(double a) {
  const double n = std::floor(a);
  return std::fmod(n, 2.0) != 0.0 ? 1.0 - (a - n) : a - n;
}

// One sample from the formulas, in double.
double Reference(const YSaturator& s, int kind, Variant variant, float input) {
  const double x = input;
  const double a = std::fabs(x);
  const double amount = s.amount;
  double m = 0.0;
  switch (variant) {
    case Clip:
      m = a >= 1.0 ? s.top : CurveAt(s, kind, a) * s.gain;
      break;
    case Fold:
      m = CurveAt(s, kind, a > 1.0 ? FoldReference(a) : a) * s.gain;
      break;
    case Knee:
      m = !(a >= amount) ? a * s.gain : a >= 1.0 ? s.top : (CurveAt(s, kind, a - amount) + amount) * s.gain;
      break;
    case KneeFold: {
      double r = a - amount;
      if (a > 1.0) r = FoldReference(r * s.limitedDrive) * (1.0 - amount);
      m = !(a >= amount) ? a * s.gain : (CurveAt(s, kind, r) + amount) * s.gain;
      break;
    }
  }
  const double y = x < 0.0 ? -m : m;
  const double d = y - x;
  const double w = s.evenFactor;
  const double e = std::fmin(std::fabs(y), std::fabs(d));
  return x + s.mix * (d + (w > 1e-8 ? w * e * e : 0.0));
}

const std::vector<float> Inputs = {0.0f,  1e-3f, -1e-3f, 0.5f, -0.5f, std::nextafter(1.0f, 0.0f), 1.0f, -1.0f, 1.25f,
                                   2.0f,  3.0f,  5.0f,   1e6f, -2.5f, NaN,  0.2f, -0.75f};

TEST(SaturationKernels, EveryKindAndVariantFollowsItsFormulas) {
  for (int kind = 0; kind <= 8; ++kind) {
    for (Variant variant : {Clip, Fold, Knee, KneeFold}) {
      for (bool normalise : {false, true}) {
        for (float weight : {0.0f, 0.5f, -0.5f}) {
          const double amount = variant == Knee || variant == KneeFold ? 0.3 : 0.0;
          YSaturator s;
          s.Setup(kind, amount, normalise, false);
          s.evenFactor = weight;
          s.mix = 0.75f;
          SaturationKernel* kernel = KernelOf(kind, variant);
          ASSERT_NE(kernel, nullptr);
          for (int count = 1; count <= 9; ++count) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << VariantNames[variant] << " normalise "
                                            << normalise << " weight " << weight << " count " << count);
            // Blocks of count samples over the inputs, so each input meets the groups and the tail.
            for (std::size_t first = 0; first < Inputs.size(); first += count) {
              const int n = std::min<int>(count, static_cast<int>(Inputs.size() - first));
              std::vector<float> output(n + 1, 99.0f);
              kernel(&s, nullptr, Inputs.data() + first, output.data(), n);
              ASSERT_EQ(output[n], 99.0f);
              for (int i = 0; i < n; ++i) {
                const float x = Inputs[first + i];
                const double expected = Reference(s, kind, variant, x);
                if (std::isnan(x)) {
                  EXPECT_TRUE(std::isnan(output[i])) << "x " << x;
                } else {
                  EXPECT_NEAR(output[i], expected, 4e-6 * std::max(1.0, std::fabs(static_cast<double>(x))))
                      << "x " << x;
                }
              }
            }
          }
        }
      }
    }
  }
}

// mix 1 and weight 0: the output is the shaped value itself.
float ShapedBy(SaturationKernel* kernel, const YSaturator& s, float x) {
  float y = 0.0f;
  kernel(&s, nullptr, &x, &y, 1);
  return y;
}

TEST(SaturationKernels, FoldClipAndKneeMeetTheirEdges) {
  for (int kind : {1, 6, 7, 8}) {
    SCOPED_TRACE(kind);
    YSaturator s;
    s.Setup(kind, 0.0, true, false);
    s.mix = 1.0f;
    SaturationKernel* fold = KernelOf(kind, Fold);
    // Equal shaped magnitudes; the blend x + mix × (y − x) rounds with x.
    EXPECT_NEAR(ShapedBy(fold, s, 3.0f), ShapedBy(fold, s, 1.0f), 1e-6);
    EXPECT_NEAR(ShapedBy(fold, s, 5.0f), ShapedBy(fold, s, 1.0f), 1e-6);
    EXPECT_NEAR(ShapedBy(fold, s, 2.0f), ShapedBy(fold, s, 0.0f), 1e-6);
    EXPECT_NEAR(ShapedBy(fold, s, 4.0f), ShapedBy(fold, s, 0.0f), 1e-6);
    EXPECT_NEAR(ShapedBy(fold, s, 1.25f), ShapedBy(fold, s, 0.75f), 1e-6);
    EXPECT_NEAR(ShapedBy(fold, s, -2.25f), -ShapedBy(fold, s, 0.25f), 1e-6);
    // Magnitudes beyond the 32-bit range still fold to a finite value.
    for (float huge : {3e9f, 1e30f, -4.5e15f}) EXPECT_TRUE(std::isfinite(ShapedBy(fold, s, huge))) << huge;
  }
  for (int kind = 0; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    YSaturator s;
    s.Setup(kind, 0.0, true, false);
    s.mix = 1.0f;
    EXPECT_EQ(ShapedBy(KernelOf(kind, Clip), s, 1.0f), s.top);
    EXPECT_EQ(ShapedBy(KernelOf(kind, Clip), s, -1.0f), -s.top);
    YSaturator knee;
    knee.Setup(kind, 0.4, true, false);
    knee.mix = 1.0f;
    const float at = ShapedBy(KernelOf(kind, Knee), knee, knee.amount);
    EXPECT_NEAR(at, knee.amount * knee.gain, 1e-6);
    EXPECT_NEAR(ShapedBy(KernelOf(kind, Knee), knee, std::nextafter(knee.amount, 0.0f)), at, 1e-6);
    EXPECT_EQ(ShapedBy(KernelOf(kind, Knee), knee, 0.1f), 0.1f * knee.gain);
  }
}

struct WeightRow {
  float weight;
  bool included;
};

TEST(SaturationKernels, TheEvenTermNeedsAWeightAbove1e8) {
  // A clip level of 10000 makes the term (up to weight × 9998²) visible.
  const WeightRow rows[] = {{1e-8f, false}, {2e-8f, true}, {-0.5f, false}, {0.0f, false}};
  for (const WeightRow& row : rows) {
    SCOPED_TRACE(row.weight);
    YSaturator s;
    s.Setup(0, 0.0, true, false);
    s.top = 10000.0f;
    s.mix = 1.0f;
    s.evenFactor = row.weight;
    const double d = 10000.0 - 2.0;
    const double expected = 2.0 + d + (row.included ? static_cast<double>(row.weight) * d * d : 0.0);
    std::vector<float> input(5, 2.0f), output(5);
    KernelOf(0, Clip)(&s, nullptr, input.data(), output.data(), 5);
    for (float y : output) EXPECT_NEAR(y, expected, 0.01);
    EXPECT_EQ(s.sampleFunction(&s, nullptr, 2.0f), output[4]);
  }
}

TEST(SaturationKernels, MixZeroKeepsTheInputAndInPlaceEqualsApart) {
  YSaturator s;
  s.Setup(4, 0.2, true, false);
  s.evenFactor = 0.8f;
  std::vector<float> input;
  for (int i = 0; i < 103; ++i) input.push_back(static_cast<float>(std::sin(i * 0.37) * 2.5));
  for (Variant variant : {Clip, Fold, Knee, KneeFold}) {
    s.mix = 0.0f;
    std::vector<float> output(input.size());
    KernelOf(4, variant)(&s, nullptr, input.data(), output.data(), 103);
    EXPECT_EQ(output, input) << VariantNames[variant];
    s.mix = 0.6f;
    KernelOf(4, variant)(&s, nullptr, input.data(), output.data(), 103);
    std::vector<float> inPlace = input;
    KernelOf(4, variant)(&s, nullptr, inPlace.data(), inPlace.data(), 103);
    EXPECT_EQ(inPlace, output) << VariantNames[variant];
    std::vector<float> untouched(4, 7.0f);
    KernelOf(4, variant)(&s, nullptr, input.data(), untouched.data(), 0);
    KernelOf(4, variant)(&s, nullptr, input.data(), untouched.data(), -3);
    EXPECT_EQ(untouched, std::vector<float>(4, 7.0f));
  }
}

// The sine curve's float series against the sine in double: within four steps of a float of the
// sine rounded everywhere in its reach and 2e-6 dB in level (measured: 3 steps, 1.4e-6 dB; some
// 28 % of these values are not the rounded sine, the peak at π/2 two steps below 1, which the
// normalised gain takes back), and the library's sine beyond it, NaN for NaN and the infinities.
TEST(SaturationKernels, TheSineCurveIsTheSineRounded) {
  using saturation::SineCurve;
  int differing = 0;
  const int steps = 400000;
  for (int i = -steps; i <= steps; ++i) {
    const float u = static_cast<float>(saturation::kSineSeriesReach * i / steps);
    const double exact = std::sin(static_cast<double>(u));
    const float expected = static_cast<float>(exact);
    const float got = SineCurve::Value(u);
    const float step = std::fabs(std::nextafter(expected, 2.0f) - expected);
    ASSERT_LE(std::fabs(got - expected), 4.0f * step) << "u " << u;
    if (u != 0.0f) {
      ASSERT_LE(std::fabs(20.0 * std::log10(got / exact)), 2e-6) << "u " << u;
    }
    if (got != expected) ++differing;
  }
  EXPECT_LE(differing, 2 * steps * 3 / 10);
  EXPECT_NEAR(SineCurve::Value(1.5707964f), 1.0f, 2.5e-7f);
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float u;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 0.0f},     {-0.0f, -0.0f},        {1e-30f, 1e-30f},
      {2.0f, std::sin(2.0f)}, {-100.0f, std::sin(-100.0f)}, {NaN, NaN}, {inf, NaN},
  };
  for (const Case& c : cases) {
    const float got = SineCurve::Value(c.u);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << "u " << c.u;
    } else {
      EXPECT_EQ(got, c.expected) << "u " << c.u;
      EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << "u " << c.u;
    }
  }
  // The block kernel's lanes give the per-sample values bit for bit.
  YSaturator s;
  s.Setup(0, 0.0, true, false);
  std::vector<float> input;
  for (int i = 0; i < 400; ++i) input.push_back(static_cast<float>(std::sin(i * 0.37) * (i < 200 ? 0.999 : 1.7)));
  std::vector<float> block(input.size());
  KernelOf(0, Fold)(&s, nullptr, input.data(), block.data(), static_cast<int>(input.size()));
  for (std::size_t i = 0; i < input.size(); ++i) {
    float one = 0.0f;
    KernelOf(0, Fold)(&s, nullptr, &input[i], &one, 1);
    ASSERT_EQ(one, block[i]) << "x " << input[i];
  }
}

TEST(SaturationKernels, ThePerSampleFunctionComputesTheBlockKernel) {
  std::vector<float> input;
  for (int i = 0; i < 250; ++i) input.push_back(static_cast<float>(std::sin(i * 0.21) * 3.2));
  for (int kind = 0; kind <= 8; ++kind) {
    for (double amount : {0.0, 0.35}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " amount " << amount);
      YSaturator s;
      s.Setup(kind, amount, true, false);
      s.evenFactor = 0.5f;
      s.mix = 0.8f;
      std::vector<float> block(input.size());
      s.blockKernel(&s, nullptr, input.data(), block.data(), static_cast<int>(input.size()));
      for (std::size_t i = 0; i < input.size(); ++i) {
        ASSERT_NEAR(s.sampleFunction(&s, nullptr, input[i]), block[i], 2e-6) << "x " << input[i];
      }
    }
  }
}

// The shaped magnitude of one sample by the per-sample forms, in float.
template <class Curve>
float MagnitudeOf(const YSaturator& s, Variant variant, float a) {
  switch (variant) {
    case Clip: return saturation::ClipMagnitude<Curve>(s, a);
    case Fold: return saturation::FoldMagnitude<Curve>(s, a);
    case Knee: return saturation::KneeMagnitude<Curve>(s, a);
    case KneeFold: break;
  }
  return saturation::KneeFoldMagnitude<Curve>(s, a);
}

float Magnitude(const YSaturator& s, int kind, Variant variant, float a) {
  using namespace saturation;
  switch (GroupOfKind(kind)) {
    case 0: return MagnitudeOf<saturation::SineCurve>(s, variant, a);
    case 1: return MagnitudeOf<PolynomialCurve>(s, variant, a);
    case 2: return MagnitudeOf<ParabolaCurve>(s, variant, a);
    case 3: return MagnitudeOf<RationalCurve>(s, variant, a);
    case 4: return MagnitudeOf<TanhCurve>(s, variant, a);
    case 5: return MagnitudeOf<RationalTanhCurve>(s, variant, a);
    default: return MagnitudeOf<AtanCurve>(s, variant, a);
  }
}

// What a group's lane makes of one sample, operation for operation in float (the test program
// fuses no products): the per-sample magnitude with the sign of x, the even term's smaller
// distance as the lanes' minimum takes it, and the blend x × (1 − mix) + shaped × mix.
float LaneOutput(const YSaturator& s, int kind, Variant variant, float x) {
  const float m = Magnitude(s, kind, variant, std::fabs(x));
  const float y = x < 0.0f ? -m : m;
  float shaped = y;
  if (saturation::WithEvenTerm(s)) {
    const float own = std::fabs(y);
    const float apart = std::fabs(y - x);
    const float e = own < apart ? own : apart;
    shaped = y + s.evenFactor * (e * e);
  }
  return x * (1.0f - s.mix) + shaped * s.mix;
}

// The same bits, or both NaN.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

struct LaneCase {
  int kind;
  Variant variant;
  double amount;
  float drive;  // the drive factor set by hand after Setup; 0 keeps Setup's
};

// The groups of eight give every sample what the groups of four give it, in place and apart, and
// that is what a lane computes alone, bit for bit: for each curve and variant, at amounts whose
// sine stays within its series' reach, and at a drive set past it, where the sine's lanes go one
// at a time.
TEST(SaturationKernels, EveryGroupGivesEachSampleItsLaneValue) {
  std::vector<LaneCase> cases;
  for (int kind = 0; kind <= 8; ++kind) {
    for (Variant variant : {Clip, Fold}) cases.push_back({kind, variant, 0.0, 0.0f});
    for (Variant variant : {Knee, KneeFold}) {
      for (double amount : {0.01, 0.35, 0.9, 3.0}) cases.push_back({kind, variant, amount, 0.0f});
    }
  }
  for (Variant variant : {Clip, Fold, Knee, KneeFold}) cases.push_back({0, variant, variant >= Knee ? 0.2 : 0.0, 2.5f});
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> input = {0.0f, -0.0f, 1e-30f, -1e-3f, 0.5f, std::nextafter(1.0f, 0.0f), 1.0f, -1.0f,
                              1.25f, -2.0f, 3.0f, 4.0f, 1e6f, inf, -inf, NaN, 0.35f, -0.01f, 0.9f, 0.2f, 0.6f};
  for (int i = 0; i < 186; ++i) input.push_back(static_cast<float>(std::sin(i * 0.37) * (i % 3 == 0 ? 1.7 : 0.8)));
  const int n = static_cast<int>(input.size());  // eights, a four and a tail of three
  ASSERT_EQ(n % 8, 7);
  for (const LaneCase& c : cases) {
    for (float weight : {0.0f, 0.5f}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << VariantNames[c.variant] << " amount "
                                      << c.amount << " drive " << c.drive << " weight " << weight);
      YSaturator s;
      s.Setup(c.kind, c.amount, true, false);
      if (c.drive > 0.0f) s.driveFactor = c.drive;
      s.evenFactor = weight;
      s.mix = 0.8f;
      SaturationKernel* kernel = KernelOf(c.kind, c.variant);
      std::vector<float> apart(input.size());
      kernel(&s, nullptr, input.data(), apart.data(), n);
      std::vector<float> inPlace = input;
      kernel(&s, nullptr, inPlace.data(), inPlace.data(), n);
      std::vector<float> fours(input.size());
      for (int i = 0; i + 4 <= n; i += 4) kernel(&s, nullptr, input.data() + i, fours.data() + i, 4);
      // The rational curves' lanes divide through a refined reciprocal, not as one sample does. The
      // lanes fold an infinity to 0, where the per-sample fold has no integer part to take. The
      // tail's samples go through the per-sample blend, x + mix × (y − x).
      const int group = saturation::GroupOfKind(c.kind);
      const bool exactCurve = group != 3 && group != 5;
      const bool folds = c.variant == Fold || c.variant == KneeFold;
      for (int i = 0; i < n - n % 4; ++i) {
        ASSERT_TRUE(Same(inPlace[i], apart[i])) << "x " << input[i];
        ASSERT_TRUE(Same(fours[i], apart[i])) << "x " << input[i];
        if (!exactCurve || (folds && std::isinf(input[i]))) continue;
        const float expected = LaneOutput(s, c.kind, c.variant, input[i]);
        ASSERT_TRUE(Same(apart[i], expected)) << "x " << input[i] << ": " << apart[i] << " for " << expected;
      }
    }
  }
}

// The antiderivatives of the anti-aliased form, kind by kind.
struct Antiderivative {
  int kind;
  double k;
  double (*inner)(double);
  double (*outer)(double);
};

const Antiderivative Antiderivatives[] = {
    {0, saturation::SineCurve::K, &saturation::SineCurve::Inner, &saturation::SineCurve::Outer},
    {1, saturation::PolynomialCurve::K, &saturation::PolynomialCurve::Inner, &saturation::PolynomialCurve::Outer},
    {2, saturation::ParabolaCurve::K, &saturation::ParabolaCurve::Inner, &saturation::ParabolaCurve::Outer},
    {3, saturation::RationalCurve::K, &saturation::RationalCurve::Inner, &saturation::RationalCurve::Outer},
    {4, saturation::TanhCurve::K, &saturation::TanhCurve::Inner, &saturation::TanhCurve::Outer},
    {5, saturation::RationalTanhCurve::K, &saturation::RationalTanhCurve::Inner,
     &saturation::RationalTanhCurve::Outer},
    {6, saturation::AtanCurve::K, &saturation::AtanCurve::Inner, &saturation::AtanCurve::Outer},
};

TEST(AntialiasedSaturation, AntiderivativesMeetAtKAndDifferentiateToTheCurve) {
  for (const Antiderivative& f : Antiderivatives) {
    SCOPED_TRACE(f.kind);
    EXPECT_NEAR(f.inner(f.k), f.outer(f.k), 1e-9);
    EXPECT_NEAR(f.inner(-f.k), f.outer(-f.k), 1e-9);
    EXPECT_NEAR(f.inner(0.0), 0.0, 1e-9);
    // The outer line's slope is the curve at K.
    EXPECT_NEAR(f.outer(f.k + 1.0) - f.outer(f.k), Curve(f.kind, f.k), 1e-9);
    for (double fraction : {0.1, 0.33, 0.5, 0.8, 0.97}) {
      for (double sign : {1.0, -1.0}) {
        const double u = sign * fraction * f.k;
        const double h = 1e-5;
        const double slope = (f.inner(u + h) - f.inner(u - h)) / (2.0 * h);
        // The curves are odd: the kernels restore the sign of the input.
        EXPECT_NEAR(slope, sign * Curve(f.kind, std::fabs(u)), 1e-7) << "u " << u;
      }
    }
  }
}

float Antialiased(int kind, const YSaturator& s, YSaturatorState& state, float x) {
  float y = 0.0f;
  Select(true, false, false, kind)(&s, &state, &x, &y, 1);
  return y;
}

TEST(AntialiasedSaturation, OutputsTheMeanOfTheCurveOverEachStep) {
  YSaturator s;
  s.Setup(0, 0.0, true, true);
  ASSERT_EQ(s.antiAliased, 1);
  s.mix = 1.0f;
  s.evenFactor = 0.0f;
  const double k = saturation::SineCurve::K;

  // From silence a small step gives the mean of the curve over it: about half its value.
  YSaturatorState state{};
  const double u = 0.01 * k;
  EXPECT_NEAR(Antialiased(0, s, state, 0.01f), (1.0 - std::cos(u)) / u * s.gain, 1e-7);
  EXPECT_EQ(state.previousInput, static_cast<double>(0.01f) * k);

  // A constant after a step holds the step's mean.
  state = {};
  const float mean = Antialiased(0, s, state, 0.5f);
  EXPECT_NEAR(mean, (1.0 - std::cos(0.5 * k)) / (0.5 * k) * s.gain, 1e-6);
  EXPECT_EQ(Antialiased(0, s, state, 0.5f), mean);
  EXPECT_EQ(Antialiased(0, s, state, 0.5f), mean);

  // Beyond ±1 the outer line's slope: the curve's value at 1.
  Antialiased(0, s, state, 1.5f);
  EXPECT_NEAR(Antialiased(0, s, state, 2.5f), s.gain, 1e-6);
  Antialiased(0, s, state, -1.5f);
  Antialiased(0, s, state, -1.2f);
  EXPECT_NEAR(Antialiased(0, s, state, -2.5f), -s.gain, 1e-6);

  // A NaN leaves NaN in u and F: the next sample repeats the last finite value, the one after is
  // a quotient again.
  state = {};
  const float first = Antialiased(0, s, state, 0.2f);
  EXPECT_TRUE(std::isnan(Antialiased(0, s, state, NaN)));
  EXPECT_TRUE(std::isnan(state.previousInput));
  EXPECT_EQ(Antialiased(0, s, state, 0.3f), first);
  const double a = static_cast<double>(0.3f) * k;
  const double b = static_cast<double>(0.4f) * k;
  EXPECT_NEAR(Antialiased(0, s, state, 0.4f), (std::cos(a) - std::cos(b)) / (b - a) * s.gain, 1e-6);

  // No samples: the state stays as it was.
  const YSaturatorState before = state;
  float unused = 5.0f;
  Select(true, false, false, 0)(&s, &state, &unused, &unused, 0);
  EXPECT_EQ(state.previousInput, before.previousInput);
  EXPECT_EQ(state.previousValue, before.previousValue);
  EXPECT_EQ(unused, 5.0f);
}

TEST(AntialiasedSaturation, FoldingKindsShareTheirCurvesKernel) {
  for (bool driven : {false, true}) {
    EXPECT_EQ(Select(true, driven, true, 7), Select(true, false, false, 1));
    EXPECT_EQ(Select(true, driven, true, 8), Select(true, false, false, 6));
  }
}

}  // namespace

}  // namespace saturation_kernels_test
