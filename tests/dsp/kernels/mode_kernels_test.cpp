// The 30 waveform transformation modes through the mode switch: every mode against the scalar
// double reference over counts that exercise the groups, the remainder and the chunk edges, the
// modes' identity points, and reads that stay inside the table for parameters and phases outside
// their ranges.

#include "dsp/kernels/ApplyTransformMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"
#include "tests/dsp/kernels/ModeReference.h"
#include "tests/dsp/kernels/WaveTableFixture.h"

namespace {

struct ModeRow {
  int mode;
  std::string name;
  // Largest distance from the reference for the table's values in −1 … 1: a few float units in
  // the last place of the phase the table is read at, times the table's slope. Looser where the
  // phase reaches 16 or 17 cycles (modes 4 to 10 and 28), where a division by 1 − b or 1 − w
  // down to 0.01 magnifies the rounding of b and w (modes 1, 13 and 14), and for mode 29, which
  // reads the table at a phase made of a value read.
  double tolerance;
};

void PrintTo(const ModeRow& row, std::ostream* os) { *os << "mode " << row.mode << " " << row.name; }

const ModeRow Modes[] = {
    {0, "WaveLookup", 1e-6},
    {1, "ModeSkew", 1e-5},
    {2, "ModeBend", 4e-6},
    {3, "ModeCompress", 4e-6},
    {4, "ModeMultiply", 3e-5},
    {5, "ModeMultiplyTapered", 3e-5},
    {6, "ModeMultiplyHann", 3e-5},
    {7, "ModeRingSine", 3e-5},
    {8, "ModeAccelerate", 3e-5},
    {9, "ModeAccelerateTapered", 3e-5},
    {10, "ModeAccelerateHann", 3e-5},
    {11, "ModeSCurve", 2e-6},
    {12, "ModeShift", 2e-6},
    {13, "ModeSplitCycle", 3e-5},
    {14, "ModeSkewMirrored", 3e-5},
    {15, "ModeBendMirrored", 6e-6},
    {16, "ModeMirrorAfter", 1e-6},
    {17, "ModeBlendReversed", 1e-6},
    {18, "ModeInvertAfter", 1e-6},
    {19, "ModeFoldTop", 1e-6},
    {20, "ModeFloorClip", 1e-6},
    {21, "ModeGate", 1e-6},
    {22, "ModePowerShape", 4e-6},
    {23, "ModeQuantizePhase", 4e-6},
    {24, "ModeRingShifted", 2e-6},
    {25, "ModeRingReversed", 2e-6},
    {26, "ModeSelfShape", 2e-6},
    {27, "ModeSelfShapeTwice", 3e-6},
    {28, "ModeSelfPhase", 4e-5},
    {29, "ModeSelfPhaseTwice", 2e-4},
};

std::vector<float> RandomPhases(std::mt19937& random, int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> phases(count);
  for (float& x : phases) x = unit(random);
  return phases;
}

std::vector<float> Render(const WaveTableFixture& table, int mode, const std::vector<float>& phases,
                          const std::vector<float>& parameters, int shift, bool cubic) {
  std::vector<float> output(phases.size());
  ApplyTransformMode(table.Holder(), mode, output.data(), phases.data(), parameters.data(), shift,
                     static_cast<int>(phases.size()), cubic);
  return output;
}

TEST(ModeKernels, EveryModeFollowsTheReference) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  std::mt19937 random(17);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const ModeRow& row : Modes) {
    int nearSteps = 0, samples = 0;
    for (bool cubic : {false, true}) {
      for (int count : {1, 2, 3, 4, 5, 255, 256, 257, 1000}) {
        const std::vector<float> phases = RandomPhases(random, count);
        // Each p as one parameter for the block (shift 30) and as one per sample (shift 0), then
        // random parameters per sample.
        struct Case {
          float p;
          int shift;
        };
        std::vector<Case> cases;
        for (float p : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
          cases.push_back({p, 30});
          cases.push_back({p, 0});
        }
        cases.push_back({-1.0f, 0});
        for (const Case& c : cases) {
          std::vector<float> parameters(c.shift == 30 ? 1 : count, c.p);
          if (c.p < 0.0f) {
            for (float& p : parameters) p = unit(random);
          }
          SCOPED_TRACE(testing::Message() << testing::PrintToString(row) << (cubic ? " cubic" : " linear")
                                          << " count " << count << " shift " << c.shift << " p "
                                          << (c.p < 0.0f ? std::string("random") : std::to_string(c.p)));
          const std::vector<float> output = Render(table, row.mode, phases, parameters, c.shift, cubic);
          std::vector<mode_reference::Sample> expected(count);
          mode_reference::ReferenceBlockOf(row.mode)(table, expected.data(), phases.data(), parameters.data(),
                                                     c.shift, count, cubic);
          for (int i = 0; i < count; ++i) {
            if (expected[i].nearStep) {
              ++nearSteps;
              continue;
            }
            ++samples;
            const double error = std::fabs(output[i] - expected[i].value);
            ASSERT_LE(error, row.tolerance) << "sample " << i << " phase " << phases[i] << " parameter "
                                            << parameters[c.shift == 30 ? 0 : i] << ": " << output[i] << " against "
                                            << expected[i].value;
          }
        }
      }
    }
    // Steps are rare: nearly every sample is checked.
    EXPECT_LT(nearSteps, samples / 1000 + 1) << testing::PrintToString(row);
  }
}

