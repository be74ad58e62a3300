// The wave-table readers and the transformation-mode kernels of each instruction-set build: the
// AVX2 bodies against the SSE2 bodies and the scalar double references, bit for bit where both
// builds round the same operations, the modes' values on a ramp table (whose linear read returns
// the phase it reads), the samples that take the runtime's functions, the chunk edges, and reads
// that stay within the table's guard entries whatever the phases and parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dsp/kernels/ApplyTransformMode.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx2Support.h"
#include "tests/dsp/kernels/ModeReference.h"
#include "tests/dsp/kernels/WaveModeRows.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace simd_builds_wave_test {

namespace {

using S = KernelSlot;
using B = KernelBuild;
using namespace wave_mode_rows;

// The AVX2 kernels run in the audio thread's mode unless a test says otherwise.
class SimdBuildsWave : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

TEST_F(SimdBuildsWave, EveryModeFollowsTheReferenceAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  ExpectModesFollowTheReferenceAndTheLowerBuilds(BodiesOf(B::Avx2), nullptr, 0, TransformModeCount - 1, Counts());
}

// The editors run the modes on the GUI thread, with denormals kept.
TEST(SimdBuildsWaveDefaultMode, EveryModeFollowsTheReferenceAndTheSse2Body) {
  SKIP_WITHOUT_AVX2();
  ExpectModesFollowTheReferenceAndTheLowerBuilds(BodiesOf(B::Avx2), nullptr, 0, TransformModeCount - 1,
                                                 {1, 3, 4, 7, 8, 13, 31, 257, 1025});
}

// Where both builds round the same operations, the AVX2 body gives the SSE2 body's bits: the
// lookup, the offset, the mirror, the sign, the floor, the gate (finite values) and the product.
TEST_F(SimdBuildsWave, ExactStepsGiveTheSse2Bits) {
  SKIP_WITHOUT_AVX2();
  const WaveTableFixture table(WaveTableFixture::Ramp);
  std::mt19937 random(24);
  int round = 0;
  for (int mode : {0, 12, 16, 18, 20, 21, 24}) {
    for (int shift : {0, 30}) {
      for (int count : Counts()) {
        const std::vector<float> phases = CyclePhases(random, count);
        const std::vector<float> parameters = Parameters(random, count, shift, ++round);
        Output avx2(count, 0), sse2(count, 0);
        RunMode(B::Avx2, table.Holder(), mode, avx2.data(), phases.data(), parameters.data(), shift, count, false);
        RunMode(B::Sse2, table.Holder(), mode, sse2.data(), phases.data(), parameters.data(), shift, count, false);
        for (int i = 0; i < count; ++i) {
          const std::vector<float> read = PhasesRead(mode, phases[i], parameters[shift ? 0 : i]);
          if (std::any_of(read.begin(), read.end(), ReadsLastInterval)) continue;
          ASSERT_TRUE(SameBits(avx2[i], sse2[i])) << "mode " << mode << " shift " << shift << " count " << count
                                                  << " sample " << i << ": " << avx2[i] << " against " << sse2[i];
        }
      }
    }
  }
  // The phase ramp's phases and end phase, and the read along it, for any start and increment.
  const std::pair<double, double> ramps[] = {{0.25, 0.5}, {-0.25, 0.001}, {0.9, 1.37}, {3.5, -0.0123}, {0.0, 0.0}};
  for (const auto& [start, increment] : ramps) {
    for (int count : Counts()) {
      Output avx2(count, 1), sse2(count, 1);
      const double a = Body<S::PhaseRamp>(B::Avx2)(avx2.data(), start, increment, count);
      const double s = Body<S::PhaseRamp>(B::Sse2)(sse2.data(), start, increment, count);
      ASSERT_EQ(a, s) << start << " " << increment << " count " << count;
      ASSERT_TRUE(avx2.CanariesIntact());
      for (int i = 0; i < count; ++i) ASSERT_TRUE(SameBits(avx2[i], sse2[i])) << "count " << count << " i " << i;
      ASSERT_EQ(Body<S::WaveReadLinear>(B::Avx2)(table.Holder(), avx2.data(), start, increment, count),
                Body<S::WaveReadLinear>(B::Sse2)(table.Holder(), sse2.data(), start, increment, count));
      ASSERT_TRUE(avx2.CanariesIntact());
      const std::uint32_t c = Accumulator(start), d = Accumulator(increment);
      for (int i = 0; i < count; ++i) {
        if ((c + static_cast<std::uint32_t>(i) * d) >> 19 == 8191) continue;  // the last interval
        ASSERT_TRUE(SameBits(avx2[i], sse2[i])) << "read, count " << count << " i " << i;
      }
    }
  }
}

// The reads and the ramp at their edges, in both builds: entries exactly, the wrap of the last
// interval in groups and tail, the cubic's guard before entry 0, the accumulator's conversions
// and ends, and non-periodic guards changing only the tail.
TEST_F(SimdBuildsWave, ReadersAtTheirEdges) {
  SKIP_WITHOUT_AVX2();
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const WaveTableFixture clamped(WaveTableFixture::ClampedEnds);
  // 13 samples: eight in a group, four in the four-lane group, one alone.
  constexpr int N = 13;
  for (B build : {B::Sse2, B::Avx2}) {
    SCOPED_TRACE(build == B::Avx2 ? "AVX2" : "SSE2");
    std::vector<float> out(N);
    const auto lookup = [&](const WaveTableFixture& t, float phase, bool cubic) {
      const std::vector<float> phases(N, phase);
      (cubic ? Body<S::WaveLookupCubic>(build) : Body<S::WaveLookupLinear>(build))(t.Holder(), out.data(),
                                                                                   phases.data(), N);
    };
    for (bool cubic : {false, true}) {
      for (float phase : {0.0f, 1.0f}) {
        lookup(table, phase, cubic);
        for (float v : out) EXPECT_EQ(v, table.Entry(0)) << phase;
      }
      for (int entry : {1, 100, 4096, 8191}) {
        lookup(table, static_cast<float>(entry) / 8192.0f, cubic);
        for (float v : out) EXPECT_EQ(v, table.Entry(entry)) << entry;
      }
    }
    lookup(table, 8191.5f / 8192.0f, false);
    for (float v : out) EXPECT_NEAR(v, 0.5 * (table.Entry(8191) + table.Entry(0)), 1e-7);
    lookup(table, 0.25f / 8192.0f, true);
    for (float v : out) EXPECT_NEAR(v, table.CubicAt(0, 0.25), 1e-7);
    // Guards that repeat the ends: the groups wrap to entry 0, the sample alone reads the guard.
    lookup(clamped, 8191.5f / 8192.0f, false);
    for (int i = 0; i < N; ++i) {
      const double wrapped = 0.5 * (clamped.Entry(8191) + clamped.Entry(0));
      EXPECT_NEAR(out[i], i < 12 ? wrapped : clamped.Entry(8191), 1e-7) << i;
    }

    // The ramp: each phase c/4294967295 rounded to single, 32 a step and the rest one by one.
    std::vector<float> ramp(70, Canary);
    const auto accumulator = Accumulator;
    const std::pair<double, double> cases[] = {{0.25, 0.5}, {-0.25, 0.5}, {0.25, 1.5}};
    for (const auto& [start, increment] : cases) {
      const std::uint32_t c = accumulator(start), d = accumulator(increment);
      const double end = Body<S::PhaseRamp>(build)(ramp.data(), start, increment, 70);
      for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(ramp[i], static_cast<float>((c + static_cast<std::uint32_t>(i) * d) * CyclesPerUnit)) << i;
      }
      EXPECT_EQ(end, static_cast<double>(static_cast<float>(c + 70u * d) * 2.32830644e-10f));
    }
    EXPECT_EQ(ramp[0], 0.25f);
    EXPECT_EQ(ramp[1], 0.75f);
    float untouched = Canary;
    EXPECT_EQ(Body<S::PhaseRamp>(build)(&untouched, -0.25, 0.5, 0), 0.75);
    EXPECT_EQ(untouched, Canary);
    // The reads along the ramp return every bit of the end accumulator.
    for (auto read : {Body<S::WaveReadLinear>(build), Body<S::WaveReadCubic>(build)}) {
      const std::uint32_t c = accumulator(0.1), d = accumulator(0.013);
      EXPECT_EQ(read(table.Holder(), out.data(), 0.1, 0.013, N), (c + N * d) * CyclesPerUnit);
    }
  }
}

