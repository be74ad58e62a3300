// The wave-table readers and lookups through the kernel table: the phase accumulator's
// conversions, the reads against a double-precision interpolation, and the neighbours the groups
// of four and the remainder take at the two ends of the table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

constexpr double CyclesPerUnit = 2.3283064370807974e-10;

std::vector<float> Ramp(double start, double increment, int count, double* next = nullptr) {
  std::vector<float> output(count);
  const double after = T::Get<S::PhaseRamp>()(output.data(), start, increment, count);
  if (next) *next = after;
  return output;
}

TEST(WaveReaders, PhasesConvertToTheAccumulatorAndBack) {
  // A whole number of cycles changes nothing; a negative phase wraps to the top of the cycle.
  double next125 = 0, next025 = 0;
  EXPECT_EQ(Ramp(1.25, 0.1, 9, &next125), Ramp(0.25, 0.1, 9, &next025));
  EXPECT_EQ(next125, next025);
  WaveTableFixture table(WaveTableFixture::Periodic);
  float untouched = 7.0f;
  EXPECT_EQ(T::Get<S::WaveReadLinear>()(table.Holder(), &untouched, -0.25, 0.1, 0), 3221225473.0 * CyclesPerUnit);
  EXPECT_EQ(T::Get<S::WaveReadCubic>()(table.Holder(), &untouched, -1.25, 0.1, -3), 3221225473.0 * CyclesPerUnit);
  EXPECT_EQ(untouched, 7.0f);
  // Only the increment's fraction counts: 1.5 moves half a cycle (less one unit) per sample, 1 and
  // 0 keep the phase still.
  EXPECT_EQ(Ramp(0.0, 1.5, 3), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(Ramp(0.375, 1.0, 5), std::vector<float>(5, 0.375f));
  EXPECT_EQ(Ramp(0.375, 0.0, 6), std::vector<float>(6, 0.375f));

  // 0.25 converts to 1073741823, so four steps end 3 units short of the cycle: the ramp's
  // single-precision result rounds that to 1, the readers' double result keeps it.
  double next = 0;
  EXPECT_EQ(Ramp(0.0, 0.25, 4, &next), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(next, 1.0);
  float output[4];
  EXPECT_DOUBLE_EQ(T::Get<S::WaveReadLinear>()(table.Holder(), output, 0.0, 0.25, 4), 0.9999999993015081);
  EXPECT_DOUBLE_EQ(T::Get<S::WaveReadCubic>()(table.Holder(), output, 0.0, 0.25, 4), 0.9999999993015081);
  EXPECT_EQ(T::Get<S::PhaseRamp>()(output, 0.5, 0.25, 0), 0.5);

  // Phases that do not convert (NaN, beyond the 32-bit whole part) start at accumulator 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Ramp(nan, nan, 5, &next), std::vector<float>(5, 0.0f));
  EXPECT_EQ(next, 0.0);
  EXPECT_EQ(Ramp(1e300, -1e300, 2), std::vector<float>(2, 0.0f));
}

TEST(WaveReaders, LinearReadAtTheLastAccumulatorUsesTheGuard) {
  WaveTableFixture table(WaveTableFixture::EntryNumbers);
  // −1.5 units truncate to −1: accumulator 4294967295, entry 8191 with the largest fraction.
  float y = 0.0f;
  T::Get<S::WaveReadLinear>()(table.Holder(), &y, -1.5 * CyclesPerUnit, 0.0, 1);
  EXPECT_EQ(y, 8191.0f + 524287.0f / 524288.0f);
}

// A double-precision interpolation of the table along the accumulator, as the readers' contract
// states it: entry p >> 19, fraction (p mod 2^19) / 2^19, periodic neighbours.
std::vector<double> ReadAlong(const WaveTableFixture& table, std::uint32_t p, std::uint32_t d, int count, bool cubic) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i, p += d) {
    const int k = static_cast<int>(p >> 19);
    const double t = (p & 0x7ffff) / 524288.0;
    values.push_back(cubic ? table.CubicAt(k, t) : table.LinearAt(k, t));
  }
  return values;
}

TEST(WaveReaders, ReadsFollowTheAccumulatorAcrossTheCycle) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> phase(-2.0, 2.0);
  for (bool cubic : {false, true}) {
    for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 1000}) {
      const double start = phase(random), increment = phase(random) * 0.01;
      SCOPED_TRACE(testing::Message() << (cubic ? "cubic" : "linear") << " count " << count << " start " << start
                                      << " increment " << increment);
      std::vector<float> output(count);
      const auto reader = cubic ? T::Get<S::WaveReadCubic>() : T::Get<S::WaveReadLinear>();
      const double next = reader(table.Holder(), output.data(), start, increment, count);
      // The accumulators as the contract defines them.
      const auto accumulator = [](double v) {
        const double w = v - std::trunc(v);
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(w * 4294967295.0));
      };
      const std::uint32_t p = accumulator(start), d = accumulator(increment);
      const std::vector<double> expected = ReadAlong(table, p, d, count, cubic);
      for (int i = 0; i < count; ++i) ASSERT_NEAR(output[i], expected[i], 1e-6) << "sample " << i;
      EXPECT_EQ(next, static_cast<std::uint32_t>(p + static_cast<std::uint32_t>(count) * d) * CyclesPerUnit);
      // The ramp gives the same positions in cycles.
      const std::vector<float> phases = Ramp(start, increment, count);
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(phases[i], static_cast<float>(static_cast<std::uint32_t>(p + i * d) * CyclesPerUnit)) << i;
      }
    }
  }
}

