#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "product/pellary/PellaryPlugin.h"
#include "support/AllocationCounter.h"

namespace module_realtime_test {

namespace {

// The storage step of a band set alone: the exchange runs under the blocks' lock.
bool ReserveUnder(PellaryPluginBandSet& set, YLockable* blocksLock) {
  YLockedExchanger exchanger(blocksLock);
  return set.ReserveStorage(exchanger);
}

constexpr double Rate = 48000.0;
constexpr int Block = 256;

// Counts the acquisitions that would wait, made while the probing thread runs a block.
class WaitProbe final : public YLockable {
 public:
  bool Lock(bool wait, bool exclusive) override {
    if (wait && inBlock) ++waits;
    return inner.Lock(wait, exclusive);
  }
  void Unlock(bool exclusive) override { inner.Unlock(exclusive); }

  static thread_local bool inBlock;
  std::atomic<int> waits{0};

 private:
  YCriticalSection inner;
};

thread_local bool WaitProbe::inBlock = false;

// Counts the heap blocks taken and given back on its thread while it is held.
class HeapWhileHeldProbe final : public YLockable {
 public:
  bool Lock(bool wait, bool exclusive) override {
    const bool held = inner.Lock(wait, exclusive);
    if (held && depth++ == 0) counter.emplace();
    return held;
  }
  void Unlock(bool exclusive) override {
    if (--depth == 0) {
      allocations += counter->GetCount();
      frees += counter->GetFreeCount();
      ++holds;
      counter.reset();
    }
    inner.Unlock(exclusive);
  }

  int allocations = 0;
  int frees = 0;
  int holds = 0;

 private:
  YCriticalSection inner;
  std::optional<AllocationCounter> counter;
  int depth = 0;
};

PellaryBand* AddBand(PellaryPlugin& plugin, PellaryBandType type, double frequency, double gain, double depth) {
  auto* band = new PellaryBand;
  band->Type = type;
  band->X = std::log10(frequency);
  band->Y = gain;
  band->Dynamics.Depth = depth;
  band->RefreshProcessingValues();
  plugin.bandSet.GetBandList().Bands.Append(band);
  plugin.bandSet.BandCount = plugin.bandSet.GetBandList().Bands.GetCount();
  plugin.bandSet.Changed.store(true);
  return band;
}

std::unique_ptr<PellaryPlugin> Module() {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Orvinth);
  plugin->sampleRate = Rate;
  plugin->SetProcessChannelCount(2);
  return plugin;
}

struct Signal {
  Signal() : input(Block), side(Block), out{std::vector<float>(Block), std::vector<float>(Block)} {}
  // One block of noise through the module's block entry, as the audio thread runs it.
  void Run(PellaryPlugin& plugin) {
    for (float& x : input) x = static_cast<float>(uniform(random));
    for (float& x : side) x = static_cast<float>(0.5 * uniform(random));
    float* inputs[4] = {input.data(), input.data(), side.data(), side.data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    plugin.ProcessSignal(inputs, outputs, Block);
  }
  std::mt19937 random{7};
  std::uniform_real_distribution<double> uniform{-0.5, 0.5};
  std::vector<float> input;
  std::vector<float> side;
  std::vector<float> out[2];
};

bool Finite(const Signal& signal) {
  for (const std::vector<float>& channel : signal.out) {
    for (float x : channel) {
      if (!std::isfinite(x)) return false;
    }
  }
  return true;
}

// Bands that a block finds without storage are not designed there: the block keeps the filters it
// has and allocates nothing; the update step reserves, and the next block designs them, again
// without allocating.
TEST(PellaryPluginStorage, ANewLayoutWaitsInTheBlockForTheUpdateStepsStorage) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  auto plugin = Module();
  AddBand(*plugin, PellaryBandType::Peak, 1000.0, 6.0, 0.0);
  plugin->OnSetup();
  Signal signal;
  signal.Run(*plugin);
  ASSERT_EQ(plugin->bandSet.Processors.FilterCount, 1);

