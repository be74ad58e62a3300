// The instruction-set builds of the kernels against each other and against scalar references:
// leaf bodies called by build, composites (which call other slots through the table) in a fresh
// process per processor level. A build the processor lacks is skipped, naming what it lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>
#include <xmmintrin.h>

#include "dsp/filters/StateVariableForm.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/kernels/StateVariableSteps.h"
#include "dsp/kernels/avx2/Avx2Kernels.h"
#include "dsp/kernels/KernelReferences.h"
#include "dsp/saturation/YSaturator.h"
#include "foundation/system/CPULevel.h"
#include "platform/PlatformCPU.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx2Support.h"
#include "tests/dsp/kernels/CurveFixtures.h"
#include "tests/dsp/kernels/CurveRows.h"
#include "tests/dsp/kernels/GuardedInput.h"
#include "tests/dsp/kernels/KernelInputs.h"
#include "tests/dsp/kernels/SaturationRows.h"
#include "tests/dsp/kernels/SectionCases.h"

namespace simd_builds_test {

namespace {

using S = KernelSlot;
using curve_fixtures::CubicReference;
using curve_fixtures::CurveInputs;
using curve_fixtures::CurveRecords;
using B = KernelBuild;
using namespace section_cases;

// Kernels run under the audio thread's floating-point mode unless a test says otherwise.
class SimdBuilds : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
  TableAtTheProcessorsLevel table;
};

TEST(SimdBuildsTable, EveryWrittenBodyIsACandidateOfItsBuild) {
  int written = 0;
  const auto check = [&]<KernelSlot Slot>() {
    const bool own = HasOwnBody(Slot, B::Avx2);
    const bool differs = Body<Slot>(B::Avx2) != Body<Slot>(B::Sse2);
    EXPECT_EQ(own, differs) << "slot " << static_cast<int>(Slot);
    // Without a body of its own the AVX-512 build runs the AVX2 body where there is one.
    if (!HasOwnBody(Slot, B::Avx512)) {
      EXPECT_EQ(Body<Slot>(B::Avx512), Body<Slot>(B::Avx2)) << "slot " << static_cast<int>(Slot);
    } else {
      EXPECT_NE(Body<Slot>(B::Avx512), Body<Slot>(B::Avx2)) << "slot " << static_cast<int>(Slot);
    }
    written += own ? 1 : 0;
  };
#define CHECK_SLOT(name) check.template operator()<KernelSlot::name>();
#define KERNEL_SLOT(number, name, sse2, ...) KERNEL_IF_BUILT(sse2, CHECK_SLOT)(name)
#include "dsp/kernels/KernelList.h"
#undef KERNEL_SLOT
#undef CHECK_SLOT
  int listed = 0;
#define AVX2_BODY(name) ++listed;
#include "dsp/kernels/avx2/Avx2BodyList.h"
#undef AVX2_BODY
  EXPECT_EQ(written, listed);
  EXPECT_FALSE(HasOwnBody(S::PositionRampFill, B::Avx2));
}

TEST(SimdBuildsTable, ForcingALevelStopsAtTheProcessorsLevel) {
  ForceCPULevel(9);
  EXPECT_EQ(GetCPULevel(), std::min(9, HostCPULevel()));
  ForceCPULevel(7);
  EXPECT_EQ(GetCPULevel(), std::min(7, HostCPULevel()));
  ForceCPULevel(-1);
  EXPECT_LE(GetCPULevel(), HostCPULevel());
}

// The element-wise vector kernels: the AVX2 body against the SSE2 body, bit for bit where both
// round the same operations, within the rounding of a fused product elsewhere (the scale of each
// element the magnitude of what it sums); over every count, both buffer alignments, in place where
// the kernel allows it, with special values among the inputs and canaries around the output.
struct VectorRow {
  const char* name;
  bool exact;
  bool inPlace;
  // Runs the build's body on (output, first input, second input, count).
  std::function<void(B, float*, const float*, const float*, int)> run;
  std::function<double(float, float)> scale;
};


TEST_F(SimdBuilds, VectorKernelsFollowTheSse2Bodies) {
  SKIP_WITHOUT_AVX2();
  const auto magnitude = [](float a, float b) { return std::fabs(a) + std::fabs(b); };
  const VectorRow rows[] = {
      {"NegateFloat", true, true, [](B b, float* o, const float*, const float*, int n) { Body<S::NegateFloat>(b)(o, n); },
       magnitude},
      {"ClampFloat", true, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::ClampFloat>(b)(o, x, n, -1.5f, 1.25f); },
       magnitude},
      {"OffsetScaleFloat", true, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::OffsetScaleFloat>(b)(o, x, n, 0.5f, -3.0f); },
       magnitude},
      {"OffsetScaleClampFloat", true, true,
       [](B b, float* o, const float* x, const float*, int n) {
         Body<S::OffsetScaleClampFloat>(b)(o, x, n, 0.5f, -3.0f, -2.0f, 4.0f);
       },
       magnitude},
      {"FourthPowerFloat", true, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::FourthPowerFloat>(b)(o, x, n); }, magnitude},
      {"SumOfSquares of one channel", true, true,
       [](B b, float* o, const float* x, const float*, int n) {
         const float* channels[] = {x};
         Body<S::SumOfSquares>(b)(o, channels, 1, n);
       },
       magnitude},
      {"SumOfSquares of two channels", false, true,
       [](B b, float* o, const float* x, const float* y, int n) {
         const float* channels[] = {x, y};
         Body<S::SumOfSquares>(b)(o, channels, 2, n);
       },
       [](float x, float y) { return double(x) * x + double(y) * y; }},
      {"SumOfSquares of three channels", true, true,
       [](B b, float* o, const float* x, const float* y, int n) {
         const float* channels[] = {x, y, x};
         Body<S::SumOfSquares>(b)(o, channels, 3, n);
       },
       magnitude},
      {"RampGainFloat", false, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::RampGainFloat>(b)(o, x, n, 0.25, 0.001); },
       [](float x, float) { return 2.0 * std::fabs(x); }},
      {"MultiplyAddConstFloat", false, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::MultiplyAddConstFloat>(b)(o, x, n, 0.7f); },
       [](float x, float y) { return 0.7 * std::fabs(x) + std::fabs(y); }},
      {"ScaleOffsetFloat", false, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::ScaleOffsetFloat>(b)(o, x, n, 1.3f, 0.2f); },
       [](float x, float) { return 1.3 * std::fabs(x) + 0.2; }},
      {"MixTwoFloat", false, true,
       [](B b, float* o, const float* x, const float* y, int n) { Body<S::MixTwoFloat>(b)(o, x, y, n, 0.6f, -1.1f); },
       [](float x, float y) { return 0.6 * std::fabs(x) + 1.1 * std::fabs(y); }},
      {"BlendIntoFloat", false, true,
       [](B b, float* o, const float* x, const float*, int n) { Body<S::BlendIntoFloat>(b)(o, x, n, 0.3f, 0.9f); },
       [](float x, float y) { return 0.9 * std::fabs(x) + 0.3 * std::fabs(y); }},
  };
  alignas(32) float buffers[2][4][1025 + 2 * Guard + 8];
  for (const VectorRow& row : rows) {
    for (int count : Counts()) {
      for (int offset : {0, 1}) {
        for (bool inPlace : {false, true}) {
          if (inPlace && !row.inPlace) continue;
          SCOPED_TRACE(testing::Message() << row.name << ", count " << count << ", offset " << offset
                                          << (inPlace ? ", in place" : ""));
          const std::vector<float> x = FloatsWithSpecials(count, 3 + count);
          const std::vector<float> y = FloatsWithSpecials(count, 5 + count);
          float* outputs[2];
          for (int b = 0; b < 2; ++b) {
            float* first = buffers[b][0] + Guard + offset;
            float* second = buffers[b][1] + Guard + offset;
            float* out = inPlace ? first : buffers[b][2] + Guard + offset;
            std::fill(std::begin(buffers[b][2]), std::end(buffers[b][2]), Canary);
            std::fill(std::begin(buffers[b][0]), std::end(buffers[b][0]), Canary);
            std::copy(x.begin(), x.end(), first);
            std::copy(y.begin(), y.end(), second);
            // A kernel that adds onto its output starts from the second input there.
            if (!inPlace) std::copy(y.begin(), y.end(), out);
            row.run(b == 0 ? B::Sse2 : B::Avx2, out, first, second, count);
            outputs[b] = out;
            for (int i = 1; i <= Guard; ++i) {
              ASSERT_EQ(out[-i], Canary);
              ASSERT_EQ(out[count + i - 1], Canary);
            }
          }
          for (int i = 0; i < count; ++i) {
            const float a = outputs[0][i];
            const float c = outputs[1][i];
            if (row.exact || !std::isfinite(a)) {
              ASSERT_TRUE(SameFloat(a, c) || (!row.exact && !std::isfinite(c)))
                  << "element " << i << ": " << a << " and " << c;
            } else {
              // In place the output starts as the first input, which some kernels add onto.
              const double scale = std::fmax(row.scale(x[i], y[i]), row.scale(x[i], x[i]));
              ASSERT_LE(std::fabs(a - c), 2.4e-7 * std::max(1e-30, scale))
                  << "element " << i << ": " << a << " and " << c << " from " << x[i] << " and " << y[i];
            }
          }
        }
      }
    }
  }
}

// Two channels' squares against their scalar form, fma(second, second, first · first), bit for
// bit: in passes, and element by element where the output starts just after a channel (4 bytes
// after, which a pass of 32 would overwrite before reading).
TEST_F(SimdBuilds, SumOfSquaresOfTwoChannelsIsItsFusedScalarForm) {
  SKIP_WITHOUT_AVX2();
  for (int count : Counts()) {
    for (int shift : {0, 1, 40}) {
      SCOPED_TRACE(testing::Message() << "count " << count << ", output " << shift << " after the first channel");
      const std::vector<float> x = FloatsWithSpecials(count, 11 + count);
      const std::vector<float> y = FloatsWithSpecials(count, 13 + count);
      std::vector<float> buffer(static_cast<std::size_t>(count + shift + Guard), Canary);
      std::copy(x.begin(), x.end(), buffer.begin());
      // The scalar form in element order over a copy, so an output that overlaps the first channel
      // reads what the elements before it wrote, as the kernel's element-by-element path does.
      std::vector<float> expected = buffer;
      for (int i = 0; i < count; ++i) expected[i + shift] = std::fma(y[i], y[i], expected[i] * expected[i]);
      const float* channels[] = {buffer.data(), y.data()};
      float* output = buffer.data() + shift;
      Body<S::SumOfSquares>(B::Avx2)(output, channels, 2, count);
      for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(SameFloat(output[i], expected[i + shift]))
            << "element " << i << ": " << output[i] << " for " << expected[i + shift];
      }
      for (int i = 0; i < Guard; ++i) ASSERT_EQ(output[count + i], Canary);
    }
  }
}

