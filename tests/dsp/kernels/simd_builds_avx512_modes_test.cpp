// The AVX-512 bodies of the transformation modes that change the values read, quantise the phase
// or combine reads (modes 19 to 29): against the double reference, the SSE2 bodies and the AVX2
// bodies (whose bits they give with either read, except modes 22 and 23, whose sixteen lanes
// have their own exponent and reciprocal estimate), the samples that take the runtime's functions
// and exact division, every shift, the chunk edges, the NaN and zero rules of each path, and the
// value grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/ModeReference.h"
#include "tests/dsp/kernels/WaveModeRows.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace simd_builds_avx512_modes_test {

namespace {

using namespace wave_mode_rows;
using B = KernelBuild;

constexpr int FirstMode = 19;

WaveBodies Avx512Bodies() {
  return WaveBodiesFrom([]<KernelSlot Slot>() { return Avx512Body<Slot>(); });
}

class SimdBuildsAvx512Modes : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

TEST_F(SimdBuildsAvx512Modes, EveryModeFollowsTheReferenceAndTheOtherBuilds) {
  SKIP_WITHOUT_AVX512();
  const WaveBodies avx2 = BodiesOf(B::Avx2);
  ExpectModesFollowTheReferenceAndTheLowerBuilds(Avx512Bodies(), &avx2, FirstMode, TransformModeCount - 1, Counts());
}

// The editors run the modes on the GUI thread, with denormals kept.
TEST(SimdBuildsAvx512ModesDefaultMode, EveryModeFollowsTheReferenceAndTheOtherBuilds) {
  SKIP_WITHOUT_AVX512();
  const WaveBodies avx2 = BodiesOf(B::Avx2);
  ExpectModesFollowTheReferenceAndTheLowerBuilds(Avx512Bodies(), &avx2, FirstMode, TransformModeCount - 1,
                                {1, 3, 4, 15, 16, 17, 31, 33, 47, 63, 257, 1025});
}

// Phases and parameters outside their ranges (negative, huge, NaN, infinite, denormal) through
// every group: where the builds run the same operations, the same bits, or NaN in both (which of
// several NaN operands a fused step passes on follows the operand order the compiler chose).
TEST_F(SimdBuildsAvx512Modes, InputsOutsideTheirRangesGiveTheAvx2Bits) {
  SKIP_WITHOUT_AVX512();
  const WaveBodies avx512 = Avx512Bodies(), avx2 = BodiesOf(B::Avx2);
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const float phasesOutside[] = {-0.25f, -1e-30f, Nan, Infinity, -Infinity, 2.5f, 1e-40f, -1e-40f, 262144.5f,
                                 0.3f, 1.0f, -0.0f, 0.7f};
  const float parametersOutside[] = {0.25f, Nan, -0.5f, 1.5f, 0.0f, 1.0f, Infinity, 0.6f, -Infinity};
  for (int mode = FirstMode; mode < TransformModeCount; ++mode) {
    if (Avx512MayDifferFromAvx2(mode)) continue;
    for (int shift : {0, 30}) {
      for (int count : {1, 4, 7, 8, 15, 16, 23, 24, 28, 31, 33, 63, 259, 600}) {
        std::vector<float> phases(static_cast<std::size_t>(count)), parameters(phases.size());
        for (int i = 0; i < count; ++i) {
          phases[static_cast<std::size_t>(i)] = phasesOutside[(i * 5 + count) % std::size(phasesOutside)];
          parameters[static_cast<std::size_t>(i)] = parametersOutside[(i * 7 + mode) % std::size(parametersOutside)];
        }
        Output wide(count, 1), eight(count, 1);
        avx512.Run(table.Holder(), mode, wide.data(), phases.data(), parameters.data(), shift, count, false);
        avx2.Run(table.Holder(), mode, eight.data(), phases.data(), parameters.data(), shift, count, false);
        ASSERT_TRUE(wide.CanariesIntact());
        for (int i = 0; i < count; ++i) {
          ASSERT_TRUE(SameBits(wide[i], eight[i]) || (std::isnan(wide[i]) && std::isnan(eight[i])))
              << "mode " << mode << " shift " << shift << " count " << count << " sample " << i << ": " << wide[i]
              << " against " << eight[i];
        }
      }
    }
  }
}

TEST_F(SimdBuildsAvx512Modes, EveryShiftGathersTheAvx2BodysParameters) {
  SKIP_WITHOUT_AVX512();
  ExpectEveryShiftGivesTheAvx2Parameters(Avx512Bodies(), FirstMode, TransformModeCount - 1);
}

// Which samples each path computes, where the paths' formulas differ: the last count mod 4 (the
// step leaves fewer than four whatever the shift) take the single-sample formula, exact division
// and the runtime's functions, bit for bit; the groups of eight and four take the AVX2 lanes'
// bits; the groups of sixteen stay within the approximations' error.
struct PathRow {
  int mode;
  WaveTableFixture::Kind table;
  // The value of one sample from the value read at its phase (and the read at phase, for the modes
  // that move the phase first) and its parameter, one sample alone.
  std::function<float(const WaveBodies&, const float* const*, float phase, float read, float k)> alone;
  double tolerance;
};

float ReadAlone(const WaveBodies& bodies, const float* const* holder, float phase) {
  float read;
  bodies.Run(holder, 0, &read, &phase, nullptr, 0, 1, false);
  return read;
}

TEST_F(SimdBuildsAvx512Modes, EachPathComputesItsSamples) {
  SKIP_WITHOUT_AVX512();
  const PathRow rows[] = {
      {22, WaveTableFixture::Sine,
       [](const WaveBodies&, const float* const*, float, float v, float k) {
         const float e = std::exp2(std::fmaf(k, 8.643856f, -4.321928f));
         return v < 0.0f ? -std::pow(-v, e) : std::pow(v, e);
       },
       6e-6},
      {23, WaveTableFixture::Periodic,
       [](const WaveBodies& bodies, const float* const* holder, float p, float, float k) {
         const float q = std::fmaf(100.0f, k * k, 2.0f);
         return ReadAlone(bodies, holder, std::floor(q * p) / q);
       },
       2e-5},
      {19, WaveTableFixture::Sine,
       [](const WaveBodies&, const float* const*, float, float v, float k) {
         return v < (k + k) + -1.0f ? v : (k + k) - v;
       },
       2e-7},
  };
  const WaveBodies avx512 = Avx512Bodies(), avx2 = BodiesOf(B::Avx2);
  std::mt19937 random(22);
  for (const PathRow& row : rows) {
    const WaveTableFixture table(row.table);
    for (int shift : {0, 30}) {
      for (int count : {1, 3, 5, 6, 13, 16, 17, 20, 21, 27, 31, 33, 45, 1023}) {
        const std::vector<float> phases = CyclePhases(random, count);
        const std::vector<float> parameters = Parameters(random, count, shift, count);
        Output out(count, 0), eight(count, 0), read(count, 0);
        avx512.Run(table.Holder(), row.mode, out.data(), phases.data(), parameters.data(), shift, count, false);
        avx2.Run(table.Holder(), row.mode, eight.data(), phases.data(), parameters.data(), shift, count, false);
        avx512.Run(table.Holder(), 0, read.data(), phases.data(), parameters.data(), shift, count, false);
        const int sixteens = count - count % 16;
        const int tail = count - count % 4;
        for (int i = 0; i < count; ++i) {
          const float k = parameters[static_cast<std::size_t>(shift ? 0 : i)];
          SCOPED_TRACE(testing::Message() << "mode " << row.mode << " shift " << shift << " count " << count
                                          << " sample " << i << " phase " << phases[i] << " k " << k);
          if (i >= tail) {
            const float expected = row.alone(avx512, table.Holder(), phases[i], read[i], k);
            ASSERT_TRUE(SameBits(out[i], expected)) << out[i] << " against " << expected;
          } else if (i >= sixteens) {
            ASSERT_TRUE(SameBits(out[i], eight[i])) << out[i] << " against AVX2 " << eight[i];
          } else {
            ASSERT_NEAR(out[i], row.alone(avx512, table.Holder(), phases[i], read[i], k), row.tolerance);
          }
        }
      }
    }
  }
}

TEST_F(SimdBuildsAvx512Modes, ChunksContinueTheBlock) {
  SKIP_WITHOUT_AVX512();
  ExpectChunksContinueTheBlock(Avx512Bodies(), {24, 25, 26, 27, 28, 29});
}

// NaN and signed zeros where the paths differ: the gate keeps a NaN in its groups of sixteen and
// eight and silences it in its last count mod 8 (the SSE2 gate everywhere); the fold passes a NaN
// in every path; the power gives +0 for a zero of either sign in its groups.
TEST_F(SimdBuildsAvx512Modes, NanAndZeroPerPath) {
  SKIP_WITHOUT_AVX512();
  const WaveBodies avx512 = Avx512Bodies();
  WaveTableFixture table(WaveTableFixture::Ramp);
  table.storage[1 + 100] = Nan;
  table.storage[1 + 200] = -0.0f;
  constexpr int N = 29;  // sixteen, eight, five alone (modes 20 and 21); sixteen, eight, four, one
  const std::vector<float> atNan(N, 100.0f / 8192.0f), atMinusZero(N, 200.0f / 8192.0f), atZero(N, 0.0f);
  const std::vector<float> half(N, 0.5f), quarter(N, 0.25f);
  std::vector<float> out(N);
  for (int shift : {0, 30}) {
    avx512.Run(table.Holder(), 21, out.data(), atNan.data(), half.data(), shift, N, false);
    for (int i = 0; i < N; ++i) {
      if (i < 24) {
        EXPECT_TRUE(std::isnan(out[i])) << i;
      } else {
        EXPECT_TRUE(SameBits(out[i], 0.0f)) << i;
      }
    }
    avx512.Run(table.Holder(), 19, out.data(), atNan.data(), half.data(), shift, N, false);
    for (int i = 0; i < N; ++i) EXPECT_TRUE(std::isnan(out[i])) << i;
    for (const std::vector<float>* zero : {&atZero, &atMinusZero}) {
      for (const std::vector<float>* k : {&half, &quarter}) {
        avx512.Run(table.Holder(), 22, out.data(), zero->data(), k->data(), shift, N, false);
        for (int i = 0; i < N - N % 4; ++i) EXPECT_TRUE(SameBits(out[i], 0.0f)) << i;
      }
    }
  }
}

TEST_F(SimdBuildsAvx512Modes, ModeValuesOnARampAndASine) {
  SKIP_WITHOUT_AVX512();
  ExpectGridValues(Avx512Bodies(), "AVX-512", FirstMode, TransformModeCount - 1);
}

}  // namespace

}  // namespace simd_builds_avx512_modes_test
