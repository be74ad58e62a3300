// The AVX-512 bodies of the wave-table readers and of transformation modes 1 to 18 against the
// AVX2 and SSE2 bodies and the double reference: the AVX2 bits where both builds round the same
// operations (the reads with periodic guards, the products, windows, sines, offsets, mirrors and
// signs), the reference's distance where the sixteen lanes start their quotients from the finer
// reciprocal estimate or sum their logarithm in another order; where the groups end and the
// single samples begin, which samples take the runtime's functions, and reads that stay within
// the table's guard entries and the inputs whatever the phases and parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/PlatformDenormals.h"
#include "tests/dsp/kernels/Avx512Support.h"
#include "tests/dsp/kernels/ModeReference.h"
#include "tests/dsp/kernels/WaveModeRows.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace simd_builds_avx512_wave_test {

namespace {

using B = KernelBuild;
using namespace wave_mode_rows;

// The modes of slots 5 to 22; mode 0 is the lookup of slots 0 and 1.
constexpr int LastMode = 18;

WaveBodies Avx512Bodies() {
  return WaveBodiesFrom([]<KernelSlot Slot>() { return Avx512Body<Slot>(); });
}

class SimdBuildsAvx512Wave : public testing::Test {
 protected:
  platform::DenormalGuard flushed;
};

TEST_F(SimdBuildsAvx512Wave, EveryModeFollowsTheAvx2AndSse2BodiesAndTheReference) {
  SKIP_WITHOUT_AVX512();
  const WaveBodies avx2 = BodiesOf(B::Avx2);
  std::vector<int> counts = Counts();
  counts.insert(counts.end(), {127, 128, 129});
  ExpectModesFollowTheReferenceAndTheLowerBuilds(Avx512Bodies(), &avx2, 0, LastMode, counts);
}

// The editors run the modes on the GUI thread, with denormals kept.
TEST(SimdBuildsAvx512WaveDefaultMode, EveryModeFollowsTheAvx2AndSse2BodiesAndTheReference) {
  SKIP_WITHOUT_AVX512();
  const WaveBodies avx2 = BodiesOf(B::Avx2);
  ExpectModesFollowTheReferenceAndTheLowerBuilds(Avx512Bodies(), &avx2, 0, LastMode,
                                                 {1, 3, 4, 15, 16, 17, 28, 31, 47, 257, 1025});
}

TEST_F(SimdBuildsAvx512Wave, EveryShiftGathersTheAvx2BodysParameters) {
  SKIP_WITHOUT_AVX512();
  ExpectEveryShiftGivesTheAvx2Parameters(Avx512Bodies(), 1, LastMode);
}

// The lookups run sixteen lanes a group, then one group of eight and one of four, then the last
// count mod 4 alone; the reads along the accumulator take their last count mod 16 alone. With
// guards that repeat the ends, a phase in the last interval tells which: the lanes wrap to entry
// 0, a sample alone reads the guards.
TEST_F(SimdBuildsAvx512Wave, GroupsEndWhereTheSingleSamplesBegin) {
  SKIP_WITHOUT_AVX512();
  const WaveTableFixture clamped(WaveTableFixture::ClampedEnds);
  const WaveBodies avx512 = Avx512Bodies();
  const auto cubicThrough = [](double a, double b, double c, double d, double t) {
    return b + t * (0.5 * (c - a) + t * ((a - 2.5 * b + 2.0 * c - 0.5 * d) + t * (0.5 * (d - a) + 1.5 * (b - c))));
  };
  const auto expectedAt = [&](double f, bool cubic, bool alone) {
    const double before = clamped.Entry(8190), last = clamped.Entry(8191);
    const double next = alone ? clamped.Entry(8192) : clamped.Entry(0);
    const double after = alone ? clamped.Entry(8193) : clamped.Entry(1);
    return cubic ? cubicThrough(before, last, next, after, f) : last + f * (next - last);
  };
  for (bool cubic : {false, true}) {
    for (int count : {3, 4, 7, 8, 13, 15, 16, 17, 24, 28, 31, 47, 63}) {
      SCOPED_TRACE(testing::Message() << (cubic ? "cubic" : "linear") << " count " << count);
      const std::vector<float> phases(static_cast<std::size_t>(count), 8191.5f / 8192.0f);
      Output out(count, 1);
      (cubic ? avx512.lookupCubic : avx512.lookupLinear)(clamped.Holder(), out.data(), phases.data(), count);
      ASSERT_TRUE(out.CanariesIntact());
      for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(out[i], expectedAt(0.5, cubic, i >= count - count % 4), 1e-6) << "lookup sample " << i;
      }
      const double start = 8191.5 / 8192.0;
      const double f = static_cast<double>(Accumulator(start) & ((1u << 19) - 1)) / 524288.0;
      const double end = (cubic ? avx512.readCubic : avx512.readLinear)(clamped.Holder(), out.data(), start, 0.0, count);
      EXPECT_EQ(end, Accumulator(start) * CyclesPerUnit);
      ASSERT_TRUE(out.CanariesIntact());
      for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(out[i], expectedAt(f, cubic, i >= count - count % 16), 1e-6) << "read sample " << i;
      }
    }
  }
}