// The stereo width and balance matrix, one sample at a time: the coefficients from the same
// reciprocal square root estimate, every product fused with the sum that follows.
struct StereoReference {
  float v, w, a, b;
  StereoReference(float gain, float balance, float width) {
    const float h = std::fma(width * width, 0.5f, 0.5f);
    const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(h)));
    const float q = -0.25f * r * std::fma(h * r, r, -3.0f);
    const float plus = std::fma(width, q, q), minus = std::fma(-width, q, q);
    const bool right = balance >= 0.0f;
    const float o = right ? std::fma(-balance, gain, gain) : gain;
    const float toFirst = right ? 0.0f : -gain * balance;
    const float e = right ? gain : std::fma(balance, gain, gain);
    const float toSecond = right ? balance * gain : 0.0f;
    v = std::fma(o, plus, toFirst * minus);
    w = std::fma(minus, o, toFirst * plus);
    a = std::fma(toSecond, plus, e * minus);
    b = std::fma(toSecond, minus, e * plus);
  }
  void Run(float* one, float* two, const float* x, const float* y, int count, bool add, const float* gains) const {
    for (int i = 0; i < count; ++i) {
      const float l = gains ? x[i] * gains[i] : x[i];
      const float r = gains ? y[i] * gains[i] : y[i];
      const float left = add ? std::fma(w, r, std::fma(v, l, one[i])) : std::fma(w, r, v * l);
      two[i] = add ? std::fma(b, r, std::fma(a, l, two[i])) : std::fma(b, r, a * l);
      one[i] = left;
    }
  }
};

// Slot 59 bit for bit against its scalar form and within float rounding of the SSE2 body (which
// rounds each product on its own), over gains, balances to both sides, widths from swapped to
// mono to wide, with and without per-sample gains, adding or not, in place or not.
TEST_F(SimdBuilds, StereoWidthBalanceFollowsItsScalarFormAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  struct Setting {
    float gain, balance, width;
  };
  const Setting settings[] = {{1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}, {0.7f, -0.4f, 0.0f}, {2.0f, 1.0f, 0.3f},
                              {0.5f, 0.6f, -0.25f}, {1.0f, -1.0f, 1.7f}};
  alignas(32) float buffers[3][5][1025 + 2 * Guard + 8];
  for (const Setting& setting : settings) {
    const StereoReference reference(setting.gain, setting.balance, setting.width);
    const float largest = std::max({std::fabs(reference.v), std::fabs(reference.w), std::fabs(reference.a),
                                    std::fabs(reference.b)});
    for (int count : Counts()) {
      for (int offset : {0, 1}) {
        for (int mode = 0; mode < 8; ++mode) {
          const bool add = (mode & 1) != 0, withGains = (mode & 2) != 0, inPlace = (mode & 4) != 0;
          SCOPED_TRACE(testing::Message() << "gain " << setting.gain << ", balance " << setting.balance << ", width "
                                          << setting.width << ", count " << count << ", offset " << offset
                                          << (add ? ", adding" : "") << (withGains ? ", gains" : "")
                                          << (inPlace ? ", in place" : ""));
          const std::vector<float> x = FloatsWithSpecials(count, 17 + count);
          const std::vector<float> y = FloatsWithSpecials(count, 19 + count);
          const std::vector<float> g = FloatsWithSpecials(count, 23 + count);
          const std::vector<float> start = FloatsWithSpecials(count, 29 + count);
          float* one[3];
          float* two[3];
          for (int k = 0; k < 3; ++k) {
            for (auto& buffer : buffers[k]) std::fill(std::begin(buffer), std::end(buffer), Canary);
            float* first = buffers[k][0] + Guard + offset;
            float* second = buffers[k][1] + Guard + offset;
            float* gain = buffers[k][4] + Guard + offset;
            std::copy(x.begin(), x.end(), first);
            std::copy(y.begin(), y.end(), second);
            std::copy(g.begin(), g.end(), gain);
            one[k] = inPlace ? first : buffers[k][2] + Guard + offset;
            two[k] = inPlace ? second : buffers[k][3] + Guard + offset;
            if (!inPlace) {
              std::copy(start.begin(), start.end(), one[k]);
              std::copy(start.rbegin(), start.rend(), two[k]);
            }
            const float* gainsOrNull = withGains ? gain : nullptr;
            if (k == 2) {
              reference.Run(one[k], two[k], first, second, count, add, gainsOrNull);
            } else {
              Body<S::StereoWidthBalance>(k == 0 ? B::Sse2 : B::Avx2)(one[k], two[k], first, second, count,
                                                                    setting.gain, setting.balance, setting.width,
                                                                    add, gainsOrNull);
            }
            for (int i = 1; i <= Guard; ++i) {
              ASSERT_EQ(one[k][-i], Canary);
              ASSERT_EQ(one[k][count + i - 1], Canary);
              ASSERT_EQ(two[k][-i], Canary);
              ASSERT_EQ(two[k][count + i - 1], Canary);
            }
          }
          for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(SameFloat(one[1][i], one[2][i])) << "first, element " << i << ": " << one[1][i] << " for "
                                                         << one[2][i];
            ASSERT_TRUE(SameFloat(two[1][i], two[2][i])) << "second, element " << i << ": " << two[1][i] << " for "
                                                         << two[2][i];
            const double factor = withGains ? std::fabs(g[i]) : 1.0;
            const double onStart = add ? std::fabs(inPlace ? x[i] : start[i]) : 0.0;
            const double onStartTwo = add ? std::fabs(inPlace ? y[i] : start[count - 1 - i]) : 0.0;
            const double mixed = 2.0 * largest * factor * (std::fabs(x[i]) + std::fabs(y[i]));
            const std::pair<float, float> firsts{one[0][i], one[1][i]}, seconds{two[0][i], two[1][i]};
            for (const auto& [sse2, avx2, scale] :
                 {std::tuple{firsts.first, firsts.second, mixed + onStart},
                  std::tuple{seconds.first, seconds.second, mixed + onStartTwo}}) {
              if (!std::isfinite(sse2) || !std::isfinite(scale)) {
                ASSERT_TRUE(SameFloat(sse2, avx2) || !std::isfinite(avx2)) << "element " << i;
              } else {
                ASSERT_LE(std::fabs(sse2 - avx2), 1e-6 * std::max(1e-30, scale))
                    << "element " << i << ": " << sse2 << " and " << avx2;
              }
            }
          }
        }
      }
    }
  }
}

// The vector sine and cosine within 1e-7 of the double-precision functions over ±1000, for every
// count (groups of 8 and 4 and the library's last samples) and both alignments, with canaries.
TEST_F(SimdBuilds, SineAndCosineLanesFollowTheDoubleFunctions) {
  SKIP_WITHOUT_AVX2();
  std::vector<float> sine(1025 + 2 * Guard + 1), cosine(sine.size());
  for (int count : Counts()) {
    for (int offset : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "count " << count << ", offset " << offset);
      std::vector<float> input(static_cast<std::size_t>(count + 1));
      std::mt19937 random(31 + count);
      std::uniform_real_distribution<float> uniform(-1000.0f, 1000.0f);
      for (float& x : input) x = uniform(random);
      std::fill(sine.begin(), sine.end(), Canary);
      std::fill(cosine.begin(), cosine.end(), Canary);
      avx2::SineCosineFloat(sine.data() + Guard + offset, cosine.data() + Guard + offset, input.data() + offset,
                            count);
      for (int i = 0; i < count; ++i) {
        const double x = input[offset + i];
        ASSERT_LE(std::fabs(sine[Guard + offset + i] - std::sin(x)), 1e-7) << "sine of " << x;
        ASSERT_LE(std::fabs(cosine[Guard + offset + i] - std::cos(x)), 1e-7) << "cosine of " << x;
      }
      for (int i = 0; i < Guard; ++i) {
        ASSERT_EQ(sine[i], Canary);
        ASSERT_EQ(sine[Guard + offset + count + i], Canary);
        ASSERT_EQ(cosine[Guard + offset + count + i], Canary);
      }
    }
  }
}

// Special lanes, each decided on its own: infinities and NaN give NaN, finite values beyond the
// octant count's range give sine 0 (with the sign of x) and cosine 1, zeros keep their sign in the
// sine, and a denormal reads as 0 under the audio thread's mode.
TEST_F(SimdBuilds, SineAndCosineSpecialLanesAreDecidedPerLane) {
  SKIP_WITHOUT_AVX2();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Lane {
    float x;
    float sine, cosine;
  };
  const Lane lanes[] = {{nan, nan, nan},     {inf, nan, nan},       {-inf, nan, nan},       {1e30f, 0.0f, 1.0f},
                        {-1e30f, -0.0f, 1.0f}, {0.0f, 0.0f, 1.0f},  {-0.0f, -0.0f, 1.0f},   {1e-40f, 0.0f, 1.0f},
                        {3e9f, 0.0f, 1.0f},  {-2.5e9f, -0.0f, 1.0f}, {0.5f, std::sin(0.5f), std::cos(0.5f)},
                        {-2.0f, std::sin(-2.0f), std::cos(-2.0f)}};
  constexpr int Count = sizeof lanes / sizeof lanes[0];
  // Every lane at every position of a group of 8 beside every other lane.
  for (int shift = 0; shift < Count; ++shift) {
    float input[16], sine[16], cosine[16];
    for (int k = 0; k < 16; ++k) input[k] = lanes[(k + shift) % Count].x;
    avx2::SineCosineFloat(sine, cosine, input, 16);
    for (int k = 0; k < 16; ++k) {
      const Lane& lane = lanes[(k + shift) % Count];
      SCOPED_TRACE(testing::Message() << "x " << lane.x << " at lane " << k);
      if (std::isnan(lane.sine)) {
        EXPECT_TRUE(std::isnan(sine[k])) << sine[k];
        EXPECT_TRUE(std::isnan(cosine[k])) << cosine[k];
      } else {
        EXPECT_NEAR(sine[k], lane.sine, 1e-7);
        EXPECT_EQ(std::signbit(sine[k]), std::signbit(lane.sine)) << sine[k];
        EXPECT_NEAR(cosine[k], lane.cosine, 1e-7);
      }
    }
  }
}

TEST_F(SimdBuilds, ThresholdAndRampEdges) {
  SKIP_WITHOUT_AVX2();
  auto* const reaches = Body<S::AnyAboveThreshold>(B::Avx2);
  std::vector<float> zeros(512, 0.0f);
  EXPECT_FALSE(reaches(zeros.data(), 512, 1e-8f));
  EXPECT_FALSE(reaches(zeros.data(), 0, 0.0f));
  for (int at : {0, 31, 32, 100, 511}) {
    std::vector<float> one = zeros;
    one[at] = -1e-8f;
    EXPECT_TRUE(reaches(one.data(), 512, 1e-8f)) << at;
    one[at] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(reaches(one.data(), 512, 1e-8f)) << at;
  }
  // Ramps of exact steps: every build writes the same floats and ends at the same position.
  for (int count : {0, 3, 31, 32, 40, 64, 1000}) {
    std::vector<float> ones(count, 1.0f), a(count), b(count);
    const double endSse2 = Body<S::RampGainFloat>(B::Sse2)(a.data(), ones.data(), count, 0.0, 1.0);
    const double endAvx2 = Body<S::RampGainFloat>(B::Avx2)(b.data(), ones.data(), count, 0.0, 1.0);
    EXPECT_EQ(endSse2, endAvx2) << count;
    EXPECT_EQ(endAvx2, static_cast<double>(count)) << count;
    EXPECT_EQ(a, b) << count;
  }
}

