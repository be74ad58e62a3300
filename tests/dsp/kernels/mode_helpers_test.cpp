// The SSE2 block helpers of the mode kernels: the cubic table reads and the nine shapers, four
// lanes against the one-sample form, and table reads that stay inside the table for any phase.

#include "dsp/kernels/sse2/ModeHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sse2;

// 8192 entries with one guard before and two after, held in a buffer of exactly that size so that
// the address sanitizer sees any read beyond it. The ramp's guards continue it, so the cubic,
// which follows straight lines exactly, reads entry values between the entries.
struct RampTable {
  RampTable() : storage(WaveTableLength + 3) {
    for (int j = -1; j < WaveTableLength + 2; ++j) storage[j + 1] = static_cast<float>(j);
  }
  const float* Table() const { return storage.data() + 1; }
  std::vector<float> storage;
};

float ReadOne(const RampTable& table, float phase) {
  float y = 0.0f;
  ReadTableCubic(table.Table(), &y, &phase, 1);
  return y;
}

TEST(ModeHelpers, ReadTableCubicReadsTheEntriesAndBetweenThem) {
  const RampTable table;
  struct Row {
    float phase;
    double expected;
  };
  const float belowOne = std::nextafter(1.0f, 0.0f);
  const Row rows[] = {{0.0f, 0.0},      {0.5f, 4096.0},   {1.25f, 2048.0}, {belowOne, 8192.0 * belowOne},
                      {-0.25f, 6144.0}, {3.0f, 0.0},      {0.1f, 819.2},   {-1.0f, 0.0}};
  for (const Row& row : rows) {
    std::vector<float> phases(9, row.phase);
    std::vector<float> output(9);
    // The groups of four and the tail alike.
    ReadTableCubic(table.Table(), output.data(), phases.data(), 9);
    for (float y : output) EXPECT_NEAR(y, row.expected, 2e-3) << "phase " << row.phase;
  }
  EXPECT_EQ(ReadOne(table, 0.0f), 0.0f);
  EXPECT_EQ(ReadOne(table, 0.5f), 4096.0f);
}

TEST(ModeHelpers, ReadTableCubicStaysInsideTheTableForAnyPhase) {
  const RampTable table;
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> phases = {-1e-7f, -0.999f, -3.5f, std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                                     1e30f,  -1e30f,  3e9f,  8388607.5f,                             -8388609.0f};
  std::vector<float> output(phases.size());
  ReadTableCubic(table.Table(), output.data(), phases.data(), static_cast<int>(phases.size()));
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_TRUE(output[i] >= -1.0f && output[i] <= 8193.0f) << "phase " << phases[i] << " read " << output[i];
    EXPECT_EQ(output[i], ReadOne(table, phases[i])) << "phase " << phases[i];
  }
  // A phase that is not finite reads entry 0.
  EXPECT_EQ(output[3], 0.0f);
  EXPECT_EQ(output[4], 0.0f);
}

TEST(ModeHelpers, ReadTableCubicPairsGivesTheSameValuesWithOrWithoutTheShortcut) {
  std::vector<float> storage(WaveTableLength + 3);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  for (float& v : storage) v = uniform(random);
  std::vector<TablePosition> positions;
  for (int k = 0; k < 9; ++k) positions.push_back({static_cast<std::uint32_t>(random()), 100 + k});  // contiguous
  for (int k = 0; k < 9; ++k) {
    positions.push_back({static_cast<std::uint32_t>(random()), static_cast<int>(random() % 8192)});
  }
  positions.push_back({0xffffffffu, 8191});
  positions.push_back({0, 0});
  const int count = static_cast<int>(positions.size());
  std::vector<float> shortcut(count), gathered(count);
  ReadTableCubicPairs(storage.data(), true, shortcut.data(), positions.data(), count);
  ReadTableCubicPairs(storage.data(), false, gathered.data(), positions.data(), count);
  EXPECT_EQ(shortcut, gathered);
  for (int i = 0; i < count; ++i) {
    const float* p = storage.data() + positions[i].index;
    const double t = positions[i].fraction / 4294967296.0;
    const double a = p[0], b = p[1], c = p[2], d = p[3];
    const double expected =
        b + t * (0.5 * (c - a) + t * ((a - 2.5 * b + 2.0 * c - 0.5 * d) + t * (0.5 * (d - a) + 1.5 * (b - c))));
    EXPECT_NEAR(shortcut[i], expected, 1e-5) << i;
  }
  EXPECT_EQ(shortcut[count - 1], storage[1]);  // fraction 0 at index 0: entry 0 exactly
}

struct ShaperRow {
  std::string name;
  ModeShaper* shaper;
};

const ShaperRow Shapers[] = {
    {"ShapePhaseSplit", &ShapePhaseSplit},
    {"ShapePhaseBend", &ShapePhaseBend},
    {"MultiplySinePhase", &MultiplySinePhase},
    {"ShapePhaseSCurve", &ShapePhaseSCurve},
    {"OffsetPhase", &OffsetPhase},
    {"ShapePhaseSplitFolded", &ShapePhaseSplitFolded},
    {"ShapePhaseBendFolded", &ShapePhaseBendFolded},
    {"ShapeOutputSignedPower", &ShapeOutputSignedPower},
    {"QuantisePhase", &QuantisePhase},
};