// The phase ramp (sixty-four phases a step, then one by one) and the reads along it give the
// AVX2 bits with periodic guards: the cubic read only where both builds compute the sample the
// same way (both in lanes, or both alone; the lanes and the single samples group the cubic
// differently), within rounding elsewhere.
TEST_F(SimdBuildsAvx512Wave, RampAndReadsGiveTheAvx2Bits) {
  SKIP_WITHOUT_AVX512();
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const WaveBodies avx512 = Avx512Bodies(), avx2 = BodiesOf(B::Avx2);
  std::vector<int> counts = Counts();
  counts.insert(counts.end(), {127, 128, 129});
  const std::pair<double, double> ramps[] = {{0.25, 0.5}, {-0.25, 0.001}, {0.9, 1.37}, {3.5, -0.0123}, {0.0, 0.0}};
  for (const auto& [start, increment] : ramps) {
    for (int count : counts) {
      SCOPED_TRACE(testing::Message() << "start " << start << " increment " << increment << " count " << count);
      Output wide(count, 1), eight(count, 1);
      ASSERT_EQ(avx512.phaseRamp(wide.data(), start, increment, count),
                avx2.phaseRamp(eight.data(), start, increment, count));
      ASSERT_TRUE(wide.CanariesIntact());
      for (int i = 0; i < count; ++i) ASSERT_TRUE(SameBits(wide[i], eight[i])) << "ramp sample " << i;
      ASSERT_EQ(avx512.readLinear(table.Holder(), wide.data(), start, increment, count),
                avx2.readLinear(table.Holder(), eight.data(), start, increment, count));
      for (int i = 0; i < count; ++i) ASSERT_TRUE(SameBits(wide[i], eight[i])) << "linear sample " << i;
      ASSERT_EQ(avx512.readCubic(table.Holder(), wide.data(), start, increment, count),
                avx2.readCubic(table.Holder(), eight.data(), start, increment, count));
      ASSERT_TRUE(wide.CanariesIntact());
      for (int i = 0; i < count; ++i) {
        const bool sameWay = i < count - count % 16 || i >= count - count % 8;
        if (sameWay) {
          ASSERT_TRUE(SameBits(wide[i], eight[i])) << "cubic sample " << i << ": " << wide[i] << " " << eight[i];
        } else {
          ASSERT_NEAR(wide[i], eight[i], 1e-6) << "cubic sample " << i;
        }
      }
    }
  }
  float untouched = Canary;
  EXPECT_EQ(avx512.phaseRamp(&untouched, -0.25, 0.5, 0), 0.75);
  EXPECT_EQ(untouched, Canary);
  std::vector<float> ramp(65);
  avx512.phaseRamp(ramp.data(), -0.25, 0.5, 65);
  EXPECT_EQ(ramp[0], 0.75f);
  EXPECT_EQ(ramp[1], 0.25f);
  EXPECT_EQ(ramp[64], 0.75f);
}

TEST_F(SimdBuildsAvx512Wave, ModeValuesOnARampAndASine) {
  SKIP_WITHOUT_AVX512();
  ExpectGridValues(Avx512Bodies(), "AVX-512", 0, LastMode);
}

// The gathered steps leave fewer than four samples, which the kernels compute with the runtime's
// functions: 31 samples at shift 30 are one group of sixteen, one of eight and one of four, and
// three alone.
TEST_F(SimdBuildsAvx512Wave, TailsTakeTheRuntimesFunctions) {
  SKIP_WITHOUT_AVX512();
  ExpectPhaseModeTailsTakeTheRuntimesFunctions(Avx512Bodies(),
                                              {1, 2, 3, 5, 7, 11, 13, 15, 17, 20, 27, 30, 31, 47, 1023});
}

TEST_F(SimdBuildsAvx512Wave, ChunksContinueTheBlock) {
  SKIP_WITHOUT_AVX512();
  ExpectChunksContinueTheBlock(Avx512Bodies(), {17});
}

// The sign step inverts past the parameter under a mask in groups of sixteen and eight and alone
// after them: a NaN read and a zero become their negatives on every path.
TEST_F(SimdBuildsAvx512Wave, SignStepInvertsNanAndZeroOnEveryPath) {
  SKIP_WITHOUT_AVX512();
  WaveTableFixture table(WaveTableFixture::Ramp);
  table.storage[1 + 100] = Nan;
  const WaveBodies avx512 = Avx512Bodies();
  for (int shift : {0, 30}) {
    for (int count : {13, 40, 45}) {
      const std::vector<float> atNan(static_cast<std::size_t>(count), 100.0f / 8192.0f);
      const std::vector<float> ones(static_cast<std::size_t>(count), 1.0f);
      const std::vector<float> zero(static_cast<std::size_t>(count), 0.0f);
      std::vector<float> out(static_cast<std::size_t>(count));
      avx512.Run(table.Holder(), 18, out.data(), atNan.data(), zero.data(), shift, count, false);
      for (int i = 0; i < count; ++i) EXPECT_TRUE(std::isnan(out[i]) && std::signbit(out[i])) << count << " " << i;
      avx512.Run(table.Holder(), 18, out.data(), ones.data(), zero.data(), shift, count, false);
      for (int i = 0; i < count; ++i) EXPECT_TRUE(SameBits(out[i], -0.0f)) << count << " " << i;
      // p = k keeps the sign.
      avx512.Run(table.Holder(), 18, out.data(), ones.data(), ones.data(), shift, count, false);
      for (int i = 0; i < count; ++i) EXPECT_TRUE(SameBits(out[i], 0.0f)) << count << " " << i;
    }
  }
}

TEST_F(SimdBuildsAvx512Wave, NoReadLeavesTheGuardEntriesOrTheInputs) {
  SKIP_WITHOUT_AVX512();
  ExpectNoReadOutsideTheInputs(Avx512Bodies(), {1, 3, 4, 7, 8, 13, 15, 16, 17, 31, 32, 47, 300});
}

}  // namespace

}  // namespace simd_builds_avx512_wave_test