// Slots 121 and 122 against the direct form and against each other, over every count, with
// special values in the input, in place and out of place, float buffers 4 bytes off alignment.
TEST_F(SimdBuilds, SectionsFollowTheDirectFormAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  for (const YFilterSection& designed : TestSections()) {
    for (int count : Counts()) {
      for (bool specials : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << designed.type << " at " << designed.frequency << " Hz, count "
                                        << count << (specials ? ", special values" : ""));
        const std::vector<double> input = specials ? NoiseWithSpecials(count, count + 3) : Noise(count, count + 3);
        YFilterSectionState start{0.25, -0.5, 0.125, 0.75};
        YFilterSectionState reference = start;
        const std::vector<double> expected = ReferenceSection(designed, reference, input);
        const double tolerance = 1e-11 * Scale(expected);
        // Doubles, with canaries around the output.
        for (B build : {B::Sse2, B::Avx2}) {
          YFilterSection section = designed;
          YFilterSectionState state = start;
          std::vector<double> output(count + 2 * Guard, Canary);
          Body<S::SectionProcessDouble>(build)(&section, &state, input.data(), output.data() + Guard, count);
          for (int i = 0; i < Guard; ++i) {
            ASSERT_EQ(output[i], Canary);
            ASSERT_EQ(output[Guard + count + i], Canary);
          }
          for (int i = 0; i < count; ++i) {
            ASSERT_NEAR(output[Guard + i], expected[i], tolerance) << "double sample " << i << ", build " << int(build);
          }
          EXPECT_NEAR(state.y1, reference.y1, tolerance);
          EXPECT_NEAR(state.y2, reference.y2, tolerance);
          EXPECT_EQ(state.x1, reference.x1);
          EXPECT_EQ(state.x2, reference.x2);
        }
        // Floats 4 bytes off a 32-byte boundary, out of place and in place.
        alignas(32) float buffer[2][1025 + 2 * Guard + 8];
        for (bool inPlace : {false, true}) {
          std::vector<float> sse2Output;
          for (B build : {B::Sse2, B::Avx2}) {
            float* in = buffer[0] + Guard + 1;
            float* out = inPlace ? in : buffer[1] + Guard + 1;
            std::fill(std::begin(buffer[1]), std::end(buffer[1]), Canary);
            std::fill(std::begin(buffer[0]), std::end(buffer[0]), Canary);
            for (int i = 0; i < count; ++i) in[i] = static_cast<float>(input[i]);
            YFilterSectionState state = start;
            YFilterSectionState floatReference = start;
            const std::vector<double> floatExpected =
                ReferenceSection(designed, floatReference, std::vector<double>(in, in + count));
            YFilterSection section = designed;
            Body<S::SectionProcessFloat>(build)(&section, &state, in, out, count);
            for (int i = 1; i <= Guard; ++i) {
              ASSERT_EQ(out[-i], Canary);
              ASSERT_EQ(out[count + i - 1], Canary);
            }
            for (int i = 0; i < count; ++i) {
              ASSERT_TRUE(WithinOneFloatStep(out[i], static_cast<float>(floatExpected[i])))
                  << "float sample " << i << ": " << out[i] << " and " << floatExpected[i];
            }
          }
        }
      }
    }
  }
}

// Beyond the limit every path of slots 121 and 122 gives exactly the limit: a section whose
// feedback grows without bound settles there.
TEST_F(SimdBuilds, SectionsHoldADivergingSectionAtTheLimit) {
  SKIP_WITHOUT_AVX2();
  YFilterSection diverging;
  diverging.b0 = 1.0;
  diverging.c2 = 4.0;
  for (int count : {40, 41, 43, 1003}) {
    std::vector<double> input(count, 1.0);
    std::vector<double> output(count);
    YFilterSectionState state{};
    Body<S::SectionProcessDouble>(B::Avx2)(&diverging, &state, input.data(), output.data(), count);
    EXPECT_EQ(output.back(), Limit) << count;
    for (double y : output) ASSERT_LE(std::fabs(y), Limit);
    std::vector<float> floats(count, -1.0f);
    state = {};
    Body<S::SectionProcessFloat>(B::Avx2)(&diverging, &state, floats.data(), floats.data(), count);
    EXPECT_EQ(floats.back(), -static_cast<float>(Limit)) << count;
  }
}

// The one-pole filter against its recursion in double.
TEST_F(SimdBuilds, OnePoleFollowsItsRecursion) {
  SKIP_WITHOUT_AVX2();
  for (double pole : {0.0, 0.5, 0.999}) {
    for (int count : Counts()) {
      const std::vector<double> noise = Noise(count, 11 + count);
      std::vector<float> input(noise.begin(), noise.end());
      std::vector<float> output(count + 1, Canary);
      const double end = Body<S::OnePoleProcessFloat>(B::Avx2)(output.data(), input.data(), count, 0.3, pole, 0.2);
      double y = 0.2;
      for (int i = 0; i < count; ++i) {
        y = pole * y + 0.3 * static_cast<double>(input[i]);
        ASSERT_TRUE(WithinOneFloatStep(output[i], static_cast<float>(y))) << "pole " << pole << " sample " << i;
      }
      EXPECT_EQ(output[count], Canary);
      EXPECT_NEAR(end, y, 1e-13) << "pole " << pole << " count " << count;
    }
  }
}

TEST_F(SimdBuilds, PairsFollowTheirRecursionAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  const std::vector<YFilterSection> sections = PairedSections();
  for (std::size_t p = 0; p + 1 < sections.size(); ++p) {
    YFilterSection first = sections[p];
    YFilterSection second = sections[p + 1];
    // Combination and block tables: the same up to the rounding of fused products.
    YFilterSectionPair pairs[2];
    for (int b = 0; b < 2; ++b) {
      const B build = b == 0 ? B::Sse2 : B::Avx2;
      Body<S::SectionPairCombine>(build)(&pairs[b], &first, &second);
      Body<S::SectionPairBlockTablePrepare>(build)(&pairs[b]);
      EXPECT_EQ(pairs[b].changed, 0);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pairs[b].blockTable) % 32, 0u);
    }
    const double* a = &pairs[0].B0;
    const double* c = &pairs[1].B0;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], c[i], 1e-15 * 8) << "coefficient " << i;
    // An entry sums terms of up to the table's largest magnitude.
    const double largest = *std::max_element(pairs[0].blockTable, pairs[0].blockTable + 48,
                                             [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    for (int i = 0; i < 48; ++i) {
      EXPECT_NEAR(pairs[0].blockTable[i], pairs[1].blockTable[i], 1e-14 * std::max(1.0, std::fabs(largest)))
          << "table entry " << i;
    }
    // The cascade zeroes inputs that are not finite before its pairs, which have no guard; the
    // other special values go in here.
    for (int count : Counts()) {
      SCOPED_TRACE(testing::Message() << "pair " << p << ", count " << count);
      std::vector<double> input = Noise(count, 40 + count);
      const double specials[] = {0.0, -0.0, 1e-310, -1e-310, 1e30, -1e30};
      for (int k = 0; k < 6 && count > 20; ++k) input[(k * 7 + count / 3) % count] = specials[k];
      const YFilterSectionPairState start{0.1, -0.2, 0.3, -0.1, 0.05, 0.02, -0.03, 0.01};
      const std::vector<double> expected = ReferencePair(pairs[1], start, input);
      // The fourth-order form loses digits with poles near z = 1 in either build: the AVX2 body
      // is held to the SSE2 body's error, or to a tight bound where that one is smaller.
      double errors[2] = {0.0, 0.0};
      for (B build : {B::Sse2, B::Avx2}) {
        std::vector<double> data(count + 2 * Guard, Canary);
        std::copy(input.begin(), input.end(), data.begin() + Guard);
        YFilterSectionPairState state = start;
        YFilterSectionPair& pair = pairs[build == B::Sse2 ? 0 : 1];
        Body<S::SectionPairProcessDouble>(build)(&pair, &state, data.data() + Guard, count);
        for (int i = 0; i < Guard; ++i) {
          ASSERT_EQ(data[i], Canary);
          ASSERT_EQ(data[Guard + count + i], Canary);
        }
        double& error = errors[build == B::Sse2 ? 0 : 1];
        for (int i = 0; i < count; ++i) error = std::max(error, std::fabs(data[Guard + i] - expected[i]));
        if (count > 0) error = std::max(error, std::fabs(state.y1 - expected.back()));
      }
      EXPECT_LE(errors[1], std::max(1e-12 * Scale(expected), 4.0 * errors[0])) << "SSE2 error " << errors[0];
    }
  }
}

TEST_F(SimdBuilds, SectionTablesMatchTheSse2Tables) {
  SKIP_WITHOUT_AVX2();
  for (const YFilterSection& designed : TestSections()) {
    YFilterSection tables[2] = {designed, designed};
    Body<S::SectionBlockTablePrepare>(B::Sse2)(&tables[0]);
    Body<S::SectionBlockTablePrepare>(B::Avx2)(&tables[1]);
    EXPECT_EQ(tables[1].changed, 0);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(tables[1].blockTable) % 32, 0u);
    for (int i = 0; i < 24; ++i) {
      EXPECT_NEAR(tables[0].blockTable[i], tables[1].blockTable[i],
                  4e-15 * std::max(1.0, std::fabs(tables[0].blockTable[i])))
          << "type " << designed.type << " entry " << i;
    }
  }
}

// A float map of one build on (output, input, count).
using FloatMap = std::function<void(B, float*, const float*, int)>;

// Both builds of a float map over every layout (BlockComparison.h); check(x, sse2, avx2) judges
// each element.
void CompareFloatMaps(const char* name, const FloatMap& run, const std::function<std::vector<float>(int)>& inputs,
                      const std::function<void(float, float, float)>& check) {
  std::vector<float> x;
  CompareWays<float, 2>(
      name, false,
      [&](int count) {
        x = inputs(count);
        return x;
      },
      [&](int way, float* out, const float* in, const Layout& layout) {
        run(way == 0 ? B::Sse2 : B::Avx2, out, in, layout.count);
      },
      [&](const Layout&, int i, const float* const (&y)[2]) { check(x[i], y[0][i], y[1][i]); });
}

// Whether a and b lie within steps float steps of each other (both NaN, or both the same
// infinity, count as equal).
bool WithinFloatSteps(float a, float b, int steps) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  for (int k = 0; k < steps && a != b; ++k) a = std::nextafter(a, b);
  return a == b;
}

// The saturation kernels of the sine, cubic and quadratic curves in each form, with and without
// the even term, against the SSE2 groups and the saturator's own function sample by sample: the
// same values to a float step or two of the larger of input and output (the groups blend output
// and input in another order than the single samples).
TEST_F(SimdBuilds, SaturationFollowsTheSse2GroupsAndTheSampleFunctions) {
  SKIP_WITHOUT_AVX2();
  using namespace saturation_rows;
  for (const SaturationRow& row : Rows) {
    YSaturator saturator;
    saturator.Setup(row.kind, row.amount, true, false);
    saturator.mix = row.mix;
    saturator.evenFactor = row.even;
    for (int form = 0; form < 4; ++form) {
      const bool driven = form >= 2;
      const bool folded = form % 2 == 1;
      SaturationKernel* kernels[2] = {Body<S::SaturationKernelSelector>(B::Sse2)(false, driven, folded, row.kind),
                                      Body<S::SaturationKernelSelector>(B::Avx2)(false, driven, folded, row.kind)};
      ASSERT_NE(kernels[1], nullptr);
      ASSERT_NE(kernels[0], kernels[1]);
      // The saturator's own function of the same form, one sample at a time.
      YSaturator single = saturator;
      single.Setup(row.kind, row.amount, true, false);
      const bool setUpForm = driven == (row.amount > 1e-8) && folded == (row.kind == 7 || row.kind == 8);
      const std::string name = "kind " + std::to_string(row.kind) + " amount " + std::to_string(row.amount) +
                               " mix " + std::to_string(row.mix) + " even " + std::to_string(row.even) + ", " +
                               FormNames[form];
      CompareFloatMaps(
          name.c_str(),
          [&](B b, float* out, const float* in, int n) { kernels[b == B::Sse2 ? 0 : 1](&saturator, nullptr, in, out, n); },
          SaturationInputs,
          [&](float x, float sse2, float avx2) {
            const double scale = std::fabs(x) + std::fabs(sse2) + 1e-30;
            if (!std::isfinite(sse2) || !std::isfinite(x)) {
              EXPECT_TRUE(SameFloat(sse2, avx2) || (!std::isfinite(sse2) && !std::isfinite(avx2)))
                  << sse2 << " and " << avx2;
              return;
            }
            EXPECT_LE(std::fabs(static_cast<double>(avx2) - sse2), row.tolerance * scale) << sse2 << " and " << avx2;
            if (setUpForm) {
              const float expected = single.sampleFunction(&single, nullptr, x);
              EXPECT_LE(std::fabs(static_cast<double>(avx2) - expected), row.tolerance * (scale + std::fabs(expected)))
                  << "the saturator's function gives " << expected;
            }
          });
    }
  }
}