  {
    YLocker bands(&plugin->bandLock);
    AddBand(*plugin, PellaryBandType::BandShelfHO, 3000.0, -4.0, 0.0)->Width = 0.0;
    PellaryBand* slope = AddBand(*plugin, PellaryBandType::LowSlope, 150.0, 3.0, 0.0);
    slope->HarmonicsDepth = 0.5;
    for (bool& on : slope->HarmonicSwitches) on = false;
    slope->HarmonicSwitches[0] = slope->HarmonicSwitches[1] = true;
    PellaryBand* dynamic = AddBand(*plugin, PellaryBandType::Peak, 400.0, 2.0, -6.0);
    dynamic->Dynamics.DetectorDelay = 0.25;
    dynamic->Dynamics.RMSLength = 0.2;
    dynamic->Dynamics.PeakHold = 0.3;
    dynamic->Dynamics.LinkChannels = 0.5;
    for (std::int32_t i = 0; i < plugin->bandSet.BandCount; ++i) {
      plugin->bandSet.GetBandList().Bands[i]->RefreshProcessingValues();
    }
  }
  {
    AllocationCounter counter;
    signal.Run(*plugin);
    EXPECT_EQ(counter.GetCount(), 0) << "a block never grows the storage";
  }
  EXPECT_EQ(plugin->bandSet.Processors.FilterCount, 1) << "the previous filters stay";
  EXPECT_TRUE(plugin->bandSet.StorageShort.load());
  EXPECT_TRUE(Finite(signal));

  plugin->ProcessUpdate();
  EXPECT_FALSE(plugin->bandSet.StorageShort.load());
  {
    AllocationCounter counter;
    signal.Run(*plugin);
    signal.Run(*plugin);
    EXPECT_EQ(counter.GetCount(), 0) << "the reserved storage holds the new layout";
  }
  EXPECT_EQ(plugin->bandSet.Processors.FilterCount, 6);
  const PellaryChannelState& left = *plugin->bandSet.defaultStates[0];
  ASSERT_EQ(left.DetectorStates.GetCount(), 6);
  const YDelayLine& delay = left.DetectorStates[5].delay;
  EXPECT_EQ(delay.GetRequestedDelay(), 12000) << "the delay has its length";
  EXPECT_TRUE(Finite(signal));