std::vector<float> Lookup(const WaveTableFixture& table, const std::vector<float>& phases, bool cubic) {
  return Render(table, 0, phases, {}, 0, cubic);
}

TEST(ModeKernels, IdentityPoints) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  std::mt19937 random(23);
  const std::vector<float> phases = RandomPhases(random, 37);
  struct Row {
    int mode;
    float p;
    bool exact;  // false: equal within the rounding of the mode's own arithmetic
  };
  const Row rows[] = {{2, 0.5f, true},  {11, 0.5f, false}, {22, 0.5f, true},  {3, 1.0f, false}, {4, 0.0f, true},
                      {16, 1.0f, true}, {18, 1.0f, true},  {21, 0.0f, true},  {26, 0.0f, true}, {27, 0.0f, true}};
  for (bool cubic : {false, true}) {
    const std::vector<float> plain = Lookup(table, phases, cubic);
    for (const Row& row : rows) {
      for (int shift : {0, 30}) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " at " << row.p << " shift " << shift
                                        << (cubic ? " cubic" : " linear"));
        const std::vector<float> output =
            Render(table, row.mode, phases, std::vector<float>(shift ? 1 : phases.size(), row.p), shift, cubic);
        // The AVX2 build's powers are inline series, exact only in the samples after its groups.
        const bool seriesPower = GetCPULevel() >= 8 && (row.mode == 2 || row.mode == 22);
        if (row.exact && !seriesPower) {
          EXPECT_EQ(output, plain);
        } else {
          for (std::size_t i = 0; i < phases.size(); ++i) EXPECT_NEAR(output[i], plain[i], 2e-6) << i;
        }
      }
    }
    // Mode 12 moves by whole cycles at p = 1 (rounding the phase to the grid of 1 … 2).
    const std::vector<float> once = Render(table, 12, phases, {1.0f}, 30, cubic);
    for (std::size_t i = 0; i < phases.size(); ++i) EXPECT_NEAR(once[i], plain[i], 2e-6) << i;
    // Modes 26 and 27 at p = 1 give the re-read values alone.
    std::vector<float> reread = plain;
    for (int reads = 1; reads <= 2; ++reads) {
      for (float& v : reread) v = std::clamp(0.5f * v + 0.5f, 0.0f, 1.0f);
      reread = Lookup(table, reread, cubic);
      const std::vector<float> output = Render(table, 25 + reads, phases, {1.0f}, 30, cubic);
      for (std::size_t i = 0; i < phases.size(); ++i) EXPECT_NEAR(output[i], reread[i], 1e-6) << reads << " " << i;
    }
  }
}

