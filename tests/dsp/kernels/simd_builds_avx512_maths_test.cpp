// The AVX-512 build's vector maths and sine saturation kernels against the AVX2 build's lanes,
// the SSE2 build, the saturator's own functions and the double-precision library; and the
// saturation selector's table. The AVX-512 rows run natively, or through the shim build where the
// processor lacks AVX-512 (Avx512Support.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/avx512/Avx512Kernels.h"
#include "dsp/kernels/avx512/SineSaturation.h"
#include "dsp/kernels/avx512/VectorMathBlocks.h"
#include "dsp/saturation/SaturatorCurves.h"
#include "dsp/saturation/YSaturator.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx2Support.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/BlockComparison.h"
#include "tests/dsp/kernels/SaturationRows.h"

// The shim build's functions of the same names (its sources renamed at compile time).
#if defined(KELVORY_AVX512_SHIM)
namespace avx512_shim {
void VectorExpFloat(float* output, const float* input, int count);
void VectorLogFloat(float* output, const float* input, int count);
void VectorPowFloat(float* output, const float* base, const float* exponent, int count);
void SineCosineFloat(float* sine, float* cosine, const float* input, int count);
SaturationKernel SaturateSineClip, SaturateSineFold, SaturateSineKnee, SaturateSineKneeFold;
SaturationKernel SaturateSineClip_Asymmetric, SaturateSineClip_Symmetric;
SaturationKernel SaturateSineFold_Asymmetric, SaturateSineFold_Symmetric;
SaturationKernel SaturateSineKnee_Asymmetric, SaturateSineKnee_Symmetric;
SaturationKernel SaturateSineKneeFold_Asymmetric, SaturateSineKneeFold_Symmetric;
}  // namespace avx512_shim
#endif

namespace simd_builds_avx512_maths_test {

namespace {

using S = KernelSlot;
using B = KernelBuild;
using saturation_rows::FormNames;

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();


// The AVX-512 functions these rows call by name, in the clip, fold, knee and knee-fold order.
struct Avx512Functions {
  void (*exp)(float*, const float*, int);
  void (*log)(float*, const float*, int);
  void (*pow)(float*, const float*, const float*, int);
  void (*sineCosine)(float*, float*, const float*, int);
  SaturationKernel* wrappers[4];
  SaturationKernel* bodies[4][2];  // with the even term, without it
};

#define AVX512_FUNCTIONS(build)                                                                                  \
  {&build::VectorExpFloat,                                                                                     \
   &build::VectorLogFloat,                                                                                     \
   &build::VectorPowFloat,                                                                                     \
   &build::SineCosineFloat,                                                                                    \
   {&build::SaturateSineClip, &build::SaturateSineFold, &build::SaturateSineKnee, &build::SaturateSineKneeFold}, \
   {{&build::SaturateSineClip_Asymmetric, &build::SaturateSineClip_Symmetric},                                 \
    {&build::SaturateSineFold_Asymmetric, &build::SaturateSineFold_Symmetric},                                 \
    {&build::SaturateSineKnee_Asymmetric, &build::SaturateSineKnee_Symmetric},                                 \
    {&build::SaturateSineKneeFold_Asymmetric, &build::SaturateSineKneeFold_Symmetric}}}

// The native functions where the processor has AVX-512, else the shim build's; a row that takes
// them counts as run.
const Avx512Functions& Ours() {
  static const Avx512Functions native = AVX512_FUNCTIONS(avx512);
  const Avx512Run run = Avx512RunHere();
  Avx512RowsRun(run).fetch_add(1, std::memory_order_relaxed);
#if defined(KELVORY_AVX512_SHIM)
  static const Avx512Functions shim = AVX512_FUNCTIONS(avx512_shim);
  if (run == Avx512Run::Shim) return shim;
#endif
  return native;
}

class Avx512Maths : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

// Float steps between a and b (0 for two NaNs or the same infinity; a large number when only one
// is NaN).
double StepsApart(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0.0 : 1e30;
  const auto ordered = [](float x) {
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(x));
    return bits & 0x80000000 ? 0x80000000 - bits : bits;
  };
  return static_cast<double>(std::llabs(ordered(a) - ordered(b)));
}

// Error of y against an exact value, in units in the last place of the exact value as a float.
double UlpError(float y, double exact) {
  // In double: the unit of a small float is below the smallest normal float, which the audio
  // thread's mode flushes to 0.
  const double ulp = std::ldexp(1.0, std::max(std::ilogb(static_cast<float>(exact)), -126) - 23);
  return std::fabs(static_cast<double>(y) - exact) / ulp;
}

using FloatMap = std::function<void(float* out, const float* in, int count)>;

// ours and reference over the same inputs at every layout (BlockComparison.h); check(i, count, x,
// ours, reference) per element.
void CompareOverCounts(const FloatMap& ours, const FloatMap& reference,
                       const std::function<std::vector<float>(int)>& inputs,
                       const std::function<void(int, int, float, float, float)>& check) {
  std::vector<float> x;
  CompareWays<float, 2>(
      "", false,
      [&](int count) {
        x = inputs(count);
        return x;
      },
      [&](int way, float* out, const float* in, const Layout& layout) {
        (way == 0 ? ours : reference)(out, in, layout.count);
      },
      [&](const Layout& layout, int i, const float* const (&y)[2]) { check(i, layout.count, x[i], y[0][i], y[1][i]); });
}

// Uniform values in [low, high] with NaN, ±inf, ±0, denormals and huge values at a few places.
std::vector<float> ValuesWithSpecials(int count, unsigned seed, float low, float high) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(low, high);
  std::vector<float> values(count);
  for (float& v : values) v = uniform(random);
  const float specials[] = {NaN, Inf, -Inf, 0.0f, -0.0f, 1e-40f, -1e-40f, 1e30f, -1e30f, 3e9f};
  for (int k = 0; k < 10 && k < count; ++k) values[random() % count] = specials[k];
  return values;
}