  // Nothing more to reserve: the update step leaves the storage alone.
  EXPECT_FALSE(plugin->bandSet.ReserveStorage(plugin->GetBlockExchanger()));
}

// Each change needs storage the band set lacks: the storage step makes it with blocks going on,
// and while it holds the processing lock it only exchanges storage, neither allocating nor
// freeing. The windows, delays and memories in use keep their content, and the next blocks run
// the new layout without allocating.
TEST(PellaryPluginStorage, TheStorageStepMakesItsStorageOutsideTheProcessingLock) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  struct Row {
    const char* change;
    void (*apply)(PellaryPlugin&, PellaryBand& dynamic);
  };
  const Row rows[] = {
      {"a steeper type", [](PellaryPlugin&, PellaryBand& band) { band.Type = PellaryBandType::BandShelfHO; }},
      {"longer windows",
       [](PellaryPlugin&, PellaryBand& band) {
         band.Dynamics.RMSLength = 0.3;
         band.Dynamics.PeakHold = 0.4;
       }},
      {"a longer delay", [](PellaryPlugin&, PellaryBand& band) { band.Dynamics.DetectorDelay = 0.2; }},
      {"more bands",
       [](PellaryPlugin& plugin, PellaryBand&) {
         for (int i = 0; i < 6; ++i) AddBand(plugin, PellaryBandType::HighShelfHO, 300.0 + 900.0 * i, 2.0, -3.0);
       }},
      {"harmonics",
       [](PellaryPlugin&, PellaryBand& band) {
         band.HarmonicsDepth = 0.5;
         for (bool& on : band.HarmonicSwitches) on = true;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    auto plugin = Module();
    HeapWhileHeldProbe blocksLock;
    PellaryBand* kept = AddBand(*plugin, PellaryBandType::Peak, 2000.0, 3.0, -6.0);
    kept->Dynamics.RMSLength = 0.01;
    kept->Dynamics.DetectorDelay = 0.001;
    PellaryBand* band = AddBand(*plugin, PellaryBandType::Peak, 500.0, 2.0, -6.0);
    band->Dynamics.RMSLength = 0.02;
    plugin->OnSetup();
    Signal signal;
    for (int i = 0; i < 8; ++i) signal.Run(*plugin);
    PellaryPluginBandSet& set = plugin->bandSet;
    {
      YLocker bands(&plugin->bandLock);
      row.apply(*plugin, *band);
      for (PellaryBand* each : set.GetBandList().Bands) each->RefreshProcessingValues();
      set.Changed.store(true);
    }
    signal.Run(*plugin);
    ASSERT_TRUE(set.StorageShort.load()) << "the block found the storage short";
    const PellaryChannelState::DetectorState& watched = set.defaultStates[0]->DetectorStates[0];
    const double sum = watched.follower.Average.GetSum();
    const std::vector<float> line(watched.delay.GetSamples(), watched.delay.GetSamples() + watched.delay.GetLength());

    EXPECT_TRUE(ReserveUnder(set, &blocksLock));
    EXPECT_GE(blocksLock.holds, 1);
    EXPECT_EQ(blocksLock.allocations, 0);
    EXPECT_EQ(blocksLock.frees, 0);
    EXPECT_FALSE(set.StorageShort.load());
    EXPECT_EQ(watched.follower.Average.GetSum(), sum) << "a window in use keeps what it holds";
    EXPECT_EQ(std::vector<float>(watched.delay.GetSamples(), watched.delay.GetSamples() + watched.delay.GetLength()),
              line);

    {
      AllocationCounter counter;
      signal.Run(*plugin);
      signal.Run(*plugin);
      EXPECT_EQ(counter.GetCount(), 0) << "the new layout runs in the storage made for it";
    }
    EXPECT_FALSE(set.StorageShort.load());
    EXPECT_TRUE(Finite(signal));
    EXPECT_FALSE(ReserveUnder(set, &blocksLock)) << "nothing more to make";
  }
}

// Filters keep prepared forms for their own band type only. A block that puts a steeper band in a
// filter kept for a single section (the band switched type, or an earlier band went off and the
// bands moved up) allocates nothing, sounds bit for bit as a module whose filters keep forms for
// every section, and asks the storage step for the forms, which it makes outside the processing
// lock.
TEST(PellaryPluginStorage, FiltersShortOfFormsSoundTheSameUntilTheStorageStep) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  struct Row {
    const char* change;
    void (*apply)(YOwnedPointerArray<PellaryBand>& bands);
  };
  const Row rows[] = {
      {"a steeper type", [](YOwnedPointerArray<PellaryBand>& bands) { bands[0]->Type = PellaryBandType::BandShelfHO; }},
      {"an earlier band off", [](YOwnedPointerArray<PellaryBand>& bands) { bands[0]->Enabled = false; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    std::unique_ptr<PellaryPlugin> plugins[2] = {Module(), Module()};
    Signal signals[2];
    HeapWhileHeldProbe blocksLock;
    for (std::unique_ptr<PellaryPlugin>& plugin : plugins) {
      AddBand(*plugin, PellaryBandType::Peak, 500.0, 2.0, -6.0);
      AddBand(*plugin, PellaryBandType::LowSlope, 150.0, 3.0, 0.0);
      // The steep last band, dynamic, can reach every place, so every filter's records and detector
      // memories have room for any type.
      AddBand(*plugin, PellaryBandType::BandShelfHO, 3000.0, -4.0, -3.0)->Width = 0.2;
      plugin->OnSetup();
    }
    PellaryPluginBandSet& set = plugins[0]->bandSet;
    EXPECT_EQ(set.Processors.Filters[0].DetectorCascade.GetFormCount(), 1) << "a peak's filter keeps one form";
    // The reference keeps forms for every section its filters' records hold.
    for (std::int32_t i = 0; i < plugins[1]->bandSet.Processors.Filters.GetBuiltCount(); ++i) {
      YEqBandFilter& filter = plugins[1]->bandSet.Processors.Filters.GetBuilt(i);
      filter.FormSections = 64;
      filter.KeepForms();
    }
    for (int block = 0; block < 4; ++block) {
      for (int p = 0; p < 2; ++p) signals[p].Run(*plugins[p]);
    }
    ASSERT_EQ(signals[0].out[0], signals[1].out[0]);
    for (std::unique_ptr<PellaryPlugin>& plugin : plugins) {
      YLocker bands(&plugin->bandLock);
      row.apply(plugin->bandSet.GetBandList().Bands);
      for (PellaryBand* each : plugin->bandSet.GetBandList().Bands) each->RefreshProcessingValues();
      plugin->bandSet.Changed.store(true);
    }
    {
      AllocationCounter counter;
      signals[0].Run(*plugins[0]);
      EXPECT_EQ(counter.GetCount(), 0) << "a block never makes forms";
    }
    signals[1].Run(*plugins[1]);
    EXPECT_TRUE(set.Processors.FormsShort);
    EXPECT_TRUE(set.StorageShort.load());
    for (int p = 0; p < 2; ++p) ASSERT_GT(plugins[p]->bandSet.Processors.FilterCount, 0);
    EXPECT_EQ(signals[0].out[0], signals[1].out[0]);
    EXPECT_EQ(signals[0].out[1], signals[1].out[1]);

    EXPECT_TRUE(ReserveUnder(set, &blocksLock));
    EXPECT_EQ(blocksLock.allocations, 0);
    EXPECT_EQ(blocksLock.frees, 0);
    EXPECT_FALSE(set.StorageShort.load());
    EXPECT_FALSE(set.Processors.FormsShort);
    for (std::int32_t i = 0; i < set.Processors.FilterCount; ++i) {
      EXPECT_TRUE(set.Processors.Filters[i].FormsCover()) << "filter " << i;
    }
    ReserveUnder(plugins[1]->bandSet, nullptr);
    {
      AllocationCounter counter;
      signals[0].Run(*plugins[0]);
      signals[0].Run(*plugins[0]);
      EXPECT_EQ(counter.GetCount(), 0);
    }
    for (int block = 0; block < 2; ++block) signals[1].Run(*plugins[1]);
    EXPECT_EQ(signals[0].out[0], signals[1].out[0]);
    EXPECT_EQ(signals[0].out[1], signals[1].out[1]);
    EXPECT_FALSE(ReserveUnder(set, &blocksLock)) << "nothing more to make";
  }
}

// A band without harmonic depth holds room for its fundamental alone. Raising the depth is a new
// layout like any other: the block keeps its filter, the update step makes the harmonics' room,
// and the band then builds the filters of one that had the depth from the start, in the same
// output.
TEST(PellaryPluginStorage, HarmonicsGetTheirRoomWhenTheDepthLeavesZero) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  auto grown = Module();
  PellaryBand* band = AddBand(*grown, PellaryBandType::Peak, 500.0, 6.0, 0.0);
  grown->OnSetup();
  EXPECT_EQ(grown->bandSet.Reserved.Filters, 1) << "no room for harmonics without depth";
  Signal signal;
  signal.Run(*grown);

  auto reference = Module();
  AddBand(*reference, PellaryBandType::Peak, 500.0, 6.0, 0.0)->HarmonicsDepth = 0.5;
  reference->OnSetup();
  EXPECT_GT(reference->bandSet.Reserved.Filters, 1);
  Signal referenceSignal;
  referenceSignal.Run(*reference);

  {
    YLocker bands(&grown->bandLock);
    band->HarmonicsDepth = 0.5;
    grown->bandSet.Changed.store(true);
  }
  {
    AllocationCounter counter;
    signal.Run(*grown);
    EXPECT_EQ(counter.GetCount(), 0) << "a block never grows the storage";
  }
  EXPECT_EQ(grown->bandSet.Processors.FilterCount, 1);
  EXPECT_TRUE(grown->bandSet.StorageShort.load());

  grown->ProcessUpdate();
  {
    AllocationCounter counter;
    signal.Run(*grown);
    EXPECT_EQ(counter.GetCount(), 0);
  }
  referenceSignal.Run(*reference);
  EXPECT_EQ(grown->bandSet.Processors.FilterCount, reference->bandSet.Processors.FilterCount);
  EXPECT_GT(grown->bandSet.Processors.FilterCount, 1);
}

// Most bands link their channels and detect no transients: their filters hold one cascade's
// sections and no transient windows until some band of the set asks for them. A block that finds
// the setting changed keeps its filters (a design raced by a host's write builds no filter it has
// no room for and says so), allocating nothing; the update step makes the room, and the next block
// builds the band with it.
TEST(PellaryPluginStorage, ChannelsRunApartAndTransientsGetTheirRoomWhenABandAsks) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  const double time = YEqBandFilter::TransientTime;
  const struct {
    const char* name;
    void (*change)(PellaryBandDynamics&);
    bool (*built)(const YEqBandFilter&);
  } rows[] = {
      {"transient", [](PellaryBandDynamics& d) { d.Transient = 0.5; },
       [](const YEqBandFilter& f) { return f.TransientOn && f.Transient.HasWindows(Rate, YEqBandFilter::TransientTime); }},
      {"unlinked", [](PellaryBandDynamics& d) { d.LinkChannels = 0.5; },
       [](const YEqBandFilter& f) { return f.Unlinked && f.Cascades.GetCount() == 2; }},
  };
  for (const auto& row : rows) {
    auto plugin = Module();
    PellaryBand* band = AddBand(*plugin, PellaryBandType::HighShelfHO, 500.0, 6.0, -6.0);
    plugin->OnSetup();
    Signal signal;
    signal.Run(*plugin);
    PellaryBandFilterSet& filters = plugin->bandSet.Processors;
    ASSERT_EQ(filters.FilterCount, 1) << row.name;
    ASSERT_TRUE(filters.Filters[0].Dynamic) << row.name;
    EXPECT_FALSE(filters.Filters[0].Transient.HasWindows(Rate, time)) << row.name;
    EXPECT_FALSE(filters.Filters[0].Cascades.HoldsSections(2, 1)) << row.name;

    {
      YLocker bands(&plugin->bandLock);
      row.change(band->Dynamics);
      {
        // The design of a block whose measure missed the host's write.
        AllocationCounter counter;
        filters.MayGrow = false;
        filters.RoomShort = false;
        filters.FilterCount = 0;
        filters.BuildBand(*band, 1.0f);
        filters.MayGrow = true;
        EXPECT_EQ(counter.GetCount(), 0) << row.name;
      }
      EXPECT_TRUE(filters.RoomShort) << row.name;
      EXPECT_FALSE(filters.FilterCount == 1 && row.built(filters.Filters[0])) << row.name;
      plugin->bandSet.Changed.store(true);
    }
    {
      AllocationCounter counter;
      signal.Run(*plugin);
      EXPECT_EQ(counter.GetCount(), 0) << row.name << ": a block never grows the storage";
    }
    EXPECT_FALSE(row.built(filters.Filters[0])) << row.name;
    EXPECT_TRUE(plugin->bandSet.StorageShort.load()) << row.name;

    plugin->ProcessUpdate();
    {
      AllocationCounter counter;
      signal.Run(*plugin);
      EXPECT_EQ(counter.GetCount(), 0) << row.name;
    }
    ASSERT_EQ(filters.FilterCount, 1) << row.name;
    EXPECT_TRUE(row.built(filters.Filters[0])) << row.name;
    EXPECT_TRUE(Finite(signal)) << row.name;
  }
}

// A filter place's detector holds the windows and delay of the dynamic bands that can reach it,
// at their own times, and nothing for a static or switched-off band. A band whose times grow, whose
// depth leaves 0, or that is switched on with its dynamics asks for more in a block: the block allocates nothing (the times wait in the windows
// the detector has, the new detector in the filters the set has), the update step makes the room,
// and the next block runs the band with it, again allocating nothing.
TEST(PellaryPluginStorage, ADetectorHoldsTheRoomOfItsBandsTimesAndGetsMoreAtTheUpdateStep) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  const struct {
    const char* name;
    int place;
    void (*change)(PellaryBand&);
    // The last band's depth, and whether it starts off.
    double depth;
    bool off;
  } rows[] = {
      {"longer times", 1,
       [](PellaryBand& band) {
         band.Dynamics.RMSLength = 0.25;
         band.Dynamics.PeakHold = 0.25;
         band.Dynamics.DetectorDelay = 0.1;
       },
       0.0, false},
      {"a depth leaving 0", 2, [](PellaryBand& band) { band.Dynamics.Depth = -5.0; }, 0.0, false},
      {"a dynamic band switched on", 2, [](PellaryBand& band) { band.Enabled = true; }, -5.0, true},
  };
  for (const auto& row : rows) {
    auto plugin = Module();
    PellaryBand* slow = AddBand(*plugin, PellaryBandType::Peak, 300.0, 4.0, -6.0);
    slow->Dynamics.RMSLength = 0.3;
    slow->Dynamics.PeakHold = 0.4;
    slow->Dynamics.DetectorDelay = 0.2;
    slow->RefreshProcessingValues();
    PellaryBand* bands[3] = {slow, AddBand(*plugin, PellaryBandType::Peak, 2000.0, 3.0, -8.0),
                             AddBand(*plugin, PellaryBandType::Peak, 6000.0, 2.0, row.depth)};
    bands[2]->Enabled = !row.off;
    plugin->OnSetup();
    Signal signal;
    signal.Run(*plugin);
    PellaryPluginBandSet& set = plugin->bandSet;
    ASSERT_EQ(set.Processors.FilterCount, row.off ? 2 : 3) << row.name;
    for (const PellaryChannelState* state : set.defaultStates) {
      ASSERT_EQ(state->DetectorStates.GetBuiltCount(), 3) << row.name;
      const PellaryChannelState::DetectorState& first = state->DetectorStates[0];
      EXPECT_GE(first.follower.Average.GetCapacity(), 0.3 * Rate) << row.name;
      EXPECT_GE(first.follower.Maximum.GetCapacity(), 0.4 * Rate) << row.name;
      EXPECT_GE(first.delay.GetCapacity(), 0.2 * Rate) << row.name;
      // The second band's 2 ms, not the first band's times.
      const PellaryChannelState::DetectorState& second = state->DetectorStates[1];
      EXPECT_LT(second.follower.Average.GetCapacity(), 0.01 * Rate) << row.name;
      EXPECT_LT(second.follower.Maximum.GetCapacity(), 0.01 * Rate) << row.name;
      EXPECT_LT(second.delay.GetCapacity(), 0.01 * Rate) << row.name;
      const PellaryChannelState::DetectorState& still = state->DetectorStates.GetBuilt(2);
      EXPECT_EQ(still.cascade.GetCapacity(), 0) << row.name;
      EXPECT_LT(still.follower.Average.GetCapacity() + still.follower.Maximum.GetCapacity() + still.delay.GetCapacity(),
                64)
          << row.name;
    }
    EXPECT_EQ(set.Processors.Filters.GetBuilt(2).DetectorCascade.GetSectionCapacity(), 0) << row.name;

    PellaryBand& band = *bands[row.place];
    const PellaryChannelState::DetectorState& detector = set.defaultStates[0]->DetectorStates.GetBuilt(row.place);
    const std::int32_t averaging = detector.follower.Average.GetLength();
    {
      YLocker locked(&plugin->bandLock);
      row.change(band);
      band.RefreshProcessingValues();
      set.Changed.store(true);
    }
    {
      AllocationCounter counter;
      signal.Run(*plugin);
      EXPECT_EQ(counter.GetCount(), 0) << row.name << ": a block never grows the storage";
    }
    EXPECT_TRUE(set.StorageShort.load()) << row.name;
    EXPECT_EQ(detector.follower.Average.GetLength(), averaging) << row.name << ": the window it has runs on";
    EXPECT_FALSE(row.place == 2 && set.Processors.FilterCount == 3 && set.Processors.Filters[2].Dynamic)
        << row.name << ": the new detector waits";
    EXPECT_TRUE(Finite(signal)) << row.name;

    plugin->ProcessUpdate();
    EXPECT_FALSE(set.StorageShort.load()) << row.name;
    {
      AllocationCounter counter;
      signal.Run(*plugin);
      signal.Run(*plugin);
      EXPECT_EQ(counter.GetCount(), 0) << row.name;
    }
    const YLevelDetector& levels = set.Processors.Detectors[row.place];
    ASSERT_EQ(set.Processors.FilterCount, 3) << row.name;
    ASSERT_TRUE(set.Processors.Filters[row.place].Dynamic) << row.name;
    EXPECT_EQ(detector.follower.Detector, &levels) << row.name;
    EXPECT_EQ(detector.follower.Average.GetLength(), static_cast<std::int32_t>(levels.AveragingLength)) << row.name;
    EXPECT_EQ(detector.follower.Maximum.GetLength(), levels.HoldLength + 1) << row.name;
    EXPECT_EQ(detector.delay.GetRequestedDelay(), set.Processors.Filters[row.place].DetectorDelay) << row.name;
    EXPECT_TRUE(Finite(signal)) << row.name;
  }
}

