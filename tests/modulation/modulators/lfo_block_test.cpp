#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/math/Decibels.h"
#include "foundation/threads/YReadWriteLock.h"
#include "modulation/modulators/LFOFixtures.h"
#include "modulation/parameters/YGeneratorParameterBuilder.h"
#include "plugin/links/YParameterLink.h"
#include "support/AllocationCounter.h"

namespace {

class LFOBlock : public LFOTestBase, public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = MakePlugin(1, 1);
    lfo = &plugin->LFO(0);
    lfo->Setup(48000.0, 512);
  }

  YParameterLink& AddLink(std::int32_t row, std::int32_t mode, double base, double depth) {
    auto made = std::make_unique<YParameterLink>(plugin.get());
    YParameterLink& link = *made;
    link.ParameterIndex = row;
    link.FullRange = mode;
    link.Value.Value.Assign(base);
    link.Range.Value.Assign(depth);
    lfo->AppendLink(std::move(made));
    return link;
  }

  // A follower value that the set-up call (0 samples) turns into the modulation value v.
  void RunWithValue(double v) {
    lfo->Mode = YLFO::Follower;
    lfo->FollowerPart.FollowerMode = 9;  // a mapping that leaves the value as it is
    lfo->FollowerValue = 0.5 * v + 0.5;
    lfo->ProcessBlock(nullptr, 0, 2);
  }

  std::unique_ptr<LFOPlugin> plugin;
  YLFO* lfo = nullptr;
};