// A few values the sine clip and fold forms give exactly (to rounding), and a mix of 0 that
// returns every finite input as it is (a negative zero comes back as 0, as in the SSE2 groups).
TEST_F(SimdBuilds, SaturationSineEdges) {
  SKIP_WITHOUT_AVX2();
  YSaturator s;
  s.Setup(0, 0.0, true, false);
  s.mix = 1.0f;
  s.evenFactor = 0.0f;
  const auto run = [&](bool folded, std::vector<float> x) {
    Body<S::SaturationKernelSelector>(B::Avx2)(false, false, folded, 0)(&s, nullptr, x.data(), x.data(),
                                                                         static_cast<int>(x.size()));
    return x;
  };
  const std::vector<float> clip = run(false, {0.5f, 1.0f, 2.0f, -2.0f, 0.0f, -0.5f, 0.25f, 1.5f, 0.5f});
  const float expected[] = {0.70710677f, 1.0f, 1.0f, -1.0f, 0.0f, -0.70710677f, 0.38268343f, 1.0f, 0.70710677f};
  for (std::size_t i = 0; i < clip.size(); ++i) EXPECT_TRUE(WithinFloatSteps(clip[i], expected[i], 1)) << i;
  const std::vector<float> fold = run(true, {1.5f, 2.5f, 3.0f, 4.0f, 1.5f, 2.5f, 3.0f, 4.0f, 1.5f});
  const float folded[] = {0.70710677f, 0.70710677f, 1.0f, 0.0f};
  for (std::size_t i = 0; i < fold.size(); ++i) EXPECT_TRUE(WithinFloatSteps(fold[i], folded[i % 4], 1)) << i;
  s.mix = 0.0f;
  s.evenFactor = 0.5f;
  const std::vector<float> input = {0.3f, -1.7f, 12.0f, 1e-30f, 0.75f, -0.999f, 3.0f, 1.0f, -5e5f};
  const std::vector<float> dry = run(false, input);
  for (std::size_t i = 0; i < input.size(); ++i) EXPECT_TRUE(SameFloat(dry[i], input[i])) << i;
}

// Values the rational, tanh, rational-tanh and atan curves give exactly (normalised, no knee
// unless stated), each probe at every lane of a group and in the masked tail; and the fold of
// magnitudes from 2^24 on, where every float is an even integer, is 0.
TEST_F(SimdBuilds, SaturationCurveValuesOfKindsThreeToEight) {
  SKIP_WITHOUT_AVX2();
  struct Probe {
    int kind;
    double amount;
    bool folded;
    float x;
    double expected;
  };
  const double pi = 3.141592653589793;
  const Probe probes[] = {{3, 0.0, false, 0.1f, 20.0 / 101.0},     {3, 0.0, false, 0.25f, 8.0 / 17.0},
                          {3, 0.0, false, 0.5f, 0.8},             {3, 0.0, false, 0.75f, 24.0 / 25.0},
                          {3, 0.0, false, 0.9f, 180.0 / 181.0},   {3, 0.0, false, 0.99f, 19800.0 / 19801.0},
                          {3, 0.5, false, 0.75f, 14.0 / 15.0},    {3, 0.5, false, 0.9f, 122.0 / 123.0},
                          {5, 0.0, false, 0.5f, 13.0 / 14.0},     {5, 0.0, true, 5.5f, 13.0 / 14.0},
                          {5, 0.5, false, 0.75f, 55.0 / 56.0},    {4, 0.0, false, 1.0f, 1.0},
                          {4, 0.0, false, 1.5f, 1.0},             {4, 0.0, false, -7.0f, -1.0},
                          {6, 0.0, false, 0.5f, std::atan(pi) / std::atan(2.0 * pi)},
                          {8, 0.0, true, 2.0f, 0.0},              {8, 0.0, true, 4.75f, std::atan(0.75 * 2.0 * pi) / std::atan(2.0 * pi)}};
  for (const Probe& probe : probes) {
    YSaturator s;
    s.Setup(probe.kind, probe.amount, true, false);
    s.mix = 1.0f;
    s.evenFactor = 0.0f;
    std::vector<float> x(13, probe.x);
    Body<S::SaturationKernelSelector>(B::Avx2)(false, probe.amount > 0.0, probe.folded, probe.kind)(
        &s, nullptr, x.data(), x.data(), static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
      EXPECT_NEAR(x[i], probe.expected, 3e-7) << "kind " << probe.kind << " amount " << probe.amount << " at "
                                              << probe.x << ", element " << i;
    }
  }
  for (int kind : {3, 4, 5, 6, 8}) {
    YSaturator s;
    s.Setup(kind, 0.0, true, false);
    s.mix = 1.0f;
    s.evenFactor = 0.0f;
    std::vector<float> x = {16777216.0f, 33554436.0f, 2147483648.0f, 3e9f, 1e30f, -16777216.0f, -3e9f, 3.4e38f, -1e30f};
    Body<S::SaturationKernelSelector>(B::Avx2)(false, false, true, kind)(&s, nullptr, x.data(), x.data(),
                                                                        static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], 0.0f) << "kind " << kind << ", element " << i;
  }
}