// A band switched on before a dynamic one moves that one to a place where no dynamic filter ran
// yet, as harmonics switched on move the bands after them. The block that designs it finds room
// for its detector's windows there, made with the rest at the set-up: it plays bit for bit as a
// module that had both bands on from the start, with no update step before it.
TEST(PellaryPluginStorage, ADynamicBandMovedToANewPlaceRunsItsDetectorFromTheBlockOn) {
  std::unique_ptr<PellaryPlugin> plugins[2] = {Module(), Module()};
  Signal signals[2];
  for (std::unique_ptr<PellaryPlugin>& plugin : plugins) {
    AddBand(*plugin, PellaryBandType::Peak, 300.0, 4.0, -6.0);
    AddBand(*plugin, PellaryBandType::Peak, 2000.0, 3.0, -8.0);
  }
  PellaryPlugin& moved = *plugins[0];
  moved.bandSet.GetBandList().Bands[0]->Enabled = false;
  for (std::unique_ptr<PellaryPlugin>& plugin : plugins) plugin->OnSetup();
  ASSERT_EQ(moved.bandSet.Processors.FilterCount, 1);
  {
    YLocker bands(&moved.bandLock);
    moved.bandSet.GetBandList().Bands[0]->Enabled = true;
    moved.bandSet.Changed.store(true);
  }
  {
    std::optional<AllocationCounter> counter;
    if (AllocationCounter::kAvailable) counter.emplace();
    signals[0].Run(moved);
    if (counter) {
      EXPECT_EQ(counter->GetCount(), 0) << "a block never grows the storage";
    }
  }
  signals[1].Run(*plugins[1]);
  ASSERT_EQ(moved.bandSet.Processors.FilterCount, 2);
  for (const PellaryChannelState* state : moved.bandSet.defaultStates) {
    EXPECT_EQ(state->DetectorStates[1].follower.Detector, &moved.bandSet.Processors.Detectors[1])
        << "the detector runs at its new place";
  }
  for (int block = 0; block < 8; ++block) {
    EXPECT_EQ(signals[0].out[0], signals[1].out[0]) << block;
    EXPECT_EQ(signals[0].out[1], signals[1].out[1]) << block;
    for (int p = 0; p < 2; ++p) signals[p].Run(*plugins[p]);
  }
}