TEST_F(LFOBlock, TheLinkModes) {
  struct Row {
    const char* what;
    std::int32_t mode;
    double base, depth, target, v;
    bool invert;
    double expected;
  };
  // u: the base, a: the depth, b = (v + 1) / 2.
  const Row rows[] = {
      {"0 around the base", 0, 0.5, 0.4, 0.0, 0.5, false, 0.5 + 0.5 * 0.2},
      {"0 narrowed near the bottom", 0, 0.1, 0.8, 0.0, 1.0, false, 0.2},
      {"0 at base 0 does not move", 0, 0.0, 1.0, 0.0, 1.0, false, 0.0},
      {"0 at base 1 does not move", 0, 1.0, 1.0, 0.0, -1.0, false, 1.0},
      {"1 pulls the base inside", 1, 0.9, 0.4, 0.0, -1.0, false, 0.8 - 0.2},
      {"1 with depth 1 spans the range", 1, 0.3, 1.0, 0.0, 1.0, false, 1.0},
      {"2 upwards", 2, 0.3, 0.5, 0.0, 0.0, false, 0.3 + 0.5 * 0.5},
      {"3 downwards, limited at 0", 3, 0.3, 0.5, 0.0, 1.0, false, 0.0},
      {"4 towards the target", 4, 0.2, 0.0, 0.8, 0.0, false, 0.2 + 0.5 * 0.6},
      {"inverted", 2, 0.3, 0.5, 0.0, 1.0, true, 0.3},
      {"an unknown mode keeps the base", 7, 0.35, 0.5, 0.0, 1.0, false, 0.35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    lfo->DeleteAllLinks();
    YParameterLink& link = AddLink(plugin->cutoff.HostIndex, row.mode, row.base, row.depth);
    link.MaxValue.Value.Assign(row.target);
    link.Invert = row.invert;
    RunWithValue(row.v);
    EXPECT_NEAR(plugin->cutoff.GetNormalized(), row.expected, 1e-12);
    EXPECT_NEAR(plugin->cutoff.GetAppliedNormalized(), row.expected, 1e-12);
  }
}

TEST_F(LFOBlock, FirstRangeShapesDisabledAndInvalidLinks) {
  AddLink(plugin->cutoff.HostIndex, 2, 0.3, 0.5);
  YParameterLink& second = AddLink(plugin->width.HostIndex, 3, 0.9, 0.1);
  second.UseFirstRange = true;
  // A row outside the table and a disabled link are passed over.
  AddLink(1000, 2, 0.3, 0.5);
  AddLink(plugin->cutoff.HostIndex, 0, 0.5, 1.0).ParameterEnabled = false;
  RunWithValue(1.0);
  EXPECT_NEAR(plugin->cutoff.GetNormalized(), 0.8, 1e-12);
  // The second link took mode, base and depth of the first.
  EXPECT_NEAR(plugin->width.GetNormalized(), 0.8, 1e-12);
  // An inverting two-point shape turns v into -v.
  second.UseFirstRange = false;
  second.FullRange = 2;
  second.Value.Value.Assign(0.3);
  second.Range.Value.Assign(0.5);
  second.SetShapeEnabled(true);
  second.GetWritableShape().SetLine(1.0, 0.0);
  second.BuildShapeCurve();
  RunWithValue(1.0);
  EXPECT_NEAR(plugin->width.GetNormalized(), 0.3, 1e-9);
  RunWithValue(-1.0);
  EXPECT_NEAR(plugin->width.GetNormalized(), 0.8, 1e-9);
}

TEST_F(LFOBlock, TheSetUpCallMovesNoPhaseAndABlockMovesItByTheFrequency) {
  lfo->Mode = YLFO::Normal;
  lfo->Frequency.ApplyNormalized(lfo->Frequency.Value.ToNormalized(2.0));
  lfo->Phase = 1.0;
  lfo->ProcessBlock(nullptr, 0, 2);
  EXPECT_EQ(lfo->Phase, 1.0);
  lfo->ProcessBlock(nullptr, 480, 2);
  EXPECT_NEAR(lfo->Phase, 1.0 + 480 * 2.0 / 48000.0, 1e-9);
  // A single shot without return holds the wave's end.
  lfo->TriggerEnabled = true;
  lfo->SingleShot = true;
  lfo->SingleShotReset = false;
  lfo->Phase = 5.0;
  lfo->ProcessBlock(nullptr, 0, 2);
  EXPECT_EQ(lfo->HighlightPosition, 0.9998779296875);
}

// The randomizer's hash, written out from its definition.
double HashValue(std::uint64_t k) {
  const std::uint64_t p = k * 0x7F902C850237D73Dull;
  return static_cast<double>((p ^ (p >> 19) ^ (p >> 37)) & 0xFFFF) / 65535.0;
}

TEST_F(LFOBlock, TheRandomizerStepsFollowTheHashOfTheStep) {
  lfo->Mode = YLFO::Random;
  lfo->RandomizerPart.RandomMode = YLFORandomizer::Steps;
  AddLink(plugin->cutoff.HostIndex, 1, 0.5, 1.0);
  // Free running without a song position: 0.1 beats per block of 2400 samples at 48 kHz, 2^3
  // steps per beat.
  plugin->transportRecord.position = -1.0;
  lfo->RandomizerPart.Speed.ApplyNormalized(lfo->RandomizerPart.Speed.Value.ToNormalized(3.0));
  const auto run = [&] {
    std::vector<double> values;
    lfo->RandomizerPart.Position = 0.0;
    for (int block = 0; block < 40; ++block) {
      lfo->ProcessBlock(nullptr, 2400, 2);
      values.push_back(plugin->cutoff.GetNormalized());
    }
    return values;
  };
  const std::vector<double> first = run();
  double beats = 0.0;
  for (int block = 0; block < 40; ++block) {
    // The position before the block, summed as the free-running clock sums it.
    const auto step = static_cast<std::uint64_t>(std::floor(beats * 8.0));
    EXPECT_NEAR(first[block], HashValue(step), 1e-12) << block;
    beats += 2400 / (48000.0 / 2.0);
  }
  // Without true randomness a second run from the same position repeats the first.
  EXPECT_EQ(run(), first);
  // A smoothness of 0.02 leaves one level: every value is an end of the range.
  lfo->RandomizerPart.Smoothness.ApplyNormalized(lfo->RandomizerPart.Smoothness.Value.ToNormalized(0.02));
  const std::vector<double> stepped = run();
  for (double v : stepped) EXPECT_TRUE(v == 0.0 || v == 1.0) << v;
  EXPECT_NE(std::count(stepped.begin(), stepped.end(), 0.0), 0);
  EXPECT_NE(std::count(stepped.begin(), stepped.end(), 1.0), 0);
  // With it, the steps draw from the shared generator and a second run differs.
  lfo->RandomizerPart.Smoothness.ApplyNormalized(1.0);
  lfo->RandomizerPart.TrueRandom = true;
  const std::vector<double> random = run();
  EXPECT_NE(run(), random);
}

TEST_F(LFOBlock, AModeThatAnalysesTurnsIntoTheShapeModeWithoutInputs) {
  auto silent = MakePlugin(0, 1);
  YLFO& other = silent->LFO(0);
  other.Mode = YLFO::Pitch;
  other.ProcessBlock(nullptr, 64, 2);
  EXPECT_EQ(other.Mode, YLFO::Normal);
  EXPECT_EQ(other.GetFollowerEngine(), nullptr);
}

TEST_F(LFOBlock, TheFollowerOfASineAndNoAllocationAfterSetUp) {
  lfo->Mode = YLFO::Follower;
  lfo->Setup(48000.0, 512);
  ASSERT_NE(lfo->GetFollowerEngine(), nullptr);
  AddLink(plugin->cutoff.HostIndex, 2, 0.0, 1.0);
  std::vector<float> left(512), right(512);
  float* inputs[2] = {left.data(), right.data()};
  std::int64_t sample = 0;
  const auto fill = [&](float peak) {
    for (std::int32_t i = 0; i < 512; ++i, ++sample) {
      left[i] = right[i] = peak * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * sample / 48000.0));
    }
  };
  for (int block = 0; block < 40; ++block) {
    fill(0.1f);
    lfo->ProcessBlock(inputs, 512, 2);
  }
  // RMS of a sine of peak 0.1 is -23 dB: (-23 + 50) / 50 on the logarithmic map.
  EXPECT_NEAR(lfo->FollowerValue, (kDecibelsPerNeper * std::log(0.1 / std::sqrt(2.0)) + 50.0) / 50.0, 0.03);
  int allocations = 0;
  {
    AllocationCounter counter;
    for (int block = 0; block < 8; ++block) {
      fill(0.1f);
      lfo->ProcessBlock(inputs, 512, 2);
    }
    allocations = counter.GetCount();
  }
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(allocations, 0);
  }
  // Silence falls to the bottom of the map.
  for (int block = 0; block < 200; ++block) {
    fill(0.0f);
    lfo->ProcessBlock(inputs, 512, 2);
  }
  EXPECT_NEAR(lfo->FollowerValue, 0.0, 1e-9);
}

}  // namespace