// The anti-aliased kernels of the rational, tanh, rational-tanh and atan curves against the SSE2
// body and the saturator's own function, one state carried through each block from a state that
// is not zero; with held inputs (the quotient kept), inputs at ±1 exactly and beyond. Both builds
// compute the same doubles but for fused products, so the outputs agree to a float step or two
// and so do the states written back.
TEST_F(SimdBuilds, SaturationAntialiasedFollowsTheSse2BodyAndTheSampleFunction) {
  SKIP_WITHOUT_AVX2();
  struct AntialiasedRow {
    int kind;
    float mix;
    float even;
  };
  const AntialiasedRow rows[] = {{3, 1.0f, 0.5f}, {3, 0.7f, 0.0f}, {4, 1.0f, 0.5f}, {4, 0.6f, 0.0f}, {5, 1.0f, 0.8f},
                                 {5, 0.7f, 0.0f}, {6, 1.0f, 0.5f}, {6, 0.9f, 0.0f}, {8, 1.0f, 0.5f}};
  const YSaturatorState start = {0.5, 0.2, 0.6};
  for (const AntialiasedRow& row : rows) {
    // Kind 8 is never set up anti-aliased; its kernel is the atan one.
    YSaturator saturator;
    saturator.Setup(row.kind == 8 ? 6 : row.kind, 0.0, true, true);
    ASSERT_EQ(saturator.antiAliased, 1);
    saturator.mix = row.mix;
    saturator.evenFactor = row.even;
    SaturationKernel* kernels[2] = {Body<S::SaturationKernelSelector>(B::Sse2)(true, false, false, row.kind),
                                    Body<S::SaturationKernelSelector>(B::Avx2)(true, false, false, row.kind)};
    ASSERT_NE(kernels[1], nullptr);
    ASSERT_NE(kernels[0], kernels[1]);
    std::vector<float> expected;
    std::size_t next = 0;
    YSaturatorState ends[2];
    const std::string name = "kind " + std::to_string(row.kind) + " mix " + std::to_string(row.mix) + " even " +
                             std::to_string(row.even);
    CompareFloatMaps(
        name.c_str(),
        [&](B b, float* out, const float* in, int n) {
          if (b == B::Sse2) {
            YSaturatorState reference = start;
            expected.assign(in, in + n);
            for (float& y : expected) y = saturator.sampleFunction(&saturator, &reference, y);
            next = 0;
          }
          YSaturatorState& state = ends[b == B::Sse2 ? 0 : 1];
          state = start;
          kernels[b == B::Sse2 ? 0 : 1](&saturator, &state, in, out, n);
          if (b == B::Avx2) {
            // F of the rational tanh is a difference of terms near 4.4 even where it is near 0.
            const auto near = [](double a, double c) {
              return (std::isnan(a) && std::isnan(c)) || a == c || std::fabs(a - c) <= 1e-12 * (std::fabs(a) + 8.0);
            };
            EXPECT_TRUE(std::isnan(state.previousInput) ? std::isnan(ends[0].previousInput)
                                                        : ends[0].previousInput == state.previousInput);
            EXPECT_TRUE(near(ends[0].previousAntiderivative, state.previousAntiderivative))
                << ends[0].previousAntiderivative << " and " << state.previousAntiderivative;
            EXPECT_TRUE(near(ends[0].previousValue, state.previousValue))
                << ends[0].previousValue << " and " << state.previousValue;
          }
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
        [&](float x, float sse2, float avx2) {
          const float reference = expected[next++];
          if (!std::isfinite(sse2) || !std::isfinite(x)) {
            EXPECT_TRUE(SameFloat(sse2, avx2) || (!std::isfinite(sse2) && !std::isfinite(avx2)))
                << sse2 << " and " << avx2;
            EXPECT_TRUE(SameFloat(reference, avx2) || (!std::isfinite(reference) && !std::isfinite(avx2)))
                << "the saturator's function gives " << reference;
            return;
          }
          const double scale = std::fabs(x) + std::fabs(sse2) + 1e-30;
          EXPECT_LE(std::fabs(static_cast<double>(avx2) - sse2), 3.6e-7 * scale) << sse2 << " and " << avx2;
          EXPECT_LE(std::fabs(static_cast<double>(avx2) - reference), 3.6e-7 * scale)
              << "the saturator's function gives " << reference;
        });
  }
}

// The antiderivative of each anti-aliased kernel, read back from the state each build writes: 0
// at 0, the inner formula and the outer line meeting at |x| = 1, a central difference that is the
// curve, and a constant input after a zero state that gives A·F(d0)/d0 on every sample.
TEST_F(SimdBuilds, SaturationAntialiasedAntiderivativesPerBuild) {
  SKIP_WITHOUT_AVX2();
  struct CurveRow {
    int kind;
    double (*curve)(double);
    double atZero;  // how far F(0) may lie from 0
  };
  // The curves are odd: those of kinds 1 and 2 are taken on the magnitude.
  const CurveRow rows[] = {{1, [](double d) { return d - 0.15 * d * std::fabs(d) - 0.15 * d * d * d; }, 1e-15},
                           {2, [](double d) { return 2.0 * d - d * std::fabs(d); }, 1e-15},
                           {3, [](double d) { return d / (1.0 + d * d); }, 1e-15},
                           {4, [](double d) { return std::tanh(d); }, 1e-15},
                           {5, [](double d) { return d * (d * d + 27.0) / (9.0 * d * d + 27.0); }, 4e-10},
                           {6, [](double d) { return std::atan(d); }, 1e-15}};
  // The AVX-512 build where the processor runs it.
  std::vector<B> builds = {B::Sse2, B::Avx2};
  if (HostCPULevel() >= 9) builds.push_back(B::Avx512);
  for (B build : builds) {
    for (const CurveRow& row : rows) {
      SCOPED_TRACE(testing::Message() << (build == B::Sse2 ? "SSE2" : build == B::Avx2 ? "AVX2" : "AVX-512")
                                      << ", kind " << row.kind);
      YSaturator s;
      s.Setup(row.kind, 0.0, true, true);
      s.mix = 1.0f;
      s.evenFactor = 0.0f;
      SaturationKernel* kernel = Body<S::SaturationKernelSelector>(build)(true, false, false, row.kind);
      // The state after the inputs x from a zero state.
      const auto after = [&](std::vector<float> x) {
        YSaturatorState state{};
        kernel(&s, &state, x.data(), x.data(), static_cast<int>(x.size()));
        return std::make_pair(state, x);
      };
      EXPECT_NEAR(after({0.0f}).first.previousAntiderivative, 0.0, row.atZero);
      for (float sign : {1.0f, -1.0f}) {
        // The outer line through its values at 1.5 and 2, taken back to 1.
        const YSaturatorState a = after({1.5f * sign}).first;
        const YSaturatorState b = after({2.0f * sign}).first;
        const YSaturatorState inner = after({sign}).first;
        const double slope = (b.previousAntiderivative - a.previousAntiderivative) / (b.previousInput - a.previousInput);
        EXPECT_NEAR(a.previousAntiderivative + slope * (inner.previousInput - a.previousInput),
                    inner.previousAntiderivative, 1e-9);
        for (float fraction : {0.1f, 0.33f, 0.5f, 0.8f, 0.97f}) {
          const float low = sign * (fraction - 1e-5f);
          const float high = sign * (fraction + 1e-5f);
          const YSaturatorState step = after({low, high}).first;
          const double k = step.previousInput / high;
          const double d = k * (0.5 * (static_cast<double>(low) + high));
          const float x = sign * fraction;
          EXPECT_NEAR(step.previousValue, row.curve(d), 1e-7) << "at " << x;
        }
      }
      const auto [state, held] = after(std::vector<float>(9, 0.6f));
      const double mean = state.previousAntiderivative / state.previousInput * s.gain;
      for (float y : held) EXPECT_NEAR(y, mean, 2e-7 * std::fabs(mean));
    }
  }
}

// The distance of a float result from the exact value in double, in float steps at the exact
// value's magnitude (the smallest normal float's step below it).
double StepsFrom(float result, double exact) {
  const double magnitude = std::max(std::fabs(exact), static_cast<double>(std::numeric_limits<float>::min()));
  return std::fabs(result - exact) / std::ldexp(1.0, std::ilogb(magnitude) - 23);
}

// The inline tanh and atan lanes against the double functions over their whole useful range and
// at their break points, every lane position, with the largest error printed in float steps.
TEST_F(SimdBuilds, TanhAndAtanLanesFollowTheDoubleFunctions) {
  SKIP_WITHOUT_AVX2();
  struct LaneRow {
    const char* name;
    void (*run)(float*, const float*, int);
    double (*exact)(double);
    std::vector<float> inputs;
    double steps;
  };
  std::vector<float> tanhInputs, atanInputs;
  for (int k = 0; k <= 500000; ++k) tanhInputs.push_back(50.0f * static_cast<float>(k) / 500000.0f);
  for (float x = 0.62f; x < 0.63f; x = std::nextafter(x, 1.0f)) tanhInputs.push_back(x);
  for (float x = 43.6f; x <= 44.45f; x += 0.001f) tanhInputs.push_back(x);
  for (int k = 0; k <= 400000; ++k) atanInputs.push_back(std::pow(10.0f, -8.0f + 14.0f * static_cast<float>(k) / 400000.0f));
  for (float edge : {0.41421357f, 2.4142137f, 1.0f}) {
    float x = edge;
    for (int k = 0; k < 200; ++k) x = std::nextafter(x, 0.0f);
    for (int k = 0; k < 400; ++k, x = std::nextafter(x, 10.0f)) atanInputs.push_back(x);
  }
  const LaneRow rows[] = {{"tanh", &avx2::TanhFloat, [](double x) { return std::tanh(x); }, tanhInputs, 2.0},
                          {"atan", &avx2::AtanFloat, [](double x) { return std::atan(x); }, atanInputs, 5.0}};
  for (const LaneRow& row : rows) {
    double worst = 0.0, worstAt = 0.0;
    for (float sign : {1.0f, -1.0f}) {
      std::vector<float> x(row.inputs);
      for (float& v : x) v *= sign;
      std::vector<float> y(x.size());
      row.run(y.data(), x.data(), static_cast<int>(x.size()));
      for (std::size_t i = 0; i < x.size(); ++i) {
        const double steps = StepsFrom(y[i], row.exact(x[i]));
        if (steps > worst) worst = steps, worstAt = x[i];
        ASSERT_EQ(std::signbit(y[i]), std::signbit(x[i])) << row.name << " of " << x[i];
      }
    }
    std::printf("%s lanes: largest error %.2f float steps, at %.9g\n", row.name, worst, worstAt);
    EXPECT_LE(worst, row.steps) << row.name << " at " << worstAt;
  }
  // Exactly 1 from where e^(2s) leaves the float range on; the polynomial at 0.625; the special
  // lanes, each at every position of a group beside the others.
  for (float x = 43.65f; x <= 50.0f; x += 0.01f) {
    float y;
    avx2::TanhFloat(&y, &x, 1);
    ASSERT_EQ(y, 1.0f) << x;
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float special[] = {nan, inf, -inf, 0.0f, -0.0f, 1e-40f, 0.625f, 1e30f, -1e30f, 44.4f, 3.4e38f};
  constexpr int Count = sizeof special / sizeof special[0];
  for (int shift = 0; shift < Count; ++shift) {
    float x[16], t[16], a[16];
    for (int k = 0; k < 16; ++k) x[k] = special[(k + shift) % Count];
    avx2::TanhFloat(t, x, 16);
    avx2::AtanFloat(a, x, 16);
    for (int k = 0; k < 16; ++k) {
      SCOPED_TRACE(testing::Message() << "x " << x[k] << " at lane " << k);
      if (std::isnan(x[k])) {
        EXPECT_TRUE(std::isnan(t[k]) && std::isnan(a[k])) << t[k] << ", " << a[k];
        continue;
      }
      EXPECT_LE(StepsFrom(t[k], std::tanh(static_cast<double>(x[k]))), 2.0) << t[k];
      EXPECT_LE(StepsFrom(a[k], std::atan(static_cast<double>(x[k]))), 5.0) << a[k];
      EXPECT_EQ(std::signbit(t[k]), std::signbit(x[k]));
    }
  }
}

// The curve kernels of the envelopes (CurveRows.h), AVX2 against the SSE2 body and the scalar
// reference: rounding differences (fused steps, positions formed once) for the polynomial,
// sawtooth and triangle rows; the inline power and sine lanes against the library's functions;
// the two-piece power exactly.
template <typename L>
void CompareCurveRow(const curve_rows::CurveRow<L>& row) {
  // The ways this comparison runs: the SSE2 and AVX2 bodies and the reference.
  constexpr curve_rows::Way ways[] = {curve_rows::Sse2, curve_rows::Avx2, curve_rows::Reference};
  double worst = 0.0;
  std::vector<float> inputs;
  const auto positions = [](int count) { return std::pair(0.0137 + 0.001 * count, 1.0 / (count + 3.7)); };
  CompareWays<L, 3>(
      row.name, row.ramp,
      [&](int count) {
        inputs = CurveInputs(count, 41 + count, row.wide);
        return inputs;
      },
      [&](int which, L* out, const L* in, const Layout& layout) {
        const auto [start, step] = positions(layout.count);
        row.run(ways[which], out, in, start, step, layout.count);
      },
      [&](const Layout& layout, int i, const L* const (&outputs)[3]) {
        const double expected = outputs[2][i];
        // The SSE2 ramps move their positions on lane by lane, which the kernel reference test
        // follows; here only the maps.
        for (int which = row.ramp ? 1 : 0; which < 2; ++which) {
          const double value = outputs[which][i];
          if (!std::isfinite(expected) || !std::isfinite(value)) {
            ASSERT_EQ(std::isfinite(expected), std::isfinite(value))
                << "element " << i << " of " << inputs[i] << ": " << value << " against " << expected;
            continue;
          }
          const double error = std::fabs(value - expected) / (1.0 + std::fabs(expected));
          if (which == 1) worst = std::max(worst, error);
          ASSERT_LE(error, which == 1 ? row.tolerance : 1e-15 + (sizeof(L) == 4 ? 1.2e-7 : 0.0))
              << (which == 1 ? "AVX2" : "SSE2") << " element " << i << " of "
              << (row.ramp ? positions(layout.count).first : inputs[i]) << ": " << value << " against " << expected;
        }
      });
  std::printf("%s: largest error %.3g of 1 + |value|\n", row.name, worst);
}

void CompareEveryCurveRow() {
  const CurveRecords records;
  for (const auto& row : curve_rows::CurveRows<float>(records)) CompareCurveRow(row);
  for (const auto& row : curve_rows::CurveRows<double>(records)) CompareCurveRow(row);
}

TEST_F(SimdBuilds, CurveKernelsFollowTheSse2BodiesAndTheReferences) {
  SKIP_WITHOUT_AVX2();
  CompareEveryCurveRow();
}

// The envelope display runs the same kernels on the GUI thread, where denormals are kept.
TEST(SimdBuildsDefaultMode, CurveKernelsFollowTheSse2BodiesAndTheReferences) {
  SKIP_WITHOUT_AVX2();
  const TableAtTheProcessorsLevel table;
  CompareEveryCurveRow();
}

// The double-precision vector kernels and the linear curve in double, AVX2 against SSE2: the same
// values bit for bit where both round the same operations, within a rounding of 1 + |value| where
// a product is fused (88, 94) or a position formed in one step (85, 93); every count, both
// alignments, in place, special values and canaries. Counts of pairs for 89 and 90.
TEST_F(SimdBuilds, DoubleKernelsFollowTheSse2Bodies) {
  SKIP_WITHOUT_AVX2();
  const LinearCurve line{0.3, -1.7};
  struct DoubleRow {
    const char* name;
    bool exact;
    bool pairs;
    std::function<void(B, double*, const double*, int)> run;
    // For a ramp, the value of element i: the AVX2 body forms each in one fused step, exactly.
    std::function<double(int)> position = nullptr;
  };
  constexpr double start = 0.37, step = 1.0 / 1024.3;
  const auto rampAt = [=](int i) { return std::fma(step, i, start); };
  const auto lineAt = [=](int i) { return std::fma(step * line.slope, i, start * line.slope + line.offset); };
  const DoubleRow rows[] = {
      {"ramp fill", false, false, [](B b, double* o, const double*, int n) { Body<S::RampFillDouble>(b)(o, n, start, step); }, rampAt},
      {"clamp", true, false, [](B b, double* o, const double* x, int n) { Body<S::ClampDouble>(b)(o, x, n, -0.5, 0.75); }},
      {"offset scale", true, false, [](B b, double* o, const double* x, int n) { Body<S::OffsetScaleDouble>(b)(o, x, n, 0.2, -3.1); }},
      {"scale offset", false, false, [](B b, double* o, const double* x, int n) { Body<S::ScaleOffsetDouble>(b)(o, x, n, -3.1, 0.2); }},
      {"normalize", true, true, [](B b, double* o, const double* x, int n) { Body<S::NormalizeVectors2D>(b)(o, x, n); }},
      {"rotate", true, true, [](B b, double* o, const double* x, int n) { Body<S::RotateVectors2D>(b)(o, x, n); }},
      {"cube", true, false, [](B b, double* o, const double* x, int n) { Body<S::CubeDouble>(b)(o, x, n); }},
      {"fourth power", true, false, [](B b, double* o, const double* x, int n) { Body<S::FourthPowerDouble>(b)(o, x, n); }},
      {"linear ramp", false, false, [&](B b, double* o, const double*, int n) { Body<S::LinearRampDouble>(b)(&line, o, start, step, n); }, lineAt},
      {"linear map", false, false, [&](B b, double* o, const double* x, int n) { Body<S::LinearMapDouble>(b)(&line, o, x, n); }}};
  alignas(32) double buffers[2][2][2 * 1025 + 2 * Guard + 8];
  for (const DoubleRow& row : rows) {
    for (int count : Counts()) {
      const int values = row.pairs ? 2 * count : count;
      std::vector<double> x = NoiseWithSpecials(values, 53 + count);
      if (row.pairs && count > 3) x[0] = x[1] = 0.0;  // the zero vector
      for (int offset : {0, 1}) {
        for (bool inPlace : {false, true}) {
          SCOPED_TRACE(testing::Message() << row.name << ", count " << count << ", offset " << offset
                                          << (inPlace ? ", in place" : ""));
          double* outputs[2];
          for (int b = 0; b < 2; ++b) {
            std::fill(std::begin(buffers[b][0]), std::end(buffers[b][0]), Canary);
            std::fill(std::begin(buffers[b][1]), std::end(buffers[b][1]), Canary);
            double* in = buffers[b][0] + Guard + offset;
            double* out = inPlace ? in : buffers[b][1] + Guard + offset;
            std::copy(x.begin(), x.end(), in);
            row.run(b == 0 ? B::Sse2 : B::Avx2, out, in, count);
            for (int i = 1; i <= Guard; ++i) {
              ASSERT_EQ(out[-i], Canary);
              ASSERT_EQ(out[values + i - 1], Canary);
            }
            outputs[b] = out;
          }
          for (int i = 0; i < values; ++i) {
            const double sse2 = outputs[0][i], avx2 = outputs[1][i];
            if (row.position) {
              ASSERT_EQ(avx2, row.position(i)) << "element " << i;
              ASSERT_LE(std::fabs(avx2 - sse2), 1e-13) << "element " << i;
            } else if (row.exact || !std::isfinite(sse2)) {
              ASSERT_TRUE(std::memcmp(&sse2, &avx2, sizeof sse2) == 0 || (std::isnan(sse2) && std::isnan(avx2)))
                  << "element " << i << ": " << sse2 << " and " << avx2;
            } else {
              ASSERT_LE(std::fabs(avx2 - sse2), 4.5e-16 * (1.0 + std::fabs(sse2))) << "element " << i;
            }
          }
        }
      }
    }
  }
}

// The cubic resampler, AVX2 against the SSE2 body and a plain double reference: fused steps
// differ by roundings; a position before the input and every one from the first past its end give
// 0; a whole start with step 1 returns the samples; positions past 1024 (the chunks) continue the
// one ramp; canaries on both sides.
TEST_F(SimdBuilds, CubicResamplerFollowsTheSse2BodyAndTheReference) {
  SKIP_WITHOUT_AVX2();
  const std::vector<float> input = [] {
    std::vector<float> x(700);
    std::mt19937 random(61);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (float& v : x) v = uniform(random);
    return x;
  }();
  const int length = static_cast<int>(input.size());
  struct Run {
    double start, step;
  };
  const Run runs[] = {{0.0, 1.0},   {3.0, 1.0},      {0.25, 1.37}, {-2.6, 0.71}, {10.5, -0.3},
                      {699.2, 0.1}, {0.0, 0.31},    {5.0, 0.0},   {-1e30, 1.0}, {std::nan(""), 1.0}, {2.0, 1e-9},
                      {HUGE_VAL, 1.0}, {-HUGE_VAL, 1.0}, {3e9, 1.0}, {3.4e38, -1.0}, {0.0, 2e9}, {0.0, -3e9},
                      {0.0, HUGE_VAL}, {0.0, std::nan("")}};
  std::vector<float> outputs[2];
  for (const Run& run : runs) {
    for (int count : Counts()) {
      for (int offset : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "start " << run.start << ", step " << run.step << ", count " << count
                                        << ", offset " << offset);
        for (int b = 0; b < 2; ++b) {
          outputs[b].assign(static_cast<std::size_t>(count + 2 * Guard + 1), Canary);
          Body<S::ResampleCubicFloat>(b ? B::Avx2 : B::Sse2)(outputs[b].data() + Guard + offset, count, input.data(),
                                                           length, run.start, run.step);
          for (int i = 0; i < Guard; ++i) {
            ASSERT_EQ(outputs[b][i], Canary);
            ASSERT_EQ(outputs[b][Guard + offset + count + i], Canary);
          }
        }
        for (int i = 0; i < count; ++i) {
          const float sse2 = outputs[0][Guard + offset + i], avx2 = outputs[1][Guard + offset + i];
          const double position = run.start + i * run.step;
          ASSERT_LE(std::fabs(avx2 - sse2), 1e-6) << "element " << i << " at " << position;
          if (sse2 == 0.0f) {
            ASSERT_EQ(avx2, 0.0f) << "element " << i;
          } else {
            ASSERT_NEAR(avx2, CubicReference(input, position), 1e-6) << "element " << i;
          }
          if (run.step == 1.0 && run.start >= 0.0 && sse2 != 0.0f) {
            ASSERT_EQ(avx2, input[static_cast<std::size_t>(run.start) + i]) << "element " << i;
          }
        }
      }
    }
  }
  // Past the end: the element whose next position passes the input's end and every one after it.
  std::vector<float> tail(8, Canary);
  Body<S::ResampleCubicFloat>(B::Avx2)(tail.data(), 8, input.data(), length, 695.0, 1.0);
  EXPECT_EQ(tail, (std::vector<float>{input[695], input[696], input[697], input[698], input[699], 0, 0, 0}));
}

// The cubic resampler of each build, from positions before the input, going backwards or both,
// reads nothing outside its input: guarded pages on both sides fault at the first sample beyond.
// The values are those of the resampler on an ordinary input.
TEST_F(SimdBuilds, CubicResamplerReadsNothingOutsideItsInput) {
  SKIP_WITHOUT_AVX2();
  std::vector<float> values(700);
  std::mt19937 random(71);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  for (float& v : values) v = uniform(random);
  const int length = static_cast<int>(values.size());
  GuardedInput guarded(values);
  struct Run {
    double start, step;
  };
  const Run runs[] = {{-2.6, 0.71}, {-700.5, 1.37}, {-1e30, 1.0}, {10.5, -0.3}, {699.9, -1.37}, {-0.5, -1.0},
                      {-3.25, -0.01}, {1.5, -2.0e6}, {698.5, 0.5}, {699.99, 1e-9}};
  std::vector<float> expected, output;
  for (int place = 0; place < 2; ++place) {
    const float* input = place == 0 ? guarded.AtEnd() : guarded.AtStart();
    for (B build : {B::Sse2, B::Avx2}) {
      for (const Run& run : runs) {
        for (int count : {1, 3, 8, 9, 31, 1000, 1025, 2100}) {
          SCOPED_TRACE(testing::Message() << (place == 0 ? "at the end of a page" : "at the start of a page")
                                          << ", start " << run.start << ", step " << run.step << ", count " << count);
          expected.assign(static_cast<std::size_t>(count), 0.0f);
          output.assign(static_cast<std::size_t>(count), Canary);
          Body<S::ResampleCubicFloat>(build)(expected.data(), count, values.data(), length, run.start, run.step);
          Body<S::ResampleCubicFloat>(build)(output.data(), count, input, length, run.start, run.step);
          ASSERT_EQ(output, expected);
        }
      }
    }
  }
}

// The byte scrambler gives the SSE2 body's bytes and final key for every length and starting key,
// in one call or split anywhere.
TEST_F(SimdBuilds, ByteScramblerIsTheSse2Transform) {
  SKIP_WITHOUT_AVX2();
  std::mt19937 random(67);
  for (int length : {0, 1, 31, 32, 63, 64, 65, 255, 256, 257, 300, 511, 512, 1000, 4099}) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length) + 1);
    for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(random());
    for (int startKey : {0, 0xA5, 0xFF}) {
      std::vector<std::uint8_t> expected = data, whole = data, split = data;
      std::uint8_t sse2Key = static_cast<std::uint8_t>(startKey), avx2Key = sse2Key, splitKey = sse2Key;
      Body<S::XorScrambleBytes>(B::Sse2)(expected.data(), length, &sse2Key);
      Body<S::XorScrambleBytes>(B::Avx2)(whole.data(), length, &avx2Key);
      EXPECT_EQ(whole, expected) << "length " << length;
      EXPECT_EQ(avx2Key, sse2Key) << "length " << length;
      const int cut = length * 3 / 7;
      Body<S::XorScrambleBytes>(B::Avx2)(split.data(), cut, &splitKey);
      Body<S::XorScrambleBytes>(B::Avx2)(split.data() + cut, length - cut, &splitKey);
      EXPECT_EQ(split, expected) << "length " << length << " cut at " << cut;
      EXPECT_EQ(splitKey, sse2Key);
      EXPECT_EQ(whole[static_cast<std::size_t>(length)], data[static_cast<std::size_t>(length)]) << "the byte after";
    }
  }
}