// Five reads at one position (in entries): four in a group, one in the remainder.
std::vector<float> FiveAt(const WaveTableFixture& table, S slot, double position) {
  std::vector<float> output(5);
  const double start = position / 8192.0;
  if (slot == S::WaveReadCubic) {
    // Half a unit above the position's accumulator, which the conversion truncates to it.
    T::Get<S::WaveReadCubic>()(table.Holder(), output.data(), (position * 524288.0 + 0.5) / 4294967295.0, 1.0, 5);
  } else {
    const std::vector<float> phases(5, static_cast<float>(start));
    const auto lookup = slot == S::WaveLookupCubic ? T::Get<S::WaveLookupCubic>() : T::Get<S::WaveLookupLinear>();
    lookup(table.Holder(), output.data(), phases.data(), 5);
  }
  return output;
}

TEST(WaveReaders, GroupsWrapTheNeighboursAtTheEndsAndTheRemainderReadsTheGuards) {
  const WaveTableFixture periodic(WaveTableFixture::Periodic);
  const WaveTableFixture clamped(WaveTableFixture::ClampedEnds);
  struct Row {
    S slot;
    double position;
  };
  // The linear read has no neighbour before its entry, so only entry 8191 depends on the rule.
  const Row rows[] = {{S::WaveReadCubic, 0.25},    {S::WaveReadCubic, 8191.5},  {S::WaveLookupCubic, 0.25},
                      {S::WaveLookupCubic, 8191.5}, {S::WaveLookupLinear, 8191.5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "slot " << static_cast<int>(row.slot) << " at entry " << row.position);
    const bool linear = row.slot == S::WaveLookupLinear;
    const int k = static_cast<int>(row.position);
    const double t = row.position - k;
    // Periodic guards: groups and remainder agree.
    const std::vector<float> same = FiveAt(periodic, row.slot, row.position);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(same[i], linear ? periodic.LinearAt(k, t) : periodic.CubicAt(k, t), 1e-6) << i;
    }
    // The AVX2 cubic groups its fused steps otherwise than the sample alone does.
    const bool avx2 = GetCPULevel() >= 8;
    if (avx2 && !linear) {
      EXPECT_NEAR(same[4], same[0], 1e-7);
    } else {
      EXPECT_EQ(same[4], same[0]);
    }
    // Clamped guards: the remainder reads them; the groups of the accumulator read and of the
    // linear lookup take the other end of the table, those of the cubic lookup the guards too. The
    // AVX2 lookups wrap in every group, and its accumulator reads run groups of eight, so all
    // five samples are its remainder.
    const std::vector<float> values = FiveAt(clamped, row.slot, row.position);
    const double fromGuards = linear ? clamped.Entry(k) + (clamped.Entry(k + 1) - clamped.Entry(k)) * t
                                     : [&] {
                                         const float* e = clamped.entry0 + k;
                                         const double a = e[-1], b = e[0], c = e[1], d = e[2];
                                         return b + t * (0.5 * (c - a) + t * ((a - 2.5 * b + 2.0 * c - 0.5 * d) +
                                                                              t * (0.5 * (d - a) + 1.5 * (b - c))));
                                       }();
    const double wrapped = linear ? clamped.LinearAt(k, t) : clamped.CubicAt(k, t);
    EXPECT_GT(std::fabs(fromGuards - wrapped), 1e-3);
    EXPECT_NEAR(values[4], fromGuards, 1e-6);
    const double groups = (avx2 ? row.slot == S::WaveReadCubic : row.slot == S::WaveLookupCubic) ? fromGuards : wrapped;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(values[i], groups, 1e-6) << i;
  }
}

TEST(WaveReaders, LookupsReadTheTableAtPhases) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  std::mt19937 random(9);
  std::uniform_real_distribution<float> phase(0.0f, 3.0f);
  for (int count : {1, 3, 4, 6, 257}) {
    std::vector<float> phases(count);
    for (float& x : phases) x = phase(random);
    phases[0] = 0.5f;  // exactly entry 4096
    for (bool cubic : {false, true}) {
      SCOPED_TRACE(testing::Message() << (cubic ? "cubic" : "linear") << " count " << count);
      std::vector<float> output(count);
      (cubic ? T::Get<S::WaveLookupCubic>() : T::Get<S::WaveLookupLinear>())(table.Holder(), output.data(),
                                                                            phases.data(), count);
      for (int i = 0; i < count; ++i) ASSERT_NEAR(output[i], table.At(phases[i], cubic), 1e-6) << "sample " << i;
      EXPECT_EQ(output[0], table.Entry(4096));
      // In place, as the mode kernels use them.
      std::vector<float> inPlace = phases;
      (cubic ? T::Get<S::WaveLookupCubic>() : T::Get<S::WaveLookupLinear>())(table.Holder(), inPlace.data(),
                                                                            inPlace.data(), count);
      EXPECT_EQ(inPlace, output);
    }
  }
}

}  // namespace
