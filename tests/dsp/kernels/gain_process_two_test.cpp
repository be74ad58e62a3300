// The two-channel kernel that makes a gain section's state-variable factors as it runs, against
// the two passes it replaces (the closed-form rows of every sample, then the two channels through
// them) in the same build: the same outputs and records bit for bit, over fast attacks, slow
// releases and gains that swing across the whole range, at the edges of frequency and Q, in blocks
// whose lengths fall about where the frame's loops hand over and its ring of factors wraps; and
// nothing written where it declines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"

namespace gain_process_two_test {

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

std::vector<KernelBuild> Builds() {
  std::vector<KernelBuild> builds = {KernelBuild::Sse2};
  if (HostCPULevel() >= 8) builds.push_back(KernelBuild::Avx2);
  return builds;
}

// A gain curve in dB over count samples.
struct Curve {
  const char* name;
  double (*at)(int j);
};

const Curve kCurves[] = {
    {"fast attack", [](int j) { return j < 3 ? 0.0 : -48.0 * std::min(1.0, (j - 3) / 6.0); }},
    {"slow release", [](int j) { return -24.0 + 24.0 * (1.0 - std::exp(-j / 3000.0)); }},
    {"swing", [](int j) { return 48.0 * std::sin(j * 0.9); }},
    {"boost", [](int j) { return 48.0 - 0.01 * j; }},
};

std::vector<float> Noise(int count, unsigned seed) {
  std::vector<float> out(count);
  for (float& x : out) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  return out;
}

bool SameBits(const YFilterSectionState& a, const YFilterSectionState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(GainProcessTwo, GivesTheRowsPassesOutputsAndRecordsBitForBit) {
  const double places[][3] = {{2.0, 48000.0, 0.025}, {1000.0, 48000.0, 0.7071}, {23900.0, 48000.0, 100.0},
                              {20.0, 192000.0, 40.0}};
  for (const KernelBuild build : Builds()) {
    auto* const fused = T::Slot<S::StateVariableGainProcessTwoFloat>::Candidate(build);
    auto* const rowsOf = T::Slot<S::StateVariableGainRows>::Candidate(build);
    auto* const run = T::Slot<S::StateVariableRowsProcessTwoFloat>::Candidate(build);
    for (const int type : {YFilterSection::Peak, YFilterSection::LowShelf, YFilterSection::HighShelf}) {
      for (const auto& place : places) {
        YFilterSection section;
        section.Design(type, 0.0, place[0], place[1], place[2]);
        for (const Curve& curve : kCurves) {
          for (const int count : {1, 2, 3, 4, 8, 17, 18, 19, 20, 21, 64, 65, 66, 67, 512}) {
            for (const bool oneArray : {false, true}) {
              SCOPED_TRACE(testing::Message() << "build " << static_cast<int>(build) << ", type " << type << " at "
                                              << place[0] << " Hz, Q " << place[2] << ", " << curve.name << ", count "
                                              << count << (oneArray ? ", one array" : ""));
              std::vector<double> factors(count);
              for (int j = 0; j < count; ++j) factors[j] = std::pow(10.0, curve.at(j) / 40.0);
              std::vector<float> first = Noise(count, 3), second = Noise(count, 4);
              // Memories from another design, which both carry over to the first sample's.
              YFilterSectionState records[2] = {{0.25, -0.5, 0.2, -0.45, 0.3, 1.1}, {-0.1, 0.4, -0.2, 0.3, 0.3, 1.1}};
              std::vector<float> expected[2] = {first, second};
              YFilterSectionState expectedRecords[2] = {records[0], records[1]};
              std::vector<double> rows(6 * count);
              ASSERT_EQ(rowsOf(&section, factors.data(), count, rows.data()), 1);
              float* const other = oneArray ? expected[0].data() : expected[1].data();
              run(rows.data(), count, &expectedRecords[0], &expectedRecords[1], expected[0].data(), other);
              float* const otherOurs = oneArray ? first.data() : second.data();
              ASSERT_EQ(fused(&section, factors.data(), count, &records[0], &records[1], first.data(), otherOurs), 1);
              EXPECT_EQ(std::memcmp(first.data(), expected[0].data(), count * sizeof(float)), 0);
              if (!oneArray) {
                EXPECT_EQ(std::memcmp(second.data(), expected[1].data(), count * sizeof(float)), 0);
              }
              EXPECT_TRUE(SameBits(records[0], expectedRecords[0]));
              EXPECT_TRUE(SameBits(records[1], expectedRecords[1]));
            }
          }
        }
      }
    }
  }
}

// Two channels whose arrays overlap without being one run as the rows passes run them, whichever
// comes first in memory: only channels apart may take the frame that runs them a sample apart.
TEST(GainProcessTwo, ChannelsThatOverlapRunAsTheRowsPassesRunThem) {
  for (const KernelBuild build : Builds()) {
    auto* const fused = T::Slot<S::StateVariableGainProcessTwoFloat>::Candidate(build);
    auto* const rowsOf = T::Slot<S::StateVariableGainRows>::Candidate(build);
    auto* const run = T::Slot<S::StateVariableRowsProcessTwoFloat>::Candidate(build);
    YFilterSection section;
    section.Design(YFilterSection::Peak, 0.0, 1000.0, 48000.0, 0.7071);
    for (const int count : {1, 2, 3, 4, 5, 17, 18, 19, 64, 65}) {
      for (const int offset : {1, 2, 3, -1, -4, count - 1, 1 - count}) {
        if (offset == 0) continue;
        SCOPED_TRACE(testing::Message() << "build " << static_cast<int>(build) << ", count " << count
                                        << ", second channel at " << offset);
        std::vector<double> factors(count);
        for (int j = 0; j < count; ++j) factors[j] = std::pow(10.0, kCurves[2].at(j) / 40.0);
        const int span = count + std::abs(offset);
        const int firstAt = offset < 0 ? -offset : 0;
        std::vector<float> ours = Noise(span, 7);
        std::vector<float> expected = ours;
        YFilterSectionState records[2] = {{0.25, -0.5, 0.2, -0.45, 0.3, 1.1}, {-0.1, 0.4, -0.2, 0.3, 0.3, 1.1}};
        YFilterSectionState expectedRecords[2] = {records[0], records[1]};
        std::vector<double> rows(6 * count);
        ASSERT_EQ(rowsOf(&section, factors.data(), count, rows.data()), 1);
        run(rows.data(), count, &expectedRecords[0], &expectedRecords[1], expected.data() + firstAt,
            expected.data() + firstAt + offset);
        ASSERT_EQ(fused(&section, factors.data(), count, &records[0], &records[1], ours.data() + firstAt,
                        ours.data() + firstAt + offset),
                  1);
        EXPECT_EQ(std::memcmp(ours.data(), expected.data(), span * sizeof(float)), 0);
        EXPECT_TRUE(SameBits(records[0], expectedRecords[0]));
        EXPECT_TRUE(SameBits(records[1], expectedRecords[1]));
      }
    }
  }
}

// Factors outside the reach known to be stable, and a type without the closed form, leave the
// work to the rows passes, which mask each sample's stability: the kernel writes nothing.
TEST(GainProcessTwo, DeclinesWhatItCannotDesignSafely) {
  YFilterSection peak;
  peak.Design(YFilterSection::Peak, 0.0, 1000.0, 48000.0, 1.0);
  YFilterSection lowPass;
  lowPass.Design(YFilterSection::LowPass, 0.0, 1000.0, 48000.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const YFilterSection* section;
    std::vector<double> factors;
  };
  std::vector<Case> cases = {{&peak, {1.0, 0.0, 1.0}},   {&peak, {1.0, 1.0, nan}},   {&peak, {1e30, 1.0, 1.0}},
                             {&peak, {1.0, 1.0, -2.0}},  {&lowPass, {1.0, 1.0, 1.0}}};
  // One factor out of reach at each place of blocks whose checks take four factors a step, then
  // two, then one.
  const double inf = std::numeric_limits<double>::infinity();
  for (const double outlier : {nan, inf, -inf, 0.0, 1e-30, 1e30}) {
    for (const int count : {4, 7, 12}) {
      for (int at = 0; at < count; ++at) {
        std::vector<double> factors(count, 1.0);
        factors[at] = outlier;
        cases.push_back({&peak, factors});
      }
    }
  }
  for (const KernelBuild build : Builds()) {
    auto* const fused = T::Slot<S::StateVariableGainProcessTwoFloat>::Candidate(build);
    for (const Case& c : cases) {
      const int count = static_cast<int>(c.factors.size());
      std::vector<float> first = Noise(count, 5), second = Noise(count, 6);
      const std::vector<float> before[2] = {first, second};
      YFilterSectionState records[2] = {{0.25, -0.5, 0.2, -0.45, 0.3, 1.1}, {}};
      const YFilterSectionState recordsBefore[2] = {records[0], records[1]};
      EXPECT_EQ(fused(c.section, c.factors.data(), count, &records[0], &records[1], first.data(), second.data()), 0);
      EXPECT_EQ(first, before[0]);
      EXPECT_EQ(second, before[1]);
      EXPECT_TRUE(SameBits(records[0], recordsBefore[0]));
      EXPECT_TRUE(SameBits(records[1], recordsBefore[1]));
    }
  }
}

}  // namespace

}  // namespace gain_process_two_test