// The exponential and logarithm kernels against the SSE2 bodies (both within two roundings of the
// exact functions) and against the exact functions.
TEST_F(SimdBuilds, ExponentialsAndLogarithmsFollowTheSse2Bodies) {
  SKIP_WITHOUT_AVX2();
  const auto levels = [](int count) {
    std::vector<float> x = FloatsWithSpecials(count, 29 + count);
    for (int i = 0; i < count; ++i) {
      if (std::isfinite(x[i]) && i % 3 != 0) x[i] = std::exp2(24.0f * x[i]);  // positive levels of every size
    }
    return x;
  };
  const auto exponents = [](int count) {
    std::vector<float> x = FloatsWithSpecials(count, 31 + count);
    for (int i = 0; i < count; ++i) x[i] *= i % 4 == 0 ? 80.0f : 8.0f;  // to overflow and underflow
    return x;
  };
  struct MapRow {
    const char* name;
    FloatMap run;
    std::function<std::vector<float>(int)> inputs;
    double (*exact)(double);
    double tolerance;  // relative to the exact value, plus the smallest normal float
  };
  const MapRow rows[] = {
      {"LogFloat", [](B b, float* o, const float* x, int n) { Body<S::LogFloat>(b)(o, x, n); }, levels,
       [](double x) { return std::log(x); }, 2.4e-7},
      {"Log2Float", [](B b, float* o, const float* x, int n) { Body<S::Log2Float>(b)(o, x, n); }, levels,
       [](double x) { return std::log2(x); }, 2.4e-7},
      {"Exp2Float", [](B b, float* o, const float* x, int n) { Body<S::Exp2Float>(b)(o, x, n); }, exponents,
       [](double x) { return std::exp2(x); }, 2.4e-7},
  };
  for (const MapRow& row : rows) {
    CompareFloatMaps(row.name, row.run, row.inputs, [&](float x, float sse2, float avx2) {
      EXPECT_TRUE(WithinFloatSteps(avx2, sse2, 2)) << sse2 << " and " << avx2;
      const double exact = row.exact(x);
      if (std::isfinite(exact) && std::fabs(exact) > 1.2e-38 && std::fabs(exact) < 3e38) {
        EXPECT_LE(std::fabs(avx2 - exact), row.tolerance * std::fabs(exact) + 1.2e-38) << "exactly " << exact;
      } else if (std::isnan(exact) || std::isinf(exact)) {
        EXPECT_TRUE(SameFloat(avx2, static_cast<float>(exact)) || std::fabs(exact) > 3e38) << avx2;
      }
    });
  }
  // The exponential in double of floats times a scale.
  for (int count : Counts()) {
    for (double scale : {0.05756, -1.0, 10.0}) {
      const std::vector<float> x = FloatsWithSpecials(count, 37 + count);
      std::vector<double> outputs[2];
      for (int b = 0; b < 2; ++b) {
        outputs[b].assign(count + 2 * Guard, Canary);
        Body<S::ExpScaledDouble>(b == 0 ? B::Sse2 : B::Avx2)(outputs[b].data() + Guard, x.data(), count, scale);
        for (int i = 0; i < Guard; ++i) {
          ASSERT_EQ(outputs[b][i], Canary);
          ASSERT_EQ(outputs[b][Guard + count + i], Canary);
        }
      }
      for (int i = 0; i < count; ++i) {
        const double a = outputs[0][Guard + i];
        const double c = outputs[1][Guard + i];
        const double argument = static_cast<double>(x[i]) * scale;
        if (std::isnan(argument)) {
          ASSERT_TRUE(std::isnan(a) && std::isnan(c)) << i;
          continue;
        }
        ASSERT_LE(std::fabs(c - a), 4.5e-16 * std::fabs(a)) << "count " << count << " element " << i << " of " << x[i];
        if (std::fabs(argument) < 708.0) {
          ASSERT_LE(std::fabs(c - std::exp(argument)), 1e-15 * std::exp(argument)) << "of " << argument;
        }
      }
    }
  }
}