// A detector delay changed from 100 to 200 samples: the block designs but keeps the 100-sample
// line running until the update step reserved room for 200; then the line restarts from silence.
TEST(PellaryPluginStorage, ALongerDetectorDelayWaitsForItsRoomAndRestartsFromSilence) {
  PellaryPluginBandSet set;
  auto* band = new PellaryBand;
  band->X = 3.0;
  band->Y = 2.0;
  band->Dynamics.Depth = -6.0;
  band->Dynamics.DetectorDelay = 100.5 / Rate;
  band->RefreshProcessingValues();
  set.GetBandList().Bands.Append(band);
  set.BandCount = 1;
  set.Reserve(Block, 2);
  set.SetFormat(2, Rate);
  set.UpdateFilters();
  std::vector<float> left(Block, 0.3f), right(Block, 0.3f);
  const float* in[2] = {left.data(), right.data()};
  float* out[2] = {left.data(), right.data()};
  set.Process(in, nullptr, out, Block, 2, nullptr);
  const YDelayLine& line = set.defaultStates[0]->DetectorStates[0].delay;
  ASSERT_EQ(line.GetLength(), 100);

  band->Dynamics.DetectorDelay = 200.5 / Rate;
  band->ProcessingGain = 3.0;
  EXPECT_TRUE(set.UpdateInBlock()) << "the filters have room";
  EXPECT_EQ(set.Processors.Filters[0].Gain, 3.0);
  EXPECT_TRUE(set.StorageShort.load()) << "no room for 200 samples yet";
  EXPECT_EQ(line.GetLength(), 100);
  EXPECT_TRUE(ReserveUnder(set, nullptr));
  EXPECT_TRUE(set.Changed.exchange(false));
  EXPECT_TRUE(set.UpdateInBlock());
  ASSERT_EQ(line.GetLength(), 200);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(line.GetSamples()[i], 0.0f) << i;
}