// Magnitudes spread over the whole float range, a few negative.
std::vector<float> LogarithmInputs(int count, unsigned seed) {
  std::vector<float> values = ValuesWithSpecials(count, seed, -38.0f, 38.0f);
  for (float& v : values) {
    if (std::isfinite(v) && std::fabs(v) <= 38.0f && v != 0.0f) v = (v < -35.0f ? -1.0f : 1.0f) * std::pow(10.0f, v);
  }
  return values;
}

// The exponent a power row raises each base to, a function of the base alone so that a block run
// in place can take it before the output overwrites the base.
float ExponentFor(float base) {
  const float t = std::isfinite(base) ? std::fabs(base) * 1000.0f : 0.0f;
  return 8.0f * (t - std::floor(t)) - 2.0f;
}

void PowerBlock(void (*power)(float*, const float*, const float*, int), float* out, const float* in, int count) {
  std::vector<float> exponents(count);
  for (int i = 0; i < count; ++i) exponents[i] = ExponentFor(in[i]);
  power(out, in, exponents.data(), count);
}

void SineBlock(void (*sineCosine)(float*, float*, const float*, int), float* out, const float* in, int count,
               bool cosineOnly = false) {
  std::vector<float> sine(count), cosine(count);
  sineCosine(sine.data(), cosine.data(), in, count);
  std::copy_n((cosineOnly ? cosine : sine).begin(), count, out);
}

struct MathsRow {
  const char* name;
  FloatMap avx512, avx2;
  std::function<std::vector<float>(int)> inputs;
  // The largest difference in float steps allowed in the 16-lane groups; the 8- and 4-lane groups
  // and the library's samples are the AVX2 build's to the bit.
  std::function<double(float x)> sixteenLaneSteps;
};

std::vector<MathsRow> MathsRows(const Avx512Functions& ours) {
  const auto exact = [](float) { return 0.0; };
  return {
      {"exp", ours.exp, avx2::VectorExpFloat,
       [](int n) { return ValuesWithSpecials(n, 3 + n, -100.0f, 100.0f); }, exact},
      {"log", ours.log, avx2::VectorLogFloat, [](int n) { return LogarithmInputs(n, 5 + n); },
       [](float) { return 1.0; }},
      {"pow", [&ours](float* o, const float* x, int n) { PowerBlock(ours.pow, o, x, n); },
       [](float* o, const float* x, int n) { PowerBlock(avx2::VectorPowFloat, o, x, n); },
       [](int n) {
         std::vector<float> x = LogarithmInputs(n, 7 + n);
         for (float& v : x) v = std::fmod(v, 40.0f);
         return x;
       },
       // The logarithm's step is multiplied by the exponent and grows e^w by w of its own steps.
       [](float x) {
         const double w = std::fabs(ExponentFor(x) * std::log(std::fabs(x)));
         return std::isfinite(w) ? 1.0 + 2.0 * w : 0.0;
       }},
      {"sin", [&ours](float* o, const float* x, int n) { SineBlock(ours.sineCosine, o, x, n); },
       [](float* o, const float* x, int n) { SineBlock(avx2::SineCosineFloat, o, x, n); },
       [](int n) { return ValuesWithSpecials(n, 11 + n, -1000.0f, 1000.0f); }, exact},
      {"cos", [&ours](float* o, const float* x, int n) { SineBlock(ours.sineCosine, o, x, n, true); },
       [](float* o, const float* x, int n) { SineBlock(avx2::SineCosineFloat, o, x, n, true); },
       [](int n) { return ValuesWithSpecials(n, 13 + n, -1000.0f, 1000.0f); }, exact}};
}