TEST_F(SimdBuildsWave, ModeValuesOnARampAndASine) {
  SKIP_WITHOUT_AVX2();
  ExpectGridValues(BodiesOf(B::Sse2), "SSE2", 0, TransformModeCount - 1);
  ExpectGridValues(BodiesOf(B::Avx2), "AVX2", 0, TransformModeCount - 1);
}

TEST_F(SimdBuildsWave, ChunksContinueTheBlock) {
  SKIP_WITHOUT_AVX2();
  ExpectChunksContinueTheBlock(BodiesOf(B::Avx2), {17, 24, 25, 26, 27, 28, 29});
}

// NaN and signed zeros where the paths treat them differently: the gate keeps a NaN in its
// groups of eight and silences it in its last count mod 8; the sign step inverts NaN and 0 past
// the parameter on both paths; the flip passes a NaN.
TEST_F(SimdBuildsWave, NanAndZeroPerPath) {
  SKIP_WITHOUT_AVX2();
  WaveTableFixture table(WaveTableFixture::Ramp);
  table.storage[1 + 100] = Nan;
  const float atNan = 100.0f / 8192.0f;
  constexpr int N = 13;  // eight lanes, then five alone (modes 18 to 21); eight, four, one (mode 19)
  const std::vector<float> phases(N, atNan);
  const std::vector<float> k(N, 0.0f);
  const std::vector<float> half(N, 0.5f);
  std::vector<float> out(N);
  RunMode(B::Avx2, table.Holder(), 21, out.data(), phases.data(), half.data(), 0, N, false);
  for (int i = 0; i < N; ++i) {
    if (i < 8) {
      EXPECT_TRUE(std::isnan(out[i])) << i;
    } else {
      EXPECT_TRUE(SameBits(out[i], 0.0f)) << i;
    }
  }
  // The SSE2 gate silences it everywhere.
  RunMode(B::Sse2, table.Holder(), 21, out.data(), phases.data(), half.data(), 0, N, false);
  for (int i = 0; i < N; ++i) EXPECT_TRUE(SameBits(out[i], 0.0f)) << i;
  for (B build : {B::Sse2, B::Avx2}) {
    RunMode(build, table.Holder(), 18, out.data(), phases.data(), k.data(), 0, N, false);
    for (int i = 0; i < N; ++i) EXPECT_TRUE(std::isnan(out[i]) && std::signbit(out[i])) << i;
    const std::vector<float> ones(N, 1.0f);
    RunMode(build, table.Holder(), 18, out.data(), ones.data(), k.data(), 0, N, false);
    for (int i = 0; i < N; ++i) EXPECT_TRUE(SameBits(out[i], -0.0f)) << i;
    RunMode(build, table.Holder(), 19, out.data(), phases.data(), half.data(), 0, N, false);
    for (int i = 0; i < N; ++i) EXPECT_TRUE(std::isnan(out[i])) << i;
  }
}