// Gain, frequency, width, depth and Dry/Wet automated at every block, the update step running
// between blocks: the blocks allocate nothing and never wait for a lock.
TEST(PellaryPluginStorage, AutomationAndTheUpdateStepNeitherAllocateNorWaitInABlock) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  auto plugin = Module();
  WaitProbe bandProbe;
  plugin->bandLock.Lock(true, true);
  plugin->bandLock.Unlock(true);
  plugin->bandSet.Lock = &bandProbe;
  PellaryBand* peak = AddBand(*plugin, PellaryBandType::Peak, 1000.0, 4.0, 0.0);
  PellaryBand* shelf = AddBand(*plugin, PellaryBandType::LowShelfHO, 200.0, -3.0, 5.0);
  PellaryBand* wide = AddBand(*plugin, PellaryBandType::BandShelfHO, 5000.0, 2.0, -4.0);
  wide->Dynamics.DetectorDelay = 0.01;
  wide->Dynamics.LinkChannels = 0.0;
  PellaryPluginBandSet& set = plugin->bandSet;
  set.dryWet.Name = "Dry/Wet";
  plugin->OnSetup();
  Signal signal;
  signal.Run(*plugin);

  int allocations = 0;
  for (int block = 0; block < 96; ++block) {
    const double t = block / 96.0;
    peak->ProcessingGain = 8.0 * std::sin(9.0 * t);
    peak->ProcessingFrequency = 1.5 + 2.7 * t;
    peak->ProcessingWidth = t;
    // From static to dynamic and back.
    peak->ProcessingDepth = block % 24 < 12 ? 0.0 : -6.0 * t;
    shelf->ProcessingWidth = 1.0 - t;
    shelf->ProcessingFrequency = 4.0 - 2.5 * t;
    wide->ProcessingWidth = std::fmod(3.0 * t, 1.0);
    wide->ProcessingDepth = -2.0 - 8.0 * t;
    set.dryWetValue = 1.0 - t;
    set.dryWet.SyncApplied();
    set.Changed.store(true);
    {
      AllocationCounter counter;
      WaitProbe::inBlock = true;
      signal.Run(*plugin);
      WaitProbe::inBlock = false;
      allocations += counter.GetCount();
    }
    if (block % 4 == 3) plugin->ProcessUpdate();
    ASSERT_TRUE(Finite(signal)) << block;
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(bandProbe.waits.load(), 0);
  EXPECT_GE(set.Processors.FilterCount, 2);
  plugin->bandSet.Lock = &plugin->bandLock;
}