// Each group of 16 computes what two groups of 8 of the AVX2 build compute (the logarithm and
// with it the power within their rounding), the groups of 8 and 4 and the library's last samples
// exactly what the AVX2 build computes, for every count, alignment and special value.
TEST_F(Avx512Maths, VectorMathsFollowTheAvx2LanesInEveryGroup) {
  SKIP_WITHOUT_AVX512();
  for (const MathsRow& row : MathsRows(Ours())) {
    SCOPED_TRACE(row.name);
    double largest = 0.0;
    CompareOverCounts(row.avx512, row.avx2, row.inputs, [&](int i, int count, float x, float ours, float avx2) {
      if (i < count / 16 * 16) {
        const double steps = StepsApart(ours, avx2);
        largest = std::max(largest, steps);
        EXPECT_LE(steps, row.sixteenLaneSteps(x)) << ours << " for " << avx2;
      } else {
        EXPECT_TRUE(SameFloat(ours, avx2)) << ours << " for " << avx2;
      }
    });
    std::printf("%s: 16-lane groups at most %g float steps from the AVX2 lanes\n", row.name, largest);
  }
}

struct AccuracyRow {
  const char* name;
  FloatMap run;
  double (*exact)(double);
  float first, last;  // the sweep covers every 4096th float of these magnitudes, both signs unless
                      // first is positive
  bool absolute;      // the error is absolute, else in units in the last place
  double bound;
  float boundReach;  // the bound holds up to this magnitude
};

// Every 4096th float of the working ranges against the double-precision functions: the largest
// error is printed for each build and held to the bound of the approximation.
class Avx512MathsAccuracy : public Avx512Maths, public testing::WithParamInterface<B> {};