TEST_F(SimdBuildsWave, TailsTakeTheRuntimesFunctions) {
  SKIP_WITHOUT_AVX2();
  ExpectPhaseModeTailsTakeTheRuntimesFunctions(BodiesOf(B::Avx2), {1, 2, 3, 5, 7, 11, 13, 30, 1023});
  std::mt19937 random(4);
  // The power of the values read: the last count mod 4 through exp2f and powf.
  const WaveTableFixture sine(WaveTableFixture::Sine);
  for (int shift : {0, 30}) {
    for (int count : {1, 3, 6, 13, 1023}) {
      const std::vector<float> phases = CyclePhases(random, count);
      const std::vector<float> parameters = Parameters(random, count, shift, count + 1);
      std::vector<float> out(static_cast<std::size_t>(count)), read(static_cast<std::size_t>(count));
      RunMode(B::Avx2, sine.Holder(), 22, out.data(), phases.data(), parameters.data(), shift, count, false);
      RunMode(B::Avx2, sine.Holder(), 0, read.data(), phases.data(), parameters.data(), shift, count, false);
      for (int i = 0; i < count; ++i) {
        const float v = read[static_cast<std::size_t>(i)];
        const float e = std::exp2(std::fmaf(parameters[static_cast<std::size_t>(shift ? 0 : i)], 8.643856f, -4.321928f));
        const float expected = v < 0.0f ? -std::pow(-v, e) : std::pow(v, e);
        if (i >= count - count % 4) {
          ASSERT_TRUE(SameBits(out[i], expected)) << "count " << count << " sample " << i;
        } else {
          ASSERT_NEAR(out[i], expected, 4e-6 + 2e-6 * std::fabs(expected)) << "count " << count << " sample " << i;
        }
      }
    }
  }
  // The quantiser at the end of the cycle with a whole number of steps reads the phase 1 or the
  // float just below it: the start of the period or the last interval's end.
  const WaveTableFixture ramp(WaveTableFixture::Ramp);
  const std::vector<float> ends(13, 1.0f), k(13, 0.5f);
  std::vector<float> out(13);
  RunMode(B::Avx2, ramp.Holder(), 23, out.data(), ends.data(), k.data(), 0, 13, false);
  for (float v : out) EXPECT_TRUE(v >= 0.0f && v <= 1e-3f) << v;
}

TEST_F(SimdBuildsWave, NoReadLeavesTheGuardEntries) {
  SKIP_WITHOUT_AVX2();
  for (B build : {B::Sse2, B::Avx2}) ExpectNoReadOutsideTheInputs(BodiesOf(build), {1, 3, 4, 7, 8, 13, 16, 31, 300});
}

}  // namespace

}  // namespace simd_builds_wave_test