// A dynamic band's gain shape, shifted and scaled by automation, compiles in the blocks without a
// copy of the shape: its curve's room comes from the update step.
TEST(PellaryPluginStorage, AnAutomatedGainShapeCompilesInTheBlockWithoutAllocating) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  auto plugin = Module();
  PellaryBand* band = AddBand(*plugin, PellaryBandType::Peak, 1000.0, 2.0, -6.0);
  PellaryBandDynamics& dynamics = band->Dynamics;
  dynamics.GainShape.DeletePoints();
  for (int i = 0; i <= 12; ++i) dynamics.GainShape.AddPoint(i / 12.0, 0.5 + 0.4 * std::sin(i), 0.0);
  dynamics.GainShape.BumpChangeStamp();
  dynamics.GainShapeEnabled = true;
  PellaryPluginBandSet& set = plugin->bandSet;
  plugin->OnSetup();
  Signal signal;
  signal.Run(*plugin);
  // A longer shape than any compiled so far: the update step makes the room for it.
  dynamics.GainShape.DeletePoints();
  for (int i = 0; i <= 40; ++i) dynamics.GainShape.AddPoint(i / 40.0, 0.5 + 0.4 * std::cos(i), 0.0);
  dynamics.GainShape.BumpChangeStamp();
  set.Changed.store(true);
  plugin->ProcessUpdate();

  int allocations = 0;
  for (int block = 0; block < 32; ++block) {
    dynamics.GainShapeShift = 0.01 * block;
    dynamics.GainShapeScale = 1.0 - 0.01 * block;
    set.Changed.store(true);
    {
      AllocationCounter counter;
      signal.Run(*plugin);
      allocations += counter.GetCount();
    }
    ASSERT_TRUE(Finite(signal)) << block;
  }
  EXPECT_EQ(allocations, 0);
  ASSERT_GE(set.Processors.FilterCount, 1);
  EXPECT_TRUE(set.Processors.Filters[0].GainShapeOn);
}