TEST_P(Avx512MathsAccuracy, VectorMathsStayNearTheDoubleFunctions) {
  const B build = GetParam();
  if (build == B::Avx512) {
    SKIP_WITHOUT_AVX512();
  } else {
    SKIP_WITHOUT_AVX2();
  }
  const bool own = build == B::Avx512;
  const Avx512Functions ours = own ? Ours() : Avx512Functions{};
  const auto sineCosine = own ? ours.sineCosine : avx2::SineCosineFloat;
  const AccuracyRow rows[] = {
      {"exp", own ? ours.exp : avx2::VectorExpFloat, [](double x) { return std::exp(x); }, -87.3f, 87.3f, false, 1.5,
       80.0f},
      {"log", own ? ours.log : avx2::VectorLogFloat, [](double x) { return std::log(x); }, 1.1754944e-38f, 1e30f,
       false, 1.5, 1e30f},
      {"sin", [&](float* out, const float* in, int n) { SineBlock(sineCosine, out, in, n); },
       [](double x) { return std::sin(x); }, -100.53096f, 100.53096f, true, 1e-7, 100.53096f},
      {"cos", [&](float* out, const float* in, int n) { SineBlock(sineCosine, out, in, n, true); },
       [](double x) { return std::cos(x); }, -100.53096f, 100.53096f, true, 1e-7, 100.53096f}};
  for (const AccuracyRow& row : rows) {
    std::vector<float> x;
    const float low = row.first > 0.0f ? row.first : 0.0f;
    const float high = row.first > 0.0f ? row.last : -row.first;
    for (std::uint32_t bits = std::bit_cast<std::uint32_t>(low); bits <= std::bit_cast<std::uint32_t>(high);
         bits += 4096) {
      x.push_back(std::bit_cast<float>(bits));
      if (row.first < 0.0f) x.push_back(-std::bit_cast<float>(bits));
    }
    x.resize(x.size() / 16 * 16);  // every value in a vector group
    std::vector<float> y(x.size());
    row.run(y.data(), x.data(), static_cast<int>(x.size()));
    double largest = 0.0, largestBeyond = 0.0;
    float worst = 0.0f;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double exact = row.exact(x[i]);
      const double error = row.absolute ? std::fabs(y[i] - exact) : UlpError(y[i], exact);
      if (std::fabs(x[i]) <= row.boundReach) {
        if (error > largest) worst = x[i];
        largest = std::max(largest, error);
      } else {
        largestBeyond = std::max(largestBeyond, error);
      }
    }
    std::printf("%s, %s lanes: largest error %.3g%s (at %.9g)%s\n", row.name,
                build == B::Avx512 ? "AVX-512" : "AVX2", largest, row.absolute ? "" : " units in the last place",
                worst, largestBeyond > 0.0 ? (", beyond the bound's reach " + std::to_string(largestBeyond)).c_str()
                                           : "");
    EXPECT_LE(largest, row.bound) << row.name << " at " << worst;
  }
  // The power within a few units while |k·ln h| stays small, more as it grows.
  double largest = 0.0;
  for (float k : {0.5f, 1.0f, 2.0f, 8.0f, -3.0f}) {
    std::vector<float> h, exponents;
    for (std::uint32_t bits = std::bit_cast<std::uint32_t>(1e-6f); bits <= std::bit_cast<std::uint32_t>(1.0f);
         bits += 4096) {
      h.push_back(std::bit_cast<float>(bits));
      exponents.push_back(k);
    }
    h.resize(h.size() / 16 * 16);
    std::vector<float> y(h.size());
    (own ? ours.pow : avx2::VectorPowFloat)(y.data(), h.data(), exponents.data(), static_cast<int>(h.size()));
    for (std::size_t i = 0; i < h.size(); ++i) {
      const double w = std::fabs(k * std::log(static_cast<double>(h[i])));
      if (w > 20.0) continue;
      const double error = UlpError(y[i], std::pow(static_cast<double>(h[i]), k));
      largest = std::max(largest, error);
      EXPECT_LE(error, 2.0 + 2.0 * w) << h[i] << " to the " << k;
    }
  }
  std::printf("pow, %s lanes: largest error %.3g units in the last place for |k ln h| up to 20\n",
              build == B::Avx512 ? "AVX-512" : "AVX2", largest);
}

INSTANTIATE_TEST_SUITE_P(Builds, Avx512MathsAccuracy, testing::Values(B::Avx2, B::Avx512),
                         [](const testing::TestParamInfo<B>& info) {
                           return std::string(info.param == B::Avx512 ? "Avx512" : "Avx2");
                         });