namespace {

class LFOPitch : public LFOTestBase, public ::testing::Test {
 protected:
  // The pitch mode's value after a second of a sine at frequency.
  double Follow(YLFO& lfo, double frequency) {
    float* inputs[2] = {samples.data(), samples.data()};
    double value = 0.0;
    for (int block = 0; block < 94; ++block) {
      for (std::int32_t i = 0; i < 512; ++i, ++position) {
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * frequency * position / 48000.0));
      }
      lfo.ProcessBlock(inputs, 512, 2);
      value = lfo.PitchPart.LastPitch;
    }
    return value;
  }
  std::int64_t position = 0;
  std::vector<float> samples = std::vector<float>(512);
};

TEST_F(LFOPitch, ThePitchOnTheLogarithmicMapAndItsShift) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Mode = YLFO::Pitch;
  lfo.Setup(48000.0, 512);
  const double lo = 1.3010299956639813;
  const double hi = 4.301029995663981;
  const auto mapped = [&](double f) { return 2.0 * (std::log10(f) - lo) / (hi - lo) - 1.0; };
  // A tenth of a semitone on the map.
  const double tolerance = 2.0 * (std::log10(std::exp2(0.1 / 12.0))) / (hi - lo);
  EXPECT_NEAR(Follow(lfo, 220.0), mapped(220.0), tolerance);
  // Once running, a block allocates nothing.
  {
    AllocationCounter counter;
    Follow(lfo, 220.0);
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(counter.GetCount(), 0);
    }
  }
  lfo.PitchPart.Shift.Octaves.Value.Assign(1);
  EXPECT_NEAR(Follow(lfo, 220.0), mapped(440.0), tolerance);
  // A pitch below 20 Hz is not taken: the last value stays.
  const double last = lfo.PitchPart.LastPitch;
  lfo.PitchPart.Tracker->detector.pitch = 10.0;
  EXPECT_EQ(lfo.AnalysePitch(nullptr, 0, false), last);
  lfo.PitchPart.Tracker->detector.pitch = -1.0;
  EXPECT_EQ(lfo.AnalysePitch(nullptr, 0, true), last);
}