// The one-sample state-variable recursion of a prepared form in double: inputs that are not finite
// read as 0, outputs limited; the memory and the mean of it before and after the last sample kept
// for the record.
std::vector<double> ReferenceStateVariable(const YStateVariableSteps& k, YStateVariableState& m,
                                           const std::vector<float>& in) {
  std::vector<double> y(in.size());
  double band = m.band, low = m.low, bandBefore = band, lowBefore = low;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double x = std::isfinite(in[i]) ? in[i] : 0.0;
    const double v = k.output[0] * band + k.output[1] * low + k.direct * x;
    y[i] = std::isnan(v) ? 0.0 : std::clamp(v, -Limit, Limit);
    const double nextBand = k.transition[0][0] * band + k.transition[0][1] * low + k.input[0] * x;
    bandBefore = band;
    lowBefore = low;
    low = k.transition[1][0] * band + k.transition[1][1] * low + k.input[1] * x;
    band = nextBand;
  }
  // A memory far beyond any signal is held at 100 times the output limit, one not a number rests.
  const auto held = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -100.0 * Limit, 100.0 * Limit); };
  m = {held(band), held(low), held(0.5 * (bandBefore + band)), held(0.5 * (lowBefore + low)), k.g, k.k};
  return y;
}

// A prepared section through slot 136 in blocks of every length, and the per-call slot 133: the
// one-sample recursion within a float step (or far below the block's scale, for outputs that
// nearly cancel), the SSE2 body within two; the memory at every block's end.
TEST_F(SimdBuilds, StateVariableStepsFollowTheirRecursionAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  for (const YFilterSection& designed : TestSections()) {
    YStateVariableSteps steps;
    Body<S::StateVariableStepsPrepare>(B::Sse2)(&designed, &steps);
    ASSERT_TRUE(steps.stable) << designed.type;
    for (int count : Counts()) {
      for (bool specials : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << designed.type << " at " << designed.frequency << " Hz, count "
                                        << count << (specials ? ", special values" : ""));
        const std::vector<double> noise = specials ? NoiseWithSpecials(count, count + 5) : Noise(count, count + 5);
        const std::vector<float> input(noise.begin(), noise.end());
        const YStateVariableState start{0.25, -0.5, 0.2, -0.45, steps.g, steps.k};
        YStateVariableState reference = start;
        const std::vector<double> expected = ReferenceStateVariable(steps, reference, input);
        const double scale = Scale(expected);
        alignas(32) float buffer[2][2][1025 + 2 * Guard + 8];
        float* outputs[2];
        YStateVariableState memories[2] = {start, start};
        for (int b = 0; b < 2; ++b) {
          const bool inPlace = count % 2 == 1;
          std::fill(std::begin(buffer[b][0]), std::end(buffer[b][0]), Canary);
          std::fill(std::begin(buffer[b][1]), std::end(buffer[b][1]), Canary);
          float* in = buffer[b][0] + Guard + (count % 3 == 0 ? 1 : 0);
          float* out = inPlace ? in : buffer[b][1] + Guard + 1;
          std::copy(input.begin(), input.end(), in);
          Body<S::StateVariableStepsFloat>(b == 0 ? B::Sse2 : B::Avx2)(&steps, &memories[b], in, out, count);
          for (int i = 1; i <= Guard; ++i) {
            ASSERT_EQ(out[-i], Canary);
            ASSERT_EQ(out[count + i - 1], Canary);
          }
          outputs[b] = out;
        }
        for (int i = 0; i < count; ++i) {
          const float exact = static_cast<float>(expected[i]);
          const float avx2 = outputs[1][i];
          ASSERT_TRUE(WithinOneFloatStep(avx2, exact) || std::fabs(avx2 - expected[i]) <= 1e-12 * scale)
              << "sample " << i << ": " << avx2 << " and " << expected[i];
          ASSERT_TRUE(WithinFloatSteps(avx2, outputs[0][i], 2) || std::fabs(avx2 - outputs[0][i]) <= 2e-12 * scale)
              << "sample " << i << ": " << avx2 << " and SSE2 " << outputs[0][i];
        }
        if (count > 0) {
          const YStateVariableState& m = memories[1];
          const double memoryScale = std::max({scale, std::fabs(reference.band), std::fabs(reference.low)});
          EXPECT_NEAR(m.band, reference.band, 1e-12 * memoryScale);
          EXPECT_NEAR(m.low, reference.low, 1e-12 * memoryScale);
          EXPECT_NEAR(m.lastBand, reference.lastBand, 1e-12 * memoryScale);
          EXPECT_NEAR(m.lastLow, reference.lastLow, 1e-12 * memoryScale);
        }
      }
    }
  }
  // The per-call form is the prepared one, bit for bit, and an unstable design passes the samples.
  YFilterSection unstable = Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7);
  unstable.c2 = -1.5;
  const YFilterSection designs[] = {TestSections()[0], TestSections()[2], unstable};
  for (const YFilterSection& designed : designs) {
    const std::vector<double> noise = Noise(300, 8);
    std::vector<float> perCall(noise.begin(), noise.end());
    std::vector<float> prepared = perCall;
    YStateVariableSteps steps;
    SimdKernelTable::Get<S::StateVariableStepsPrepare>()(&designed, &steps);
    YStateVariableState a{0.1, 0.2}, c{0.1, 0.2};
    Body<S::StateVariableSectionFloat>(B::Avx2)(&designed, &a, perCall.data(), perCall.data(), 300);
    Body<S::StateVariableStepsFloat>(B::Avx2)(&steps, &c, prepared.data(), prepared.data(), 300);
    EXPECT_EQ(std::memcmp(perCall.data(), prepared.data(), 300 * sizeof(float)), 0) << designed.type;
    EXPECT_TRUE(a.band == c.band && a.low == c.low && a.lastBand == c.lastBand);
    if (&designed == &designs[2]) {
      EXPECT_EQ(perCall[7], static_cast<float>(noise[7]));
    }
  }
}

// The short paths of vectors whose lanes are all ordinary values (positive normal levels for the
// logarithm, exponents within ±125, stable gain factors) give the bits of the full paths: each
// ordinary value comes out the same as in a vector where another lane is special, in both builds.
TEST_F(SimdBuilds, OrdinaryLanesTakeShortPathsWithTheFullPathsBits) {
  constexpr int Count = 64;
  const bool avx2 = MissingForAvx2().empty();
  // One special value in every group of four floats or two doubles, at a lane that moves along.
  const auto special = [](int i, int width) { return i % width == (i / width) % width; };
  const auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::mt19937 random(17);
  std::uniform_real_distribution<float> octaves(-50.0f, 10.0f);
  std::uniform_real_distribution<float> exponents(-60.0f, 20.0f);
  std::vector<float> levels(Count), powers(Count);
  for (int i = 0; i < Count; ++i) {
    levels[i] = std::exp2(octaves(random));
    powers[i] = exponents(random);
  }
  struct FloatRow {
    const char* name;
    void (*run)(B, float*, const float*, int);
    const std::vector<float>& ordinary;
    std::vector<float> specials;
  };
  const FloatRow rows[] = {
      {"log2", [](B b, float* o, const float* x, int n) { Body<S::Log2Float>(b)(o, x, n); }, levels,
       {0.0f, -1.0f, 1e-40f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}},
      {"exp2", [](B b, float* o, const float* x, int n) { Body<S::Exp2Float>(b)(o, x, n); }, powers,
       {130.0f, -140.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}},
  };
  std::vector<YFilterSection> sections = {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7),
                                          Designed(YFilterSection::LowShelf, -9.0, 100.0, 0.7),
                                          Designed(YFilterSection::HighShelf, 4.0, 8000.0, 1.2)};
  std::vector<double> factors(Count);
  for (int i = 0; i < Count; ++i) factors[i] = 0.3 + 2.7 * i / Count;
  const double unstable[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
  for (const B b : {B::Sse2, B::Avx2}) {
    if (b == B::Avx2 && !avx2) continue;
    for (const FloatRow& row : rows) {
      std::vector<float> mixed = row.ordinary;
      for (int i = 0; i < Count; ++i) {
        if (special(i, 4)) mixed[i] = row.specials[i % row.specials.size()];
      }
      std::vector<float> shortPath(Count), fullPath(Count);
      row.run(b, shortPath.data(), row.ordinary.data(), Count);
      row.run(b, fullPath.data(), mixed.data(), Count);
      for (int i = 0; i < Count; ++i) {
        if (special(i, 4)) continue;
        EXPECT_TRUE(same(shortPath[i], fullPath[i])) << row.name << " of " << row.ordinary[i];
      }
    }
    for (const YFilterSection& section : sections) {
      std::vector<double> mixed = factors;
      for (int i = 0; i < Count; ++i) {
        if (special(i, 2)) mixed[i] = unstable[i % 3];
      }
      std::vector<double> shortPath(6 * Count), fullPath(6 * Count);
      Body<S::StateVariableGainRows>(b)(&section, factors.data(), Count, shortPath.data());
      Body<S::StateVariableGainRows>(b)(&section, mixed.data(), Count, fullPath.data());
      for (int i = 0; i < 6 * Count; ++i) {
        if (special(i % Count, 2)) continue;
        EXPECT_TRUE(same(shortPath[i], fullPath[i])) << "type " << section.type << " entry " << i;
      }
    }
  }
}