// The values the approximations give exactly, and their special values, each at every lane of a
// group of 16, 8 and 4 beside the other rows' values (so a special lane never changes another).
TEST_F(Avx512Maths, VectorMathsEdgeValuesHoldInEveryLane) {
  SKIP_WITHOUT_AVX512();
  const Avx512Functions& ours = Ours();
  const float logNaN = std::bit_cast<float>(0x7fc00101u);
  const float payload = std::bit_cast<float>(0x7fc12345u);
  struct Edge {
    float x, k;  // k only for the power
    float expected;
    double steps;  // allowed float steps from expected; negative: the same bits
  };
  struct EdgeRow {
    const char* name;
    std::vector<Edge> edges;
  };
  const EdgeRow rows[] = {
      {"exp",
       {{0.0f, 0, 1.0f, -1},
        {88.0f, 0, Inf, -1},
        {-88.0f, 0, 0.0f, -1},
        {87.3f, 0, Inf, -1},
        {-87.3f, 0, 0.0f, -1},
        {87.29f, 0, static_cast<float>(std::exp(static_cast<double>(87.29f))), 2},
        {2.0794415f, 0, 8.0f, -1},
        {payload, 0, payload, -1},
        {-Inf, 0, 0.0f, -1},
        {Inf, 0, Inf, -1},
        {1.0f, 0, static_cast<float>(std::exp(1.0)), 1}}},
      {"log",
       {{1.0f, 0, 0.0f, -1},
        {0.0f, 0, -Inf, -1},
        {-0.0f, 0, -Inf, -1},
        {-1.0f, 0, logNaN, -1},
        {1e-40f, 0, -Inf, -1},
        {-1e-40f, 0, -Inf, -1},
        {-Inf, 0, logNaN, -1},
        {Inf, 0, Inf, -1},
        {payload, 0, payload, -1},
        {0.5f, 0, -0.6931472f, 1},
        {8.0f, 0, 2.0794415f, 1}}},
      {"pow",
       {{0.5f, 8.0f, 0.00390625f, -1},
        {0.0f, 2.5f, 0.0f, -1},
        {0.0f, 0.001f, 0.0f, -1},
        {1.0f, 7.0f, 1.0f, -1},
        {1.0f, 0.3f, 1.0f, -1},
        {0.3f, 1.0f, 0.3f, 1},
        {0.7f, 1.0f, 0.7f, 1}}},
      {"sin",
       {{0.0f, 0, 0.0f, -1},
        {-0.0f, 0, -0.0f, -1},
        {NaN, 0, NaN, -1},
        {Inf, 0, NaN, -1},
        {-Inf, 0, NaN, -1},
        {1e30f, 0, 0.0f, -1},
        {-1e30f, 0, -0.0f, -1},
        {3e9f, 0, 0.0f, -1},
        {0.5f, 0, static_cast<float>(std::sin(0.5)), 1},
        {-0.5f, 0, static_cast<float>(-std::sin(0.5)), 1},
        {1.5707964f, 0, 1.0f, 1}}}};
  for (const EdgeRow& row : rows) {
    const int n = static_cast<int>(row.edges.size());
    for (int shift = 0; shift < n; ++shift) {
      // A group of 16, one of 8 and one of 4.
      float x[28], k[28], y[28];
      for (int i = 0; i < 28; ++i) {
        x[i] = row.edges[(i + shift) % n].x;
        k[i] = row.edges[(i + shift) % n].k;
      }
      const std::string name = row.name;
      if (name == "exp") ours.exp(y, x, 28);
      if (name == "log") ours.log(y, x, 28);
      if (name == "pow") ours.pow(y, x, k, 28);
      if (name == "sin") {
        float cosine[28];
        ours.sineCosine(y, cosine, x, 28);
      }
      for (int i = 0; i < 28; ++i) {
        const Edge& edge = row.edges[(i + shift) % n];
        SCOPED_TRACE(testing::Message() << row.name << " of " << edge.x << " (" << edge.k << ") at lane " << i);
        if (edge.steps < 0) {
          EXPECT_TRUE(std::bit_cast<std::uint32_t>(y[i]) == std::bit_cast<std::uint32_t>(edge.expected) ||
                      (std::isnan(edge.expected) && edge.expected != payload && edge.expected != logNaN &&
                       std::isnan(y[i])))
              << y[i] << " (bits " << std::hex << std::bit_cast<std::uint32_t>(y[i]) << ")";
        } else {
          EXPECT_LE(StepsApart(y[i], edge.expected), edge.steps) << y[i];
        }
      }
    }
  }
  // The sine is odd, in every group.
  std::vector<float> x = ValuesWithSpecials(1024, 41, -200.0f, 200.0f), minus(x.size()), sine(x.size()),
                     sineOfMinus(x.size()), cosine(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) minus[i] = -x[i];
  ours.sineCosine(sine.data(), cosine.data(), x.data(), 1024);
  ours.sineCosine(sineOfMinus.data(), cosine.data(), minus.data(), 1024);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(SameFloat(sineOfMinus[i], -sine[i])) << x[i];
}

// The level-9 selector (native or the shim build's) and the AVX2 build's.
SaturationKernel* Avx512Selector(bool antiAliased, bool knee, bool fold, int kind) {
  return Avx512Body<S::SaturationKernelSelector>()(antiAliased, knee, fold, kind);
}
SaturationKernel* Selector(B build, bool antiAliased, bool knee, bool fold, int kind) {
  return SimdKernelTable::Slot<S::SaturationKernelSelector>::Candidate(build)(antiAliased, knee, fold, kind);
}