// A gain shape costs its filters a curve only once it is on; one switched on meets records
// without it in a block, which plays the band without the shape and allocates nothing, until the
// update step gives the records their curves.
TEST(PellaryPluginStorage, AGainShapeSwitchedOnGetsItsCurveFromTheUpdateStep) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer's allocator hook";
  auto plugin = Module();
  PellaryBand* band = AddBand(*plugin, PellaryBandType::Peak, 1000.0, 2.0, -6.0);
  PellaryPluginBandSet& set = plugin->bandSet;
  plugin->OnSetup();
  Signal signal;
  signal.Run(*plugin);
  ASSERT_GE(set.Processors.FilterCount, 1);
  EXPECT_EQ(set.Processors.Filters[0].GainShapeCurve, nullptr);

  band->Dynamics.GainShapeEnabled = true;
  set.Changed.store(true);
  {
    AllocationCounter counter;
    signal.Run(*plugin);
    EXPECT_EQ(counter.GetCount(), 0);
  }
  EXPECT_FALSE(set.Processors.Filters[0].GainShapeOn);
  EXPECT_TRUE(set.StorageShort.load());
  plugin->ProcessUpdate();
  set.Changed.store(true);
  {
    AllocationCounter counter;
    signal.Run(*plugin);
    EXPECT_EQ(counter.GetCount(), 0);
  }
  ASSERT_GE(set.Processors.FilterCount, 1);
  EXPECT_TRUE(set.Processors.Filters[0].GainShapeOn);
  ASSERT_NE(set.Processors.Filters[0].GainShapeCurve, nullptr);
}

}  // namespace

}  // namespace module_realtime_test