TEST(ModeHelpers, FourLanesEqualTheOneSampleForm) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_real_distribution<float> signedUnit(-1.0f, 1.0f);
  std::vector<float> phases(16), parameters(16), samples(16);
  for (int i = 0; i < 16; ++i) {
    phases[i] = unit(random);
    parameters[i] = unit(random);
    samples[i] = signedUnit(random);
  }
  for (const ShaperRow& row : Shapers) {
    for (int shift : {0, 3}) {
      for (int count = 0; count <= 9; ++count) {
        SCOPED_TRACE(testing::Message() << row.name << " shift " << shift << " count " << count);
        std::vector<float> block = samples;
        row.shaper(nullptr, block.data(), phases.data(), parameters.data(), 2, shift, count);
        for (int i = 0; i < 16; ++i) {
          float one = samples[i];
          if (i < count) row.shaper(nullptr, &one, &phases[i], parameters.data(), 2 + i, shift, 1);
          EXPECT_NEAR(block[i], one, 2e-6 * std::max(1.0f, std::fabs(one))) << "sample " << i;
        }
      }
    }
  }
}

float ShapeOne(ModeShaper* shaper, float phase, float parameter, float sample = 0.0f) {
  shaper(nullptr, &sample, &phase, &parameter, 0, 0, 1);
  return sample;
}

TEST(ModeHelpers, ShapersMeetTheirIdentityAndStepPoints) {
  for (float x : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(ShapeOne(&ShapePhaseSplit, x, 0.5f), x, 1e-6);
    EXPECT_NEAR(ShapeOne(&ShapePhaseBend, x, 0.5f), x, 1e-6);
    EXPECT_NEAR(ShapeOne(&ShapePhaseSCurve, x, 0.5f), x, 1e-6);
    EXPECT_NEAR(ShapeOne(&ShapeOutputSignedPower, 0.0f, 0.5f, x - 0.5f), x - 0.5f, 1e-6);
    EXPECT_NEAR(ShapeOne(&ShapePhaseBendFolded, x, 0.5f), std::fabs(2.0f * x - 1.0f), 1e-6);
  }
  for (float c : {0.0f, 0.3f, 1.0f}) EXPECT_NEAR(ShapeOne(&ShapePhaseSCurve, 0.5f, c), 0.5f, 1e-6) << c;
  // The split sits at 0.01 for c = 0 and at 0.99 for c = 1: it maps to the middle of the cycle.
  EXPECT_NEAR(ShapeOne(&ShapePhaseSplit, 0.01f, 0.0f), 0.5f, 1e-6);
  EXPECT_NEAR(ShapeOne(&ShapePhaseSplit, 0.99f, 1.0f), 0.5f, 1e-6);
  // The bends at c = 1 and c = 0: exponent 8, straight and mirrored.
  EXPECT_NEAR(ShapeOne(&ShapePhaseBend, 0.5f, 1.0f), std::pow(0.5, 8.0), 1e-6);
  EXPECT_NEAR(ShapeOne(&ShapePhaseBend, 0.5f, 0.0f), 1.0 - std::pow(0.5, 8.0), 1e-6);
  // Two steps at c = 0, 102 at c = 1.
  EXPECT_EQ(ShapeOne(&QuantisePhase, 0.3f, 0.0f), 0.0f);
  EXPECT_EQ(ShapeOne(&QuantisePhase, 0.7f, 0.0f), 0.5f);
  EXPECT_NEAR(ShapeOne(&QuantisePhase, 0.5f, 1.0f), 51.0 / 102.0, 1e-6);
  EXPECT_NEAR(ShapeOne(&QuantisePhase, 0.999f, 1.0f), 101.0 / 102.0, 1e-6);
  // The signed power keeps the sign and maps 0 to 0.
  EXPECT_LT(ShapeOne(&ShapeOutputSignedPower, 0.0f, 0.9f, -0.5f), 0.0f);
  EXPECT_EQ(ShapeOne(&ShapeOutputSignedPower, 0.0f, 0.9f, 0.0f), 0.0f);
}

TEST(ModeHelpers, ControlRateParametersAndOutputInPlace) {
  std::vector<float> parameters(5);
  for (int j = 0; j < 5; ++j) parameters[j] = static_cast<float>(j);
  std::vector<float> phases(16, 0.25f);
  // Shift 3: samples 0 to 7 read parameter 0, samples 8 to 15 parameter 1; in place on the phases.
  OffsetPhase(nullptr, phases.data(), phases.data(), parameters.data(), 0, 3, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(phases[i], 0.25f + static_cast<float>(i >> 3)) << i;
  // The start moves the position, as for the chunks of a long block.
  std::vector<float> output(8);
  const std::vector<float> zeros(8, 0.0f);
  OffsetPhase(nullptr, output.data(), zeros.data(), parameters.data(), 12, 2, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(output[i], static_cast<float>((12 + i) >> 2)) << i;
}

}  // namespace