// Every (flags, kind) the selector answers: null outside 0 to 8; the anti-aliased sine and
// rational forms, the AVX2 build's kernel of the same arguments; every other one this build's own,
// a kernel of its own for each curve and form (the sine kind's its four wrappers), kinds 7 and 8
// those of 1 and 6.
TEST(Avx512Selector, EveryFlagAndKindHandsOutTheTablesKernel) {
  ASSERT_TRUE(HasOwnBody(S::SaturationKernelSelector, B::Avx512));
  ASSERT_EQ(SimdKernelTable::Slot<S::SaturationKernelSelector>::Candidate(B::Avx512),
            &avx512::SaturationKernelSelector);
  SKIP_WITHOUT_AVX512();
  SaturationKernel* const* const sineForms = Ours().wrappers;
  std::set<SaturationKernel*> own;
  for (int kind : {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x7fffffff}) {
    for (int flags = 0; flags < 8; ++flags) {
      const bool antiAliased = flags & 4, knee = flags & 2, fold = flags & 1;
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", anti-aliased " << antiAliased << ", knee " << knee
                                      << ", fold " << fold);
      SaturationKernel* const handedOut = Avx512Selector(antiAliased, knee, fold, kind);
      if (kind < 0 || kind > 8) {
        EXPECT_EQ(handedOut, nullptr);
        continue;
      }
      ASSERT_NE(handedOut, nullptr);
      if (antiAliased && (kind == 0 || kind == 3)) {
        EXPECT_EQ(handedOut, Selector(B::Avx2, antiAliased, knee, fold, kind));
        continue;
      }
      EXPECT_NE(handedOut, Selector(B::Avx2, antiAliased, knee, fold, kind));
      if (kind == 0 && !antiAliased) {
        EXPECT_EQ(handedOut, sineForms[(knee ? 2 : 0) + (fold ? 1 : 0)]);
      }
      if (kind >= 7) {
        EXPECT_EQ(handedOut, Avx512Selector(antiAliased, knee, fold, kind == 7 ? 1 : 6));
      } else {
        own.insert(handedOut);
      }
    }
  }
  // Four plain forms for each of the seven curves, and the anti-aliased forms of five.
  EXPECT_EQ(own.size(), 7u * 4u + 5u);
  // The table's own examples; kinds 7 and 8 are the kernels of 1 and 6 whatever the flags.
  EXPECT_EQ(Avx512Selector(false, false, false, 0), sineForms[0]);
  EXPECT_EQ(Avx512Selector(true, false, false, 7), Avx512Selector(true, false, false, 1));
  EXPECT_EQ(Avx512Selector(false, false, true, 8), Avx512Selector(false, false, true, 6));
  EXPECT_EQ(Avx512Selector(false, true, true, 8), Avx512Selector(false, true, true, 6));
  EXPECT_EQ(Avx512Selector(true, true, true, 0), Selector(B::Avx2, true, false, false, 0));
  EXPECT_EQ(Avx512Selector(true, false, true, 3), Selector(B::Avx2, true, false, false, 3));
}

// The record of the sine kind as the saturator sets it up, normalised.
YSaturator SineRecord(double amount, float mix, float even) {
  YSaturator s;
  s.Setup(0, amount, true, false);
  s.mix = mix;
  s.evenFactor = even;
  return s;
}

// The four sine wrappers against the SSE2 kernels of the same flags and the saturator's
// per-sample functions of the same form, at every count, alignment and in place, over values
// inside and beyond the clip and fold points and the special values. The vector sine and the
// fused steps keep them within a few float steps of the larger of input and output; a sample that
// is not finite on one side is not finite on the other.
TEST_F(Avx512Maths, SineSaturationFollowsTheSse2KernelsAndTheSampleFunctions) {
  SKIP_WITHOUT_AVX512();
  SaturationKernel* const* const wrappers = Ours().wrappers;
  struct Row {
    double amount;
    float mix, even;
  };
  // Amounts up to 0.999: above 0.99999 the fold scale is capped and the knee-fold's vector groups
  // and last samples may take the excess differently.
  const Row rows[] = {{0.0, 1.0f, 0.5f}, {0.0, 0.37f, 0.5f}, {0.0, 0.6f, 0.0f},  {0.3, 1.0f, 0.8f},
                      {0.5, 0.37f, 0.5f}, {0.9, 1.0f, 0.0f}, {0.999, 1.0f, 0.5f}, {0.0, 0.0f, 0.8f}};
  for (const Row& row : rows) {
    const YSaturator s = SineRecord(row.amount, row.mix, row.even);
    for (int form = 0; form < 4; ++form) {
      const bool knee = form >= 2, fold = form % 2 == 1;
      SCOPED_TRACE(testing::Message() << FormNames[form] << ", amount " << row.amount << ", mix " << row.mix
                                      << ", even " << row.even);
      SaturationKernel* const sse2 = Selector(B::Sse2, false, knee, fold, 0);
      YSaturator::SampleFunction* const single =
          saturation::SampleGroups[0][saturation::FormOf(false, knee, fold)];
      CompareOverCounts(
          [&](float* out, const float* in, int n) { wrappers[form](&s, nullptr, in, out, n); },
          [&](float* out, const float* in, int n) { sse2(&s, nullptr, in, out, n); },
          [](int n) {
            std::vector<float> x = ValuesWithSpecials(n, 17 + n, -2.0f, 2.0f);
            for (int i = 0; i < n; i += 5) x[i] = std::ldexp(x[i], 4);
            return x;
          },
          [&](int, int, float x, float ours, float reference) {
            const float expected = single(&s, nullptr, x);
            if (!std::isfinite(x) || !std::isfinite(reference)) {
              EXPECT_TRUE(!std::isfinite(ours)) << ours << " for " << reference;
              return;
            }
            for (float other : {reference, expected}) {
              const double tolerance = 4e-7 * (std::fabs(x) + std::fabs(other)) + 1e-7;
              EXPECT_LE(std::fabs(static_cast<double>(ours) - other), tolerance) << ours << " for " << other;
            }
          });
    }
  }
}

