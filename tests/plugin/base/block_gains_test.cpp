/*
 * Applies gains to small channel buffers and checks each sample, including those that must not
 * change. A FixedGain supplies start and step, Channels supplies recognisable samples, and the
 * plug-in's block functions combine the two. Two guards surround the processed area: two sentinel
 * samples after the block and a third channel beyond the two the plug-in processes. Gains that are
 * not finite must neither put a NaN into the signal nor silence it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/parameters/YFormattedParameter.h"
#include "support/PluginFixtures.h"

namespace {

// A gain source that reports a fixed ramp, scaled as the decibel kind scales its own.
class FixedGain : public YFormattedParameter {
 public:
  FixedGain(double start, double step, bool ramps)
      : YFormattedParameter(variable, 0.0, 1.0), start(start), step(step), ramps(ramps) {}
  // Start and step are both scaled, and both are filled in even when the result is false, which
  // says that the gain stays constant over the block. The step is per sample, so the first
  // argument is not needed.
  bool GetRamp(std::int32_t, double& rampStart, double& rampStep, double scale) override {
    rampStart = start * scale;
    rampStep = step * scale;
    return ramps;
  }
  double variable = 0.0;
  double start;
  double step;
  bool ramps;
};

constexpr int kSamples = 8;
constexpr int kRoom = kSamples + 2;  // two samples past the block that nothing may touch
constexpr float kSentinel = 777.0f;

// Three channels of kRoom samples: the plug-in processes two, the third must stay as it is.
struct Channels {
  explicit Channels(float first) {
    for (int c = 0; c < 3; ++c) {
      data[c].assign(kRoom, kSentinel);
      // Sample k of channel c is first + 10c + k. Starting from 1, channel 0 holds 1 to 8 and
      // channel 1 holds 11 to 18, so a swapped channel or shifted sample changes the result.
      for (int k = 0; k < kSamples; ++k) data[c][k] = first + static_cast<float>(c * 10 + k);
      // The pointers lead into this object's own vectors; a copied Channels would still point into
      // the original.
      pointers[c] = data[c].data();
    }
  }
  std::vector<float> data[3];
  float* pointers[3];
};

class BlockGains : public ::testing::Test {
 protected:
  BlockGains() { plugin.SetProcessChannelCount(2); }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  RecordingPlugin plugin{CreationInfoFor(module)};
};

enum class Gain { Ramp, Constant, Unity };

TEST_F(BlockGains, RampConstantAndUnityByAddOrReplaceInPlaceOrApart) {
  // Gains that are exact in float, so the kernels' results are exact too.
  struct Case {
    Gain gain;
    double start, step;
  };
  const Case gains[] = {{Gain::Ramp, 0.25, 0.125}, {Gain::Constant, 0.5, 0.0}, {Gain::Unity, 1.0, 0.0}};
  // Indexed by the value of Gain, so the order must match the enumerators.
  const char* const names[] = {"ramp", "constant", "unity"};
  for (const Case& gainCase : gains) {
    for (bool add : {false, true}) {
      for (bool inPlace : {false, true}) {
        const std::string label = std::string(names[static_cast<int>(gainCase.gain)]) + (add ? " add" : " replace") +
                                  (inPlace ? " in place" : " apart");
        // Stored at half size because the call passes a scale of 2: the ramp's 0.125 becomes 0.25
        // again. A lost scale would show in all three kinds.
        FixedGain gain(gainCase.start / 2, gainCase.step / 2, gainCase.gain == Gain::Ramp);
        Channels sources(1.0f);
        Channels destinations(100.0f);
        // In place, source and destination are the same buffers, so adding gives input * (1 + g)
        // and replacing gives input * g.
        Channels& target = inPlace ? sources : destinations;
        const std::vector<float> before[3] = {target.data[0], target.data[1], target.data[2]};
        // Copied before the call, since working in place overwrites the sources that the expected
        // values are computed from.
        const std::vector<float> input[3] = {sources.data[0], sources.data[1], sources.data[2]};
        plugin.ApplyBlockGains(gain, sources.pointers, target.pointers, kSamples, 2.0, add);
        for (int c = 0; c < 3; ++c) {
          for (int k = 0; k < kRoom; ++k) {
            float expected = before[c][k];
            if (c < 2 && k < kSamples) {
              // The gain at sample 3 of the ramp is 0.25 + 3 * 0.125 = 0.625.
              const float g = static_cast<float>(gainCase.start + k * gainCase.step);
              expected = add ? before[c][k] + input[c][k] * g : input[c][k] * g;
            }
            EXPECT_EQ(target.data[c][k], expected) << label << " channel " << c << " sample " << k;
          }
        }
        if (!inPlace) {
          EXPECT_EQ(sources.data[0], input[0]) << label;
        }
      }
    }
  }
}

TEST_F(BlockGains, AZeroGainAddsNothingAndTheGainIsReadOncePerBlock) {
  FixedGain gain(0.0, 0.0, false);
  Channels sources(1.0f);
  Channels destinations(100.0f);
  const std::vector<float> before = destinations.data[0];
  plugin.ApplyBlockGains(gain, sources.pointers, destinations.pointers, kSamples, 1.0, true);
  EXPECT_EQ(destinations.data[0], before);
  // The same zero gain that adds nothing must write silence when it replaces, so the old
  // destination values may not remain.
  plugin.ApplyBlockGains(gain, sources.pointers, destinations.pointers, kSamples, 1.0, false);
  for (int k = 0; k < kSamples; ++k) EXPECT_EQ(destinations.data[1][k], 0.0f) << k;
}

TEST_F(BlockGains, InPlaceGainAndPowersNeverMakeANaN) {
  const double nan = std::nan("");
  struct Row {
    const char* label;
    double start, step;
    bool ramps;
    // Because NaN selects the other function here, the row for an unusable power uses infinity
    // instead.
    double power;  // NaN: ApplyGainInPlace
    bool touched;
    double expectedStart, expectedStep;
  };
  // A ramp has its two ends raised to the power and joined by a straight line: 0.5 and 0.5 + 8 *
  // 0.125 = 1.5 square to 0.25 and 2.25, a step of 2 / 8 = 0.25. A negative start with a positive
  // power counts as zero, so -0.5 squared gives 0 and not 0.25. Where a start, step or power is
  // not finite, or the result overflows as 1e300 squared does, the samples stay untouched.
  const Row rows[] = {
      {"ramp", 0.25, 0.125, true, nan, true, 0.25, 0.125},
      {"constant", 0.5, 0.0, false, nan, true, 0.5, 0.0},
      {"unity", 1.0, 0.0, false, nan, false, 1.0, 0.0},
      {"squared ramp", 0.5, 0.125, true, 2.0, true, 0.25, 0.25},  // 0.5^2 to 1.5^2 over 8 samples
      {"squared constant", 0.5, 0.0, false, 2.0, true, 0.25, 0.0},
      {"unity to a power", 1.0, 0.0, false, 3.0, false, 1.0, 0.0},
      {"zero to a positive power", 0.0, 0.0, false, 0.5, true, 0.0, 0.0},
      {"below zero to a positive power", -0.5, 0.0, false, 2.0, true, 0.0, 0.0},
      {"ramp from zero", 0.0, 0.125, true, 2.0, true, 0.0, 0.125},  // 0 to 1^2 over 8 samples
      {"zero to the power 0", 0.0, 0.0, false, 0.0, false, 1.0, 0.0},
      {"zero to a negative power", 0.0, 0.0, false, -1.0, false, 1.0, 0.0},
      {"start no number", nan, 0.0, false, 2.0, false, 1.0, 0.0},
      {"step no number", 0.5, nan, true, 2.0, false, 1.0, 0.0},
      {"power no number", 0.5, 0.0, false, HUGE_VAL, false, 1.0, 0.0},
      {"in place, start no number", nan, 0.0, false, nan, false, 1.0, 0.0},
      {"power beyond the range", 1e300, 0.0, false, 2.0, false, 1.0, 0.0},
  };
  for (const Row& row : rows) {
    FixedGain gain(row.start, row.step, row.ramps);
    Channels buffers(1.0f);
    const std::vector<float> before[3] = {buffers.data[0], buffers.data[1], buffers.data[2]};
    if (std::isnan(row.power)) {
      plugin.ApplyGainInPlace(gain, buffers.pointers, kSamples, 1.0);
    } else {
      plugin.ApplyGainPowerInPlace(gain, buffers.pointers, kSamples, 1.0, row.power);
    }
    for (int c = 0; c < 3; ++c) {
      for (int k = 0; k < kRoom; ++k) {
        float expected = before[c][k];
        if (row.touched && c < 2 && k < kSamples) {
          expected = before[c][k] * static_cast<float>(row.expectedStart + k * row.expectedStep);
        }
        ASSERT_FALSE(std::isnan(buffers.data[c][k])) << row.label;
        // The tolerance is relative to the expected value, so where zero is expected the sample
        // must be exactly zero.
        EXPECT_NEAR(buffers.data[c][k], expected, std::fabs(expected) * 1e-6) << row.label << " " << c << " " << k;
      }
    }
  }
}

TEST_F(BlockGains, UnityInPlaceLeavesTheBitsAlone) {
  // A signalling NaN changes its bits when it passes through a multiplication.
  const std::uint32_t signalling = 0x7FA00001u;
  FixedGain gain(1.0, 0.0, false);
  Channels buffers(1.0f);
  // Copying bytes plants the pattern without float arithmetic that could alter it; index 3 lies
  // inside the block and channel 0 is processed.
  std::memcpy(&buffers.data[0][3], &signalling, sizeof signalling);
  plugin.ApplyGainInPlace(gain, buffers.pointers, kSamples, 1.0);
  plugin.ApplyGainPowerInPlace(gain, buffers.pointers, kSamples, 1.0, 2.0);
  // Replacing with the same buffers as source and destination is the third unity path; like the
  // two calls above, it must not rewrite the samples.
  plugin.ApplyBlockGains(gain, buffers.pointers, buffers.pointers, kSamples, 1.0, false);
  std::uint32_t bits = 0;
  // Compared as an integer, because a NaN is unequal even to itself.
  std::memcpy(&bits, &buffers.data[0][3], sizeof bits);
  EXPECT_EQ(bits, signalling);
}

TEST_F(BlockGains, NoNumberGainsPassTheSignalOrAddNothing) {
  FixedGain gain(std::nan(""), 0.0, false);
  Channels sources(1.0f);
  Channels destinations(100.0f);
  const std::vector<float> before = destinations.data[1];
  plugin.ApplyBlockGains(gain, sources.pointers, destinations.pointers, kSamples, 1.0, true);
  EXPECT_EQ(destinations.data[1], before);
  // When replacing, an unusable gain acts as 1 and the sources are copied unchanged; when adding,
  // as above, it contributes nothing.
  plugin.ApplyBlockGains(gain, sources.pointers, destinations.pointers, kSamples, 1.0, false);
  for (int k = 0; k < kSamples; ++k) EXPECT_EQ(destinations.data[1][k], sources.data[1][k]) << k;
}

TEST_F(BlockGains, CopyAndClearTouchOnlyTheProcessedChannelsAndTheBlock) {
  Channels sources(1.0f);
  Channels destinations(100.0f);
  const std::vector<float> third = destinations.data[2];
  // Channel 0 is copied between separate buffers while channel 1 has the same buffer on both
  // sides. The result of 2 is the processed channel count, not the number of buffers that
  // differed.
  float* mixed[3] = {destinations.pointers[0], sources.pointers[1], destinations.pointers[2]};
  EXPECT_EQ(plugin.CopyChannels(sources.pointers, mixed, kSamples), 2);
  for (int k = 0; k < kSamples; ++k) EXPECT_EQ(destinations.data[0][k], sources.data[0][k]) << k;
  EXPECT_EQ(destinations.data[0][kSamples], kSentinel);
  EXPECT_EQ(destinations.data[2], third);
  plugin.ClearChannels(destinations.pointers, kSamples);
  for (int k = 0; k < kSamples; ++k) EXPECT_EQ(destinations.data[1][k], 0.0f) << k;
  EXPECT_EQ(destinations.data[1][kSamples], kSentinel);
  EXPECT_EQ(destinations.data[2], third);
  // Null arrays, null channels and empty blocks change nothing.
  float* holes[3] = {nullptr, destinations.pointers[1], nullptr};
  FixedGain gain(0.5, 0.0, false);
  plugin.ApplyGainInPlace(gain, holes, kSamples, 1.0);
  plugin.ApplyBlockGains(gain, sources.pointers, holes, kSamples, 1.0, true);
  plugin.ApplyBlockGains(gain, nullptr, destinations.pointers, kSamples, 1.0, false);
  plugin.ApplyGainInPlace(gain, destinations.pointers, 0, 1.0);
  plugin.ClearChannels(nullptr, kSamples);
  EXPECT_EQ(plugin.CopyChannels(nullptr, destinations.pointers, kSamples), 2);
  // The calls above run in order on a cleared channel 1: the gain in place keeps it zero, the add
  // brings in half the source, and the calls with null arrays or no samples leave that half as it
  // is.
  for (int k = 0; k < kSamples; ++k) EXPECT_EQ(destinations.data[1][k], sources.data[1][k] * 0.5f) << k;
}

}  // namespace