TEST(ModeKernels, ClipsAndSigns) {
  // Values beyond −1 … 1: mode 20 at p = 0 lifts everything below −1 to −1.
  WaveTableFixture loud(WaveTableFixture::Periodic);
  for (float& v : loud.storage) v *= 3.0f;
  std::mt19937 random(29);
  const std::vector<float> phases = RandomPhases(random, 41);
  const std::vector<float> plain = Lookup(loud, phases, false);
  const std::vector<float> clipped = Render(loud, 20, phases, {0.0f}, 30, false);
  int lifted = 0;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(clipped[i], std::max(plain[i], -1.0f)) << i;
    lifted += plain[i] < -1.0f;
  }
  EXPECT_GT(lifted, 0);
  // Mode 18 flips the sign bit past p, so a zero there becomes −0, in the groups and one at a time.
  WaveTableFixture silent(WaveTableFixture::Periodic);
  for (float& v : silent.storage) v = 0.0f;
  const std::vector<float> inverted = Render(silent, 18, std::vector<float>(5, 0.5f), {0.25f}, 30, true);
  for (float v : inverted) EXPECT_TRUE(v == 0.0f && std::signbit(v));
}

TEST(ModeKernels, ModesOutsideTheRangeAndEmptyBlocksWriteNothing) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const std::vector<float> phases(8, 0.3f);
  const float parameter = 0.5f;
  for (int mode : {-1, 30, 1000}) {
    std::vector<float> output(8, 7.0f);
    ApplyTransformMode(table.Holder(), mode, output.data(), phases.data(), &parameter, 30, 8, true);
    EXPECT_EQ(output, std::vector<float>(8, 7.0f)) << mode;
  }
  // A count of 0 or less neither writes nor reads the holder.
  const float* const* noTable = nullptr;
  for (int mode = 0; mode < TransformModeCount; ++mode) {
    for (int count : {0, -5}) {
      float untouched = 7.0f;
      ApplyTransformMode(noTable, mode, &untouched, phases.data(), &parameter, 0, count, mode % 2 == 0);
      EXPECT_EQ(untouched, 7.0f) << mode;
    }
  }
}

// The table is allocated at exactly its 8192 entries and three guards, so the address sanitizer
// stops any read beside it.
TEST(ModeKernels, ReadsStayInsideTheTableForAnyParameterAndPhase) {
  const WaveTableFixture table(WaveTableFixture::Periodic);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> phases = {nan, -0.5f, 0.0f, 0.999f, 1.0f, 17.0f, -inf, inf, 1e30f, -3e9f, 0.25f, nan, 0.75f};
  std::mt19937 random(31);
  for (float x : RandomPhases(random, 300)) phases.push_back(x);
  const int count = static_cast<int>(phases.size());
  std::vector<float> output(count);
  for (float parameter : {-3.0f, 2.0f, nan, inf, -inf, 1e30f}) {
    for (int mode = 0; mode < TransformModeCount; ++mode) {
      for (bool cubic : {false, true}) {
        ApplyTransformMode(table.Holder(), mode, output.data(), phases.data(), &parameter, 30, count, cubic);
        // Per-sample parameters out of range too, at counts that leave a remainder.
        std::vector<float> parameters(count, parameter);
        ApplyTransformMode(table.Holder(), mode, output.data(), phases.data(), parameters.data(), 0, count - 2,
                           cubic);
      }
    }
  }
  // And the readers along accumulators that do not convert.
  for (double start : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, -0.999999999}) {
    for (double increment : {std::numeric_limits<double>::quiet_NaN(), 1e20, -0.3}) {
      SimdKernelTable::Get<KernelSlot::WaveReadLinear>()(table.Holder(), output.data(), start, increment, count);
      SimdKernelTable::Get<KernelSlot::WaveReadCubic>()(table.Holder(), output.data(), start, increment, count);
    }
  }
}

}  // namespace