// The values the sine forms give (to float rounding) for the normalised set-ups of amounts 0 and
// 0.5, each in a group of 16, in the group of the 4 after it and among the last 3 samples; and a
// mix of 0, which gives back every finite input (a negative zero as 0, as every build does).
TEST_F(Avx512Maths, SineSaturationGivesTheCurvesValues) {
  SKIP_WITHOUT_AVX512();
  SaturationKernel* const* const wrappers = Ours().wrappers;
  const double quarter = std::sin(3.141592653589793 / 4.0);
  const double g = 1.0 / (0.5 + 1.0 / 3.141592653589793);
  const double e = 0.5 * (quarter - 0.5) * (quarter - 0.5);
  struct Value {
    int form;
    double amount;
    float even, x;
    double expected;
  };
  const Value values[] = {
      {0, 0.0, 0.0f, 0.5f, quarter},       {0, 0.0, 0.0f, -0.5f, -quarter},    {0, 0.0, 0.0f, 1.0f, 1.0},
      {0, 0.0, 0.0f, 2.0f, 1.0},           {0, 0.0, 0.0f, -2.0f, -1.0},        {0, 0.0, 0.0f, 0.0f, 0.0},
      {0, 0.0, 0.5f, 0.5f, quarter + e},   {0, 0.0, 0.5f, -0.5f, -quarter + e}, {0, 0.0, 0.5f, 1.5f, 1.125},
      {0, 0.0, 0.5f, 2.0f, 1.5},           {0, 0.0, 0.5f, 3.0f, 1.5},          {0, 0.0, 0.5f, -2.0f, -0.5},
      {0, 0.0, 0.5f, -3.0f, -0.5},         {1, 0.0, 0.0f, 1.5f, quarter},      {1, 0.0, 0.0f, 2.5f, quarter},
      {1, 0.0, 0.0f, 3.0f, 1.0},           {1, 0.0, 0.0f, -3.0f, -1.0},        {1, 0.0, 0.0f, 4.0f, 0.0},
      {2, 0.5, 0.0f, 0.25f, 0.25 * g},     {2, 0.5, 0.0f, 0.5f, 0.5 * g},
      {2, 0.5, 0.0f, 0.75f, g * (0.5 + quarter / 3.141592653589793)},         {2, 0.5, 0.0f, 1.0f, 1.0},
      {3, 0.5, 0.0f, 1.25f, g * (0.5 + quarter / 3.141592653589793)},
      {3, 0.5, 0.0f, 1.75f, g * (0.5 + quarter / 3.141592653589793)},         {3, 0.5, 0.0f, 1.5f, 0.5 * g},
      {3, 0.5, 0.0f, 2.5f, 0.5 * g},       {3, 0.5, 0.0f, 2.0f, 1.0}};
  for (const Value& v : values) {
    const YSaturator s = SineRecord(v.amount, 1.0f, v.even);
    std::vector<float> x(23, v.x);  // 16 + 4 + 3
    wrappers[v.form](&s, nullptr, x.data(), x.data(), 23);
    for (int i = 0; i < 23; ++i) {
      EXPECT_NEAR(x[i], v.expected, 3e-7) << FormNames[v.form] << ", amount " << v.amount << ", even " << v.even
                                          << ", " << v.x << " at sample " << i;
    }
  }
  const std::vector<float> input = ValuesWithSpecials(67, 43, -20.0f, 20.0f);
  for (int form = 0; form < 4; ++form) {
    const YSaturator s = SineRecord(form >= 2 ? 0.5 : 0.0, 0.0f, 0.5f);
    std::vector<float> dry(input.size());
    wrappers[form](&s, nullptr, input.data(), dry.data(), 67);
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (!std::isfinite(input[i])) continue;
      EXPECT_TRUE(SameFloat(dry[i], input[i] == 0.0f ? 0.0f : input[i])) << FormNames[form] << ", " << input[i];
    }
  }
}