// The closed-form factors of the gain sections: the SSE2 body's, bit for bit, over factors of
// every kind (0, negative, not finite, subnormal, huge), with canaries around the rows.
TEST_F(SimdBuilds, StateVariableGainRowsAreTheSse2Rows) {
  SKIP_WITHOUT_AVX2();
  std::vector<YFilterSection> sections = {Designed(YFilterSection::Peak, 6.0, 1000.0, 0.7),
                                          Designed(YFilterSection::LowShelf, -9.0, 100.0, 0.7),
                                          Designed(YFilterSection::HighShelf, 4.0, 8000.0, 1.2),
                                          Designed(YFilterSection::LowPass, 0.0, 10000.0, 0.54)};
  for (const YFilterSection& section : sections) {
    for (int count : Counts()) {
      std::vector<double> factors = Noise(count, 41 + count, 4.0);
      const double specials[] = {0.0, -0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e-310, 1e30, 1.0};
      for (int i = 0; i < count; i += 3) factors[i] = specials[(i / 3) % 8];
      std::vector<double> rows[2];
      int results[2];
      for (int b = 0; b < 2; ++b) {
        rows[b].assign(6 * count + 2 * Guard, Canary);
        results[b] = Body<S::StateVariableGainRows>(b == 0 ? B::Sse2 : B::Avx2)(&section, factors.data(), count,
                                                                              rows[b].data() + Guard);
        for (int i = 0; i < Guard; ++i) {
          ASSERT_EQ(rows[b][i], Canary);
          ASSERT_EQ(rows[b][Guard + 6 * count + i], Canary);
        }
      }
      ASSERT_EQ(results[0], results[1]) << "type " << section.type;
      for (int i = 0; i < 6 * count; ++i) {
        const double a = rows[0][Guard + i];
        const double c = rows[1][Guard + i];
        ASSERT_TRUE(std::memcmp(&a, &c, sizeof a) == 0 || (std::isnan(a) && std::isnan(c)))
            << "type " << section.type << " count " << count << " entry " << i << ": " << a << " and " << c;
      }
    }
  }
}

// Two channels through a peak whose gain moves at every sample (slot 134, its rows from slot 137):
// each lane against the one-sample recursion in double, and against the SSE2 body; the records
// at the end of every block.
TEST_F(SimdBuilds, StateVariableRowsFollowTheirRecursionAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  const YFilterSection peak = Designed(YFilterSection::Peak, 9.0, 300.0, 2.0);
  for (int count : Counts()) {
    for (bool specials : {false, true}) {
      SCOPED_TRACE(testing::Message() << "count " << count << (specials ? ", special values" : ""));
      std::vector<double> factors(count);
      for (int i = 0; i < count; ++i) factors[i] = 1.0 + 1.5 * std::sin(0.01 * i) * std::sin(0.01 * i);
      std::vector<double> rows(6 * std::max(count, 1));
      Body<S::StateVariableGainRows>(B::Sse2)(&peak, factors.data(), count, rows.data());
      const std::vector<double> left = specials ? NoiseWithSpecials(count, 50 + count) : Noise(count, 50 + count);
      const std::vector<double> right = Noise(count, 60 + count);
      const double g = count > 0 ? rows[2 * count] / rows[count] : 0.0;
      const double k = count > 0 ? (2.0 * g / rows[count] - 1.0 - g * g) / g : 0.0;
      const YFilterSectionState start[2] = {{0.3, -0.2, 0.25, -0.15, g, k}, {-0.1, 0.4, -0.05, 0.35, g, k}};
      std::vector<float> outputs[2][2];
      YFilterSectionState records[2][2];
      for (int b = 0; b < 2; ++b) {
        outputs[b][0].assign(left.begin(), left.end());
        outputs[b][1].assign(right.begin(), right.end());
        records[b][0] = start[0];
        records[b][1] = start[1];
        Body<S::StateVariableRowsProcessTwoFloat>(b == 0 ? B::Sse2 : B::Avx2)(
            rows.data(), count, &records[b][0], &records[b][1], outputs[b][0].data(), outputs[b][1].data());
      }
      // One channel's samples in both lanes come out as the first lane of two.
      std::vector<float> alone(left.begin(), left.end());
      YFilterSectionState aloneRecords[2] = {start[0], start[0]};
      Body<S::StateVariableRowsProcessTwoFloat>(B::Avx2)(rows.data(), count, &aloneRecords[0], &aloneRecords[1],
                                                         alone.data(), alone.data());
      ASSERT_TRUE(alone == outputs[1][0]);
      EXPECT_TRUE(aloneRecords[0].y1 == records[1][0].y1 && aloneRecords[0].x1 == records[1][0].x1);
      for (int c = 0; c < 2; ++c) {
        // The one-sample recursion of the rows in double.
        const std::vector<double>& in = c == 0 ? left : right;
        double band = start[c].y1, low = start[c].x1;
        std::vector<double> expected(count);
        for (int j = 0; j < count; ++j) {
          const double sample = static_cast<float>(in[j]);
          const double x = std::isfinite(sample) ? sample : 0.0;
          const double d = x - low;
          const double y = rows[3 * count + j] * x + rows[4 * count + j] * band + rows[5 * count + j] * low;
          expected[j] = std::isnan(y) ? 0.0 : std::clamp(y, -Limit, Limit);
          const double nextBand = rows[j] * band + rows[count + j] * d;
          low = low + rows[count + j] * band + rows[2 * count + j] * d;
          band = nextBand;
        }
        const double scale = Scale(expected);
        for (int j = 0; j < count; ++j) {
          const float avx2 = outputs[1][c][j];
          ASSERT_TRUE(WithinOneFloatStep(avx2, static_cast<float>(expected[j])) ||
                      std::fabs(avx2 - expected[j]) <= 1e-12 * scale)
              << "channel " << c << " sample " << j << ": " << avx2 << " and " << expected[j];
          ASSERT_TRUE(WithinFloatSteps(avx2, outputs[0][c][j], 2) || std::fabs(avx2 - outputs[0][c][j]) <= 2e-12 * scale)
              << "channel " << c << " sample " << j << ": " << avx2 << " and SSE2 " << outputs[0][c][j];
        }
        if (count > 0) {
          const YFilterSectionState& a = records[0][c];
          const YFilterSectionState& r = records[1][c];
          // A memory far beyond the output limit keeps its digits, not its size.
          const double memoryScale = std::max({scale, std::fabs(band), std::fabs(low)});
          EXPECT_NEAR(r.y1, band, 1e-12 * memoryScale);
          EXPECT_NEAR(r.x1, low, 1e-12 * memoryScale);
          EXPECT_NEAR(r.y2, a.y2, 1e-12 * memoryScale);
          EXPECT_NEAR(r.x2, a.x2, 1e-12 * memoryScale);
          EXPECT_EQ(r.g, a.g);
          EXPECT_EQ(r.k, a.k);
        }
      }
    }
  }
}

// The SSE2 body's samples are its one-sample arithmetic in double, each sum in its formula's order,
// bit for bit, whether a block's samples go in pairs or alone at its end; one channel in both lanes
// (both pointers the same) comes out as that channel beside another.
TEST_F(SimdBuilds, StateVariableRowsSse2BodyIsItsOneSampleArithmetic) {
  const YFilterSection peak = Designed(YFilterSection::Peak, -7.0, 2000.0, 1.4);
  for (int count : Counts()) {
    SCOPED_TRACE(testing::Message() << "count " << count);
    std::vector<double> factors(count);
    for (int i = 0; i < count; ++i) factors[i] = 0.6 + 0.5 * std::sin(0.03 * i);
    std::vector<double> rows(6 * std::max(count, 1));
    Body<S::StateVariableGainRows>(B::Sse2)(&peak, factors.data(), count, rows.data());
    const std::vector<double> inputs[2] = {NoiseWithSpecials(count, 70 + count), Noise(count, 80 + count)};
    const YFilterSectionState start{0.2, -0.3, 0.2, -0.3, 0.0, 0.0};
    std::vector<float> samples[2] = {{inputs[0].begin(), inputs[0].end()}, {inputs[1].begin(), inputs[1].end()}};
    YFilterSectionState records[2] = {start, start};
    Body<S::StateVariableRowsProcessTwoFloat>(B::Sse2)(rows.data(), count, &records[0], &records[1],
                                                        samples[0].data(), samples[1].data());
    std::vector<float> alone(inputs[0].begin(), inputs[0].end());
    YFilterSectionState aloneRecords[2] = {start, start};
    Body<S::StateVariableRowsProcessTwoFloat>(B::Sse2)(rows.data(), count, &aloneRecords[0], &aloneRecords[1],
                                                        alone.data(), alone.data());
    ASSERT_TRUE(alone == samples[0]);
    const double* r = rows.data();
    for (int c = 0; c < 2; ++c) {
      // A record without an integrator gain is not carried over to the first design.
      double band = start.y1, low = start.x1;
      for (int j = 0; j < count; ++j) {
        const double sample = static_cast<float>(inputs[c][j]);
        const double x = std::isfinite(sample) ? sample : 0.0;
        const double d = x - low;
        const double k = r[count + j];
        const double y = (r[3 * count + j] * x + r[4 * count + j] * band) + r[5 * count + j] * low;
        const double nextBand = r[j] * band + k * d;
        low = (low + k * band) + r[2 * count + j] * d;
        band = nextBand;
        const float expected = static_cast<float>(std::isnan(y) ? 0.0 : std::clamp(y, -Limit, Limit));
        ASSERT_TRUE(SameFloat(samples[c][j], expected))
            << "channel " << c << " sample " << j << ": " << samples[c][j] << " and " << expected;
      }
      if (count > 0) {
        EXPECT_EQ(records[c].y1, band);
        EXPECT_EQ(records[c].x1, low);
      }
    }
  }
}

// Runs a check in a fresh process at a forced level, where no slot has been called yet.
void AtLevelInFreshProcess(int level, const std::function<bool()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ForceCPULevel(level);
        std::exit(check() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "")
      << "at level " << level;
}

// Named by the parent process, which reads what its child (the test program run again) wrote:
// the child finds the name in the environment it inherits.
std::string ResultFile(int level) {
  constexpr const char* Variable = "KELVORY_SIMD_BUILDS_RESULTS";
  if (std::getenv(Variable) == nullptr) {
    const std::string base = testing::TempDir() + "kelvory_cascade_" + std::to_string(static_cast<long>(::getpid()));
    ::setenv(Variable, base.c_str(), 1);
  }
  return std::string(std::getenv(Variable)) + "_at_level_" + std::to_string(level);
}

bool WriteCascades(const std::string& path, int level) {
  platform::DenormalGuard flushed;
  const std::vector<float> all = RunCascades();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(all.data(), sizeof(float), all.size(), file) == all.size();
  return std::fclose(file) == 0 && written && GetCPULevel() == level;
}

std::vector<float> ReadCascades(int level) {
  std::vector<float> all;
  std::FILE* file = std::fopen(ResultFile(level).c_str(), "rb");
  if (file == nullptr) return all;
  float value;
  while (std::fread(&value, sizeof value, 1, file) == 1) all.push_back(value);
  std::fclose(file);
  std::remove(ResultFile(level).c_str());
  return all;
}

// The whole cascade at level 7 (SSE2 bodies throughout) and at level 8 (AVX2): the same signal
// within a float step or two of the larger magnitude, for every case of pairs, blocks and tails.
TEST(SimdBuildsCascade, TheAvx2CascadeGivesTheSse2Signal) {
  SKIP_WITHOUT_AVX2();
  const std::string sse2File = ResultFile(7);
  const std::string avx2File = ResultFile(8);
  AtLevelInFreshProcess(7, [&] { return WriteCascades(sse2File, 7); });
  AtLevelInFreshProcess(8, [&] { return WriteCascades(avx2File, 8); });
  ExpectSameCascadeSignal(ReadCascades(8), ReadCascades(7));
}

// The builds that ran here, for a reader of a green run on a lesser machine.
TEST(SimdBuildsSummary, PrintsTheBuildsThatRan) {
  const std::string missing = MissingForAvx2();
  std::printf("SSE2 run; AVX2 %s; host level %d (the AVX-512 rows say how they ran at the end)\n",
              missing.empty() ? "run" : ("skipped, lacking " + missing).c_str(), HostCPULevel());
}

}  // namespace

}  // namespace simd_builds_test