TEST_F(LFOPitch, NewDetectorSettingsWaitForTheStorageStepAndNoBlockAllocates) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Mode = YLFO::Pitch;
  lfo.Setup(48000.0, 512);
  Follow(lfo, 220.0);
  const YPitchTracker* before = lfo.PitchPart.Tracker.get();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->GetBlockSize(), 4096);
  EXPECT_NEAR(before->GetOverlapFraction(), 0.995 - 0.295 * 0.04, 1e-12);
  // Nothing moved: the storage step makes nothing.
  plugin->PrepareStorage();
  EXPECT_EQ(lfo.PitchPart.Tracker.get(), before);

  // A host moves both settings between blocks; the blocks keep the tracker they have.
  lfo.PitchPart.FFTSize.Value.Assign(13);
  lfo.PitchPart.DetectionAccuracy.Value.Assign(0.3);
  lfo.PitchPart.DetectionAccuracy.SyncApplied();
  {
    AllocationCounter counter;
    Follow(lfo, 220.0);
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(counter.GetCount(), 0);
    }
  }
  EXPECT_EQ(lfo.PitchPart.Tracker.get(), before);
  EXPECT_EQ(before->GetBlockSize(), 4096);

  plugin->PrepareStorage();
  const YPitchTracker& after = *lfo.PitchPart.Tracker;
  EXPECT_EQ(after.GetBlockSize(), 8192);
  EXPECT_NEAR(after.GetOverlapFraction(), 0.995 - 0.295 * 0.49, 1e-12);
  const double lo = 1.3010299956639813;
  const double hi = 4.301029995663981;
  {
    AllocationCounter counter;
    const double value = Follow(lfo, 220.0);
    if (AllocationCounter::kAvailable) {
      EXPECT_EQ(counter.GetCount(), 0);
    }
    EXPECT_NEAR(value, 2.0 * (std::log10(220.0) - lo) / (hi - lo) - 1.0, 0.01);
  }
}

// A custom shape point automated while the GUI held the envelope reaches the live record at the
// modulator's next block, which allocates nothing for it.
TEST_F(LFOBlock, ABlockAppliesThePointValuesThatWaitedForTheEnvelope) {
  YReadWriteLock envelopeLock;
  YEnvelope& envelope = lfo->Generator.Custom.Envelope;
  envelope.Lock = &envelopeLock;
  envelope.Assignable = true;
  auto builder = std::make_unique<YGeneratorParameterBuilder>();
  builder->AutomateCustomShape = true;
  builder->Flags = 0x0E;
  builder->Setup(plugin.get(), &lfo->Generator, YString(), false);
  YGeneratorParameterBuilder& shapes = *builder;
  lfo->ShapeParameters = std::move(builder);
  ASSERT_GE(envelope.GetCount(), 2);
  YGraphPointParameter& secondY = shapes.ParameterSet->CustomShape.GetParameter(5);
  const double before = envelope.Snapshot[1].Y;
  std::atomic<int> stage{0};
  std::thread gui([&] {
    envelopeLock.Lock(true, true);
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
    envelopeLock.Unlock(true);
  });
  while (stage.load() != 1) std::this_thread::yield();
  secondY.ApplyNormalized(0.5);
  EXPECT_EQ(envelope.Snapshot[1].Y, before) << "waits while the GUI holds the envelope";
  stage = 2;
  gui.join();
  int allocations = 0;
  {
    AllocationCounter counter;
    lfo->ProcessBlock(nullptr, 480, 2);
    allocations = counter.GetCount();
  }
  EXPECT_EQ(envelope.Snapshot[1].Y, 0.5 * (envelope.MinY + envelope.MaxY));
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(allocations, 0);
  }
}

}  // namespace