// Each wrapper runs its body with the even term for a weight above 1e-8 (as a double) and its body
// without it otherwise: for 1e-8 itself, 0, negative weights and NaN.
TEST_F(Avx512Maths, SineWrappersChooseTheirBodyByTheEvenWeight) {
  SKIP_WITHOUT_AVX512();
  const Avx512Functions& ours = Ours();
  SaturationKernel* const* const wrappers = ours.wrappers;
  const auto& bodies = ours.bodies;
  struct Weight {
    float even;
    bool asymmetric;
  };
  const Weight weights[] = {{0.5f, true}, {2e-8f, true}, {1e-8f, false}, {0.0f, false}, {-0.5f, false}, {NaN, false}};
  const std::vector<float> x = ValuesWithSpecials(37, 47, -3.0f, 3.0f);
  for (int form = 0; form < 4; ++form) {
    for (const Weight& w : weights) {
      SCOPED_TRACE(testing::Message() << FormNames[form] << ", weight " << w.even);
      const YSaturator s = SineRecord(form >= 2 ? 0.4 : 0.0, 0.8f, w.even);
      std::vector<float> wrapped(x.size()), chosen(x.size()), other(x.size());
      wrappers[form](&s, nullptr, x.data(), wrapped.data(), 37);
      bodies[form][w.asymmetric ? 0 : 1](&s, nullptr, x.data(), chosen.data(), 37);
      bodies[form][w.asymmetric ? 1 : 0](&s, nullptr, x.data(), other.data(), 37);
      bool differs = false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_TRUE(SameFloat(wrapped[i], chosen[i])) << i;
        differs = differs || !SameFloat(other[i], chosen[i]);
      }
      // With a weight of 0.5 the other body visibly lacks the term (the others are too small for it).
      if (w.even == 0.5f) {
        EXPECT_TRUE(differs);
      }
    }
  }
}

// With the table bound as level 9 binds it, the saturator's set-up takes the sine wrappers, and a
// block through them (a constant mix) follows the same samples through the per-sample functions
// (a mix that moves by 1e-9 a sample), for the weights the modules use. In a fresh process, so
// the table of the other tests stays as it is.
TEST_F(Avx512Maths, TheSaturatorRunsTheSineKernelsAtLevelNine) {
  SKIP_WITHOUT_AVX512();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto check = [] {
    if (!BindEverySlotForAvx512()) return false;
    SaturationKernel* const* const wrappers = Ours().wrappers;
    const std::vector<float> x = ValuesWithSpecials(300, 53, -2.5f, 2.5f);
    bool all = true;
    for (double amount : {0.0, 0.5}) {
      for (float even : {0.0f, 0.5f, 0.8f}) {
        YSaturator s;
        s.Setup(0, amount, true, false);
        s.evenFactor = even;
        all = all && s.blockKernel == wrappers[amount > 0.0 ? 2 : 0];
        std::vector<float> block(x.size()), single(x.size());
        s.ProcessRamp(nullptr, x.data(), block.data(), 300, 0.37, 0.0);
        s.ProcessRamp(nullptr, x.data(), single.data(), 300, 0.37, 1e-9);
        for (std::size_t i = 0; i < x.size(); ++i) {
          if (!std::isfinite(x[i])) {
            all = all && !std::isfinite(block[i]);
            continue;
          }
          // The moving mix is up to 3e-7 away from the block's by the last sample.
          const double tolerance = 1e-6 * (1.0 + std::fabs(x[i]) + std::fabs(single[i]));
          if (!(std::fabs(static_cast<double>(block[i]) - single[i]) <= tolerance)) {
            std::fprintf(stderr, "amount %g, weight %g: %g in a block, %g alone, for %g\n", amount, even, block[i],
                         single[i], x[i]);
            all = false;
          }
        }
      }
    }
    return all;
  };
  EXPECT_EXIT(std::exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace simd_builds_avx512_maths_test
