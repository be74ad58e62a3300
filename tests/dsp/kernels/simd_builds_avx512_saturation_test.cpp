// The AVX-512 saturation kernels of the curve kinds 1 to 8 against the SSE2 and AVX2 bodies and the
// saturator's own per-sample functions; the sixteen-lane tanh and atan against the double
// functions. The rows run natively where the processor has AVX-512, else through the shim build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/saturation/YSaturator.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/BlockComparison.h"
#include "tests/dsp/kernels/KernelInputs.h"
#include "tests/dsp/kernels/SaturationRows.h"

namespace simd_builds_avx512_saturation_test {

namespace {

using S = KernelSlot;
using B = KernelBuild;
using namespace saturation_rows;

// Kernels run under the audio thread's floating-point mode.
class Avx512Saturation : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

// The AVX-512 kernel of a kind and form, as the build's selector hands it out (natively or
// through the shim build).
SaturationKernel* Avx512Kernel(bool antiAliased, bool driven, bool folded, int kind) {
  return Avx512Body<S::SaturationKernelSelector>()(antiAliased, driven, folded, kind);
}

// Where an element falls in the AVX-512 block: a sixteen-sample group, the groups of eight and
// four that run the AVX2 lanes, or the last count mod 4 that go one at a time.
enum class Stretch { Sixteen, Avx2Lanes, Single };

Stretch StretchOf(int i, int count) {
  if (i < count / 16 * 16) return Stretch::Sixteen;
  return i < count - count % 4 ? Stretch::Avx2Lanes : Stretch::Single;
}

// Runs each build's kernel over every layout (BlockComparison.h); check sees the input, the SSE2,
// AVX2 and AVX-512 outputs and the stretch of the block the element falls in.
using BuildRun = std::function<void(int build, float* out, const float* in, int count)>;
using ElementCheck = std::function<void(float x, const float (&y)[3], Stretch stretch)>;

void CompareBuilds(const std::string& name, const BuildRun& run, const std::function<std::vector<float>(int)>& inputs,
                   const ElementCheck& check) {
  std::vector<float> x;
  CompareWays<float, 3>(
      name, false,
      [&](int count) {
        x = inputs(count);
        return x;
      },
      [&](int build, float* out, const float* in, const Layout& layout) { run(build, out, in, layout.count); },
      [&](const Layout& layout, int i, const float* const (&outputs)[3]) {
        const float y[3] = {outputs[0][i], outputs[1][i], outputs[2][i]};
        check(x[i], y, StretchOf(i, layout.count));
      });
}


// Every form of kinds 1 to 8, with and without the even term, against the other builds and the
// saturator's own function: the groups of eight and four give the AVX2 lanes' very bits and the
// last count mod 4 the SSE2 body's (the same per-sample forms at the same places); the sixteen-
// sample groups give the AVX2 bits for the curves without a quotient or an approximated function,
// and lie within the rows' tolerance of the SSE2 body everywhere.
TEST_F(Avx512Saturation, KindsFollowTheSse2AndAvx2BodiesAndTheSampleFunctions) {
  SKIP_WITHOUT_AVX512();
  for (const SaturationRow& row : Rows) {
    // The sine kind computes its groups otherwise; its rows are those of the sine saturation test.
    if (row.kind == 0) continue;
    YSaturator saturator;
    saturator.Setup(row.kind, row.amount, true, false);
    saturator.mix = row.mix;
    saturator.evenFactor = row.even;
    const bool exactLanes = row.kind == 1 || row.kind == 2 || row.kind == 7;
    for (int form = 0; form < 4; ++form) {
      const bool driven = form >= 2;
      const bool folded = form % 2 == 1;
      SaturationKernel* kernels[3] = {Body<S::SaturationKernelSelector>(B::Sse2)(false, driven, folded, row.kind),
                                      Body<S::SaturationKernelSelector>(B::Avx2)(false, driven, folded, row.kind),
                                      Avx512Kernel(false, driven, folded, row.kind)};
      ASSERT_NE(kernels[2], nullptr);
      ASSERT_NE(kernels[2], kernels[1]);
      YSaturator single = saturator;
      const bool setUpForm = driven == (row.amount > 1e-8) && folded == (row.kind == 7 || row.kind == 8);
      const std::string name = "kind " + std::to_string(row.kind) + " amount " + std::to_string(row.amount) + " mix " +
                               std::to_string(row.mix) + " even " + std::to_string(row.even) + ", " + FormNames[form];
      CompareBuilds(
          name, [&](int b, float* out, const float* in, int n) { kernels[b](&saturator, nullptr, in, out, n); },
          SaturationInputs,
          [&](float x, const float (&y)[3], Stretch stretch) {
            const float sse2 = y[0], avx2 = y[1], own = y[2];
            if (stretch == Stretch::Single) {
              ASSERT_TRUE(SameFloat(own, sse2)) << own << " and the SSE2 body's " << sse2;
            } else if (stretch == Stretch::Avx2Lanes || exactLanes) {
              ASSERT_TRUE(SameFloat(own, avx2)) << own << " and the AVX2 body's " << avx2;
            }
            if (!std::isfinite(sse2) || !std::isfinite(x)) {
              ASSERT_TRUE(SameFloat(sse2, own) || (!std::isfinite(sse2) && !std::isfinite(own))) << sse2 << " and " << own;
              return;
            }
            const double scale = std::fabs(x) + std::fabs(sse2) + 1e-30;
            ASSERT_LE(std::fabs(static_cast<double>(own) - sse2), row.tolerance * scale) << sse2 << " and " << own;
            ASSERT_LE(std::fabs(static_cast<double>(own) - avx2), row.tolerance * scale) << avx2 << " and " << own;
            if (setUpForm) {
              const float expected = single.sampleFunction(&single, nullptr, x);
              ASSERT_LE(std::fabs(static_cast<double>(own) - expected), row.tolerance * (scale + std::fabs(expected)))
                  << "the saturator's function gives " << expected;
            }
          });
    }
  }
}

// The anti-aliased kernels of kinds 1, 2 and 4 to 8 against the SSE2 body and the saturator's own
// function, one state carried through each block from a state that is not zero, with held inputs,
// inputs at ±1 exactly and beyond; the states written back agree too. Those of tanh, rational tanh
// and atan are the AVX2 routines' source: the same bits.
TEST_F(Avx512Saturation, AntialiasedFollowsTheSse2BodyAndTheSampleFunction) {
  SKIP_WITHOUT_AVX512();
  struct AntialiasedRow {
    int kind;
    float mix;
    float even;
  };
  const AntialiasedRow rows[] = {{1, 1.0f, 0.5f}, {1, 0.7f, 0.0f}, {2, 1.0f, 0.8f}, {2, 0.6f, 0.0f}, {4, 1.0f, 0.5f},
                                 {5, 0.7f, 0.0f}, {6, 1.0f, 0.5f}, {7, 0.9f, 0.5f}, {8, 1.0f, 0.0f}};
  const YSaturatorState start = {0.5, 0.2, 0.6};
  for (const AntialiasedRow& row : rows) {
    // Kinds 7 and 8 are never set up anti-aliased; their kernels are those of 1 and 6.
    YSaturator saturator;
    saturator.Setup(row.kind == 7 ? 1 : row.kind == 8 ? 6 : row.kind, 0.0, true, true);
    ASSERT_EQ(saturator.antiAliased, 1);
    saturator.mix = row.mix;
    saturator.evenFactor = row.even;
    SaturationKernel* kernels[3] = {Body<S::SaturationKernelSelector>(B::Sse2)(true, false, false, row.kind),
                                    Body<S::SaturationKernelSelector>(B::Avx2)(true, false, false, row.kind),
                                    Avx512Kernel(true, false, false, row.kind)};
    ASSERT_NE(kernels[2], nullptr);
    ASSERT_NE(kernels[2], kernels[0]);
    ASSERT_NE(kernels[2], kernels[1]);
    const bool avx2Source = row.kind >= 4 && row.kind != 7;
    std::vector<float> expected;
    YSaturatorState ends[3];
    const std::string name = "kind " + std::to_string(row.kind) + " mix " + std::to_string(row.mix) + " even " +
                             std::to_string(row.even);
    std::size_t next = 0;
    CompareBuilds(
        name,
        [&](int b, float* out, const float* in, int n) {
          if (b == 0) {
            YSaturatorState reference = start;
            expected.assign(in, in + n);
            for (float& y : expected) y = saturator.sampleFunction(&saturator, &reference, y);
            next = 0;
          }
          ends[b] = start;
          kernels[b](&saturator, &ends[b], in, out, n);
          if (b < 2) return;
          // F of the rational tanh is a difference of terms near 4.4 even where it is near 0.
          const auto near = [](double a, double c) {
            return (std::isnan(a) && std::isnan(c)) || a == c || std::fabs(a - c) <= 1e-12 * (std::fabs(a) + 8.0);
          };
          const YSaturatorState& own = ends[2];
          EXPECT_TRUE(std::isnan(own.previousInput) ? std::isnan(ends[0].previousInput)
                                                    : ends[0].previousInput == own.previousInput);
          EXPECT_TRUE(near(ends[0].previousAntiderivative, own.previousAntiderivative))
              << ends[0].previousAntiderivative << " and " << own.previousAntiderivative;
          EXPECT_TRUE(near(ends[0].previousValue, own.previousValue)) << ends[0].previousValue << " and " << own.previousValue;
        },
        [](int count) {
          std::vector<float> x = FloatsWithSpecials(count, 29 + count);
          for (int i = 0; i < count; ++i) {
            if (i % 5 == 4) x[i] = std::ldexp(x[i], 4);  // beyond the inner formula's reach
            if (i % 7 == 6) x[i] = x[i - 1];             // held: the last quotient again
            if (i % 11 == 10) x[i] = i % 2 == 0 ? 1.0f : -1.0f;
          }
          return x;
        },
        [&](float x, const float (&y)[3], Stretch) {
          const float reference = expected[next++];
          const float sse2 = y[0], own = y[2];
          if (avx2Source) {
            ASSERT_TRUE(SameFloat(own, y[1])) << own << " and the AVX2 routine's " << y[1];
          }
          if (!std::isfinite(sse2) || !std::isfinite(x)) {
            ASSERT_TRUE(SameFloat(sse2, own) || (!std::isfinite(sse2) && !std::isfinite(own))) << sse2 << " and " << own;
            ASSERT_TRUE(SameFloat(reference, own) || (!std::isfinite(reference) && !std::isfinite(own)))
                << "the saturator's function gives " << reference;
            return;
          }
          const double scale = std::fabs(x) + std::fabs(sse2) + 1e-30;
          ASSERT_LE(std::fabs(static_cast<double>(own) - sse2), 3.6e-7 * scale) << sse2 << " and " << own;
          ASSERT_LE(std::fabs(static_cast<double>(own) - reference), 3.6e-7 * scale)
              << "the saturator's function gives " << reference;
        });
  }
}

// y(u) of the normalised curves at amount 0 in double, for the values the probes name.
double Cubic(double t) { return t - 0.15 * t * t - 0.15 * t * t * t; }
double PolynomialAt(double u) { return Cubic(1.1941918983186133 * u) / 0.7248232177119183; }
double AtanAt(double u) { return std::atan(2.0 * M_PI * u) / std::atan(2.0 * M_PI); }
double TanhAt(double u) { return std::tanh(M_PI * u) / std::tanh(M_PI); }

// Values each kind gives exactly (to rounding), every probe at each place of a block of 31: the
// sixteen-sample group, the groups of eight and four, and the last three one at a time.
TEST_F(Avx512Saturation, KindValuesInEveryStretchOfABlock) {
  SKIP_WITHOUT_AVX512();
  struct Probe {
    int kind;
    double amount;
    bool folded;
    float even;
    float x;
    double expected;
  };
  const double kneeTanhGain = 1.0 / (0.5 + 0.5 / M_PI * std::tanh(M_PI));
  const Probe probes[] = {
      {1, 0.0, false, 0.0f, 0.5f, PolynomialAt(0.5)},
      {1, 0.0, false, 0.0f, -0.5f, -PolynomialAt(0.5)},
      {1, 0.0, false, 0.0f, 7.0f, 1.0},
      {1, 0.0, false, 0.5f, 3.0f, 1.5},
      {1, 0.0, false, 0.5f, -3.0f, -0.5},
      {1, 0.0, false, 0.5f, 0.5f, PolynomialAt(0.5) + 0.5 * std::pow(PolynomialAt(0.5) - 0.5, 2)},
      {7, 0.0, true, 0.0f, 1.5f, PolynomialAt(0.5)},
      {7, 0.0, true, 0.0f, 2.25f, PolynomialAt(0.25)},
      {7, 0.0, true, 0.0f, -3.0f, -1.0},
      {2, 0.0, false, 0.0f, 0.5f, 0.75},
      {2, 0.0, false, 0.5f, 0.5f, 25.0 / 32.0},
      {2, 0.0, false, 0.5f, -0.5f, -23.0 / 32.0},
      {2, 0.0, false, 0.5f, 7.0f, 1.5},
      {2, 0.0, true, 0.0f, 2.25f, 7.0 / 16.0},
      {2, 0.5, false, 0.0f, 0.25f, 1.0 / 3.0},
      {2, 0.5, false, 0.0f, 0.75f, 11.0 / 12.0},
      {2, 0.5, true, 0.0f, 1.5f, 2.0 / 3.0},
      {2, 0.5, true, 0.0f, 2.25f, 11.0 / 12.0},
      {3, 0.0, false, 0.0f, 0.99f, 19800.0 / 19801.0},
      {3, 0.5, false, 0.0f, 0.6f, 31.0 / 39.0},
      {3, 0.5, true, 0.0f, 1.25f, 14.0 / 15.0},
      {3, 0.0, true, 0.0f, 4.75f, 24.0 / 25.0},
      {4, 0.0, false, 0.0f, -0.5f, -TanhAt(0.5)},
      {4, 0.0, false, 0.0f, 1.5f, 1.0},
      {4, 0.0, true, 0.0f, 2.25f, TanhAt(0.25)},
      {4, 0.5, false, 0.0f, 0.75f, kneeTanhGain * (0.5 + 0.5 / M_PI * std::tanh(M_PI * 0.5))},
      {4, 0.5, true, 0.0f, 1.5f, kneeTanhGain * 0.5},
      {5, 0.0, false, 0.0f, 0.5f, 13.0 / 14.0},
      {5, 0.0, false, 0.5f, 0.5f, 13.0 / 14.0 + 0.5 * std::pow(13.0 / 14.0 - 0.5, 2)},
      {5, 0.0, true, 0.0f, 5.5f, 13.0 / 14.0},
      {5, 0.5, false, 0.0f, 0.75f, 55.0 / 56.0},
      {5, 0.5, true, 0.0f, 1.5f, 0.75},
      {6, 0.0, false, 0.0f, 0.5f, AtanAt(0.5)},
      {6, 0.0, false, 0.5f, -3.0f, -0.5},
      {8, 0.0, true, 0.0f, 2.0f, 0.0},
      {8, 0.0, true, 0.0f, 4.75f, AtanAt(0.75)},
      // An amount of 1: the knee forms pass the input below 1 and give 1 from there on.
      {2, 1.0, false, 0.0f, 0.7f, 0.7},
      {5, 1.0, false, 0.0f, -1.5f, -1.0},
      {3, 1.0, true, 0.0f, 0.5f, 0.5},
      {6, 1.0, true, 0.0f, 2.5f, 1.0},
  };
  for (const Probe& probe : probes) {
    YSaturator s;
    s.Setup(probe.kind, probe.amount, true, false);
    s.mix = 1.0f;
    s.evenFactor = probe.even;
    std::vector<float> x(31, probe.x);
    Avx512Kernel(false, probe.amount > 0.0, probe.folded, probe.kind)(&s, nullptr, x.data(), x.data(), 31);
    for (int i = 0; i < 31; ++i) {
      ASSERT_NEAR(x[i], probe.expected, 3e-7) << "kind " << probe.kind << " amount " << probe.amount
                                              << (probe.folded ? " folded" : "") << " at " << probe.x << ", element " << i;
    }
  }
  // From 2^24 on every float is an even integer, which folds to 0; beyond 2^31 too, in every part.
  for (int kind : {1, 2, 3, 4, 5, 6}) {
    YSaturator s;
    s.Setup(kind, 0.0, true, false);
    s.mix = 1.0f;
    s.evenFactor = 0.0f;
    const float large[] = {16777216.0f, 33554436.0f, 2147483648.0f, 3e9f, 1e30f, -16777216.0f, -3e9f, 3.4e38f, -1e30f};
    std::vector<float> x(31);
    for (int i = 0; i < 31; ++i) x[i] = large[i % 9];
    Avx512Kernel(false, false, true, kind)(&s, nullptr, x.data(), x.data(), 31);
    for (int i = 0; i < 31; ++i) ASSERT_EQ(x[i], 0.0f) << "kind " << kind << ", element " << i;
  }
}

// Each kernel runs its body without the even term for a weight of 1e-8 (as a double) or less and
// for NaN: the same bits as at weight 0 in every part of a block, and other bits at 0.5; a mix of
// 0 gives back every finite input (a negative zero as 0, as in every build).
TEST_F(Avx512Saturation, EvenWeightChoosesTheBodyAndMixZeroIsDry) {
  SKIP_WITHOUT_AVX512();
  const std::vector<float> input = FloatsWithSpecials(67, 43);
  for (int kind = 1; kind <= 8; ++kind) {
    for (int form = 0; form < 4; ++form) {
      const bool driven = form >= 2, folded = form % 2 == 1;
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << FormNames[form]);
      SaturationKernel* const kernel = Avx512Kernel(false, driven, folded, kind);
      YSaturator s;
      s.Setup(kind, driven ? 0.4 : 0.0, true, false);
      s.mix = 0.8f;
      const auto run = [&](float even) {
        s.evenFactor = even;
        std::vector<float> y(input.size());
        kernel(&s, nullptr, input.data(), y.data(), static_cast<int>(y.size()));
        return y;
      };
      const std::vector<float> plain = run(0.0f);
      for (float even : {1e-8f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        const std::vector<float> y = run(even);
        for (std::size_t i = 0; i < y.size(); ++i) {
          ASSERT_TRUE(SameFloat(y[i], plain[i])) << "weight " << even << " at " << i;
        }
      }
      const std::vector<float> even = run(0.5f);
      EXPECT_FALSE(std::equal(even.begin(), even.end(), plain.begin(), SameFloat<float>));
      s.mix = 0.0f;
      const std::vector<float> dry = run(0.5f);
      for (std::size_t i = 0; i < input.size(); ++i) {
        if (!std::isfinite(input[i])) continue;
        ASSERT_TRUE(SameFloat(dry[i], input[i] == 0.0f ? 0.0f : input[i])) << input[i];
      }
    }
  }
}

// The distance of a float result from the exact value in double, in float steps at the exact
// value's magnitude (the smallest normal float's step below it).
double StepsFrom(float result, double exact) {
  const double magnitude = std::max(std::fabs(exact), static_cast<double>(std::numeric_limits<float>::min()));
  return std::fabs(result - exact) / std::ldexp(1.0, std::ilogb(magnitude) - 23);
}

// The clip kernel with drive d, no output scale, gain 1 and mix 1 gives the curve itself at d·|x|
// for |x| < 1.
std::vector<float> CurveThroughClip(int kind, float drive, std::vector<float> x) {
  YSaturator s;
  s.Setup(kind, 0.0, false, false);
  s.driveFactor = drive;
  s.scale = 1.0f;
  s.gain = 1.0f;
  s.mix = 1.0f;
  s.evenFactor = 0.0f;
  Avx512Kernel(false, false, false, kind)(&s, nullptr, x.data(), x.data(), static_cast<int>(x.size()));
  return x;
}

// The curve at the given arguments through a drive that is a power of two, so that each argument
// is met exactly.
std::vector<float> CurveAt(int kind, float drive, std::vector<float> arguments) {
  for (float& a : arguments) a /= drive;
  return CurveThroughClip(kind, drive, arguments);
}

// The sixteen-lane tanh over [0, 50] and atan over ±1e6, with their break points, against the
// double functions (blocks of whole sixteen-sample groups); the largest error printed in float
// steps. tanh is exactly 1 where e^(2s) leaves the float range and above 44.4, also for an infinite
// argument, and atan of it is π/2.
TEST_F(Avx512Saturation, TanhAndAtanLanesFollowTheDoubleFunctions) {
  SKIP_WITHOUT_AVX512();
  struct LaneRow {
    const char* name;
    int kind;
    float drive;
    double (*exact)(double);
    std::vector<float> arguments;
    double steps;
  };
  std::vector<float> tanhArguments, atanArguments;
  for (int k = 0; k < 500000; ++k) tanhArguments.push_back(50.0f * static_cast<float>(k) / 500000.0f);
  for (float x = 0.62f; x < 0.63f; x = std::nextafter(x, 1.0f)) tanhArguments.push_back(x);
  for (int k = 0; k < 400000; ++k) {
    atanArguments.push_back(std::pow(10.0f, -8.0f + 14.0f * static_cast<float>(k) / 400000.0f));
  }
  for (float edge : {0.41421357f, 2.4142137f, 1.0f}) {
    float x = edge;
    for (int k = 0; k < 200; ++k) x = std::nextafter(x, 0.0f);
    for (int k = 0; k < 400; ++k, x = std::nextafter(x, 10.0f)) atanArguments.push_back(x);
  }
  const LaneRow rows[] = {{"tanh", 4, 64.0f, [](double x) { return std::tanh(x); }, tanhArguments, 2.0},
                          {"atan", 6, 1048576.0f, [](double x) { return std::atan(x); }, atanArguments, 5.0}};
  for (const LaneRow& row : rows) {
    double worst = 0.0, worstAt = 0.0;
    for (float sign : {1.0f, -1.0f}) {
      std::vector<float> arguments(row.arguments);
      arguments.resize(arguments.size() / 16 * 16);
      for (float& a : arguments) a *= sign;
      const std::vector<float> y = CurveAt(row.kind, row.drive, arguments);
      for (std::size_t i = 0; i < y.size(); ++i) {
        const double steps = StepsFrom(y[i], row.exact(arguments[i]));
        if (steps > worst) worst = steps, worstAt = arguments[i];
        if (arguments[i] != 0.0f) {
          ASSERT_EQ(std::signbit(y[i]), std::signbit(arguments[i])) << row.name << " of " << arguments[i];
        }
      }
    }
    std::printf("%s in sixteen lanes: largest error %.2f float steps, at %.9g\n", row.name, worst, worstAt);
    EXPECT_LE(worst, row.steps) << row.name << " at " << worstAt;
  }
  std::vector<float> saturating;
  for (float x = 43.65f; x < 63.9f; x += 0.01f) saturating.push_back(x);
  saturating.resize(saturating.size() / 16 * 16);
  for (float y : CurveAt(4, 64.0f, saturating)) ASSERT_EQ(y, 1.0f);
  const float inf = std::numeric_limits<float>::infinity();
  for (float y : CurveThroughClip(4, inf, std::vector<float>(16, 0.5f))) ASSERT_EQ(y, 1.0f);
  for (float y : CurveThroughClip(6, inf, std::vector<float>(16, -0.5f))) ASSERT_EQ(y, -1.5707964f);
}

}  // namespace

}  // namespace simd_builds_avx512_saturation_test
