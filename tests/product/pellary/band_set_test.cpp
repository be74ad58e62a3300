#include "product/pellary/PellaryBandSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/graphics/BandColors.h"
#include "foundation/threads/YCriticalSection.h"
#include "product/pellary/BandTrees.h"
#include "product/pellary/PellaryChannelState.h"
#include "support/AllocationCounter.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"

namespace band_set_test {

namespace {

constexpr double Rate = 48000.0;

PellaryBand& AddBand(PellaryBandSet& set, PellaryBandType type, double frequency, double gain) {
  auto* band = new PellaryBand;
  band->Type = type;
  band->X = std::log10(frequency);
  band->Y = gain;
  band->RefreshProcessingValues();
  set.GetBandList().Bands.Append(band);
  set.BandCount = set.GetBandList().Bands.GetCount();
  return *band;
}

// A stereo band set at 48 kHz with its own lock and three audible bands.
struct ThreeBands : testing::Test {
  ThreeBands() {
    set.Lock = &lock;
    AddBand(set, PellaryBandType::Peak, 1000.0, 6.0);
    AddBand(set, PellaryBandType::LowShelfHO, 200.0, -3.0);
    AddBand(set, PellaryBandType::BandShelfHO, 5000.0, 4.0);
    set.SetFormat(2, Rate);
  }
  YCriticalSection lock;
  PellaryBandSet set;
};

TEST_F(ThreeBands, DesignsEveryEnabledUnmutedBandAndCountsTheirSections) {
  set.GetBandList().Bands[1]->Mute = true;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 2);
  EXPECT_EQ(set.LongSectionCount, 2);
  EXPECT_TRUE(set.Redesigned.load());
  EXPECT_EQ(set.DesignFlags, 0) << "no band is dynamic";
  EXPECT_EQ(set.Layer.Lock, &lock) << "the layer shares the lock";
  set.GetBandList().Bands[1]->Mute = false;
  set.GetBandList().Bands[2]->Enabled = false;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 2);
  EXPECT_NEAR(set.Processors.Filters[1].Cascades[0].GetSections()[0].frequency, 200.0, 1e-6);
}

TEST_F(ThreeBands, ABandCountBelowTheListDesignsTheFirstBandsOnly) {
  set.BandCount = 1;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 1);
  set.BandCount = 50;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 3) << "a count beyond the list stops at its end";
}

TEST_F(ThreeBands, NoAmountDesignsNoBand) {
  set.Amount = 1e-11f;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 0);
  EXPECT_EQ(set.LongSectionCount, 0);
}

TEST_F(ThreeBands, ARateBelowOneDesignsNothing) {
  set.SetFormat(2, 0.5);
  set.Processors.FilterCount = 7;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 7);
}

TEST_F(ThreeBands, TheListenFilterReplacesEveryBand) {
  set.ListenFilterOn = true;
  set.ListenFrequency = 30000.0;
  set.ListenWidth = DefaultBandWidth;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 0);
  EXPECT_EQ(set.LongSectionCount, 1);
  const YFilterCascade& cascade = set.ListenFilter.Cascades[0];
  ASSERT_EQ(cascade.GetCount(), 1);
  EXPECT_EQ(cascade.GetKind(), FilterKind::BandPass);
  EXPECT_NEAR(cascade.GetSections()[0].frequency, 0.499 * Rate, 1e-9) << "limited below Nyquist";
  EXPECT_NEAR(cascade.GetSections()[0].q, DefaultBandQ, 1e-12);
}

TEST_F(ThreeBands, ListeningToABandDesignsThatBandAlone) {
  set.AutoListen = true;
  set.EditedBand = 2;
  set.UpdateFilters();
  ASSERT_EQ(set.Processors.FilterCount, 1);
  EXPECT_TRUE(set.Processors.Filters[0].Listen);
  set.EditedBand = 3;
  set.UpdateFilters();
  EXPECT_EQ(set.Processors.FilterCount, 0) << "an edited band beyond the bands designs none";
}

TEST_F(ThreeBands, BandMarksRecordTheCountReachedBeforeThem) {
  set.BandMarks[0] = 2;
  set.BandMarks[1] = 0;
  set.UpdateFilters();
  EXPECT_EQ(set.MarkedCounts[0], 2);
  EXPECT_EQ(set.MarkedCounts[1], 0);
}

TEST_F(ThreeBands, DynamicsAndInputMeasurementAreCollected) {
  PellaryBand& band = *set.GetBandList().Bands[0];
  band.Dynamics.Depth = -6.0;
  band.RefreshProcessingValues();
  set.GetBandList().Bands[2]->Dynamics.InputMeasurement = true;
  set.UpdateFilters();
  EXPECT_EQ(set.DesignFlags, PellaryBandSet::SomeBandDynamic);
  EXPECT_TRUE(set.InputMeasurement);
}

TEST(PellaryBandSet, SeparateChannelRule) {
  struct Row {
    const char* name;
    bool left, right;
    double depth, link;
    bool grid;
    int channels;
    bool separate;
  };
  for (const Row& row : {
           Row{"both channels", true, true, 0.0, 1.0, false, 2, false},
           Row{"left only", true, false, 0.0, 1.0, false, 2, true},
           Row{"right only", false, true, 0.0, 1.0, false, 2, true},
           Row{"left only in mono", true, false, 0.0, 1.0, false, 1, false},
           Row{"dynamic, linked", true, true, 3.0, 1.0, false, 2, false},
           Row{"dynamic, link 0.5", true, true, 3.0, 0.5, false, 2, true},
           Row{"dynamic, grid", true, true, -3.0, 1.0, true, 2, true},
           Row{"tiny depth, link 0.5", true, true, 5e-5, 0.5, false, 2, false},
           Row{"static, link 0.5", true, true, 0.0, 0.5, true, 2, false},
       }) {
    PellaryBandSet set;
    PellaryBand& band = AddBand(set, PellaryBandType::Peak, 1000.0, 3.0);
    band.Left = row.left;
    band.Right = row.right;
    band.Dynamics.Depth = row.depth;
    band.Dynamics.LinkChannels = row.link;
    band.Dynamics.LinkGridEnabled = row.grid;
    band.RefreshProcessingValues();
    set.SetFormat(row.channels, Rate);
    set.UpdateFilters();
    EXPECT_EQ(set.SeparateChannels, row.separate) << row.name;
  }
}

TEST_F(ThreeBands, PrepareKeepsTheMemoriesOfFiltersThatKeepTheirSectionsAndResetClearsThem) {
  set.UpdateFilters();
  PellaryChannelState state;
  state.Channel = 1;
  set.PrepareContext(state);
  ASSERT_EQ(state.FilterStates.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state.FilterStates[i].GetCount(), set.Processors.Filters[i].Cascades[0].GetCount()) << i;
    for (YFilterSectionState& s : state.FilterStates[i]) s.y1 = 1.0 + i;
  }
  state.HighPassStates[0].x1 = 5.0;
  state.Buffers.SetCount(2);
  state.Buffers[0].SetCount(64);

  // A gain change keeps the layout; a narrower shelf needs more sections.
  set.GetBandList().Bands[0]->ProcessingGain = 3.0;
  set.GetBandList().Bands[1]->ProcessingWidth = 0.0;
  set.UpdateFilters();
  set.PrepareContext(state);
  EXPECT_EQ(state.FilterStates[0][0].y1, 1.0) << "kept";
  EXPECT_NE(state.FilterStates[1].GetCount(), 0);
  EXPECT_EQ(state.FilterStates[1][0].y1, 0.0) << "a section count change starts at rest";
  EXPECT_EQ(state.FilterStates[2][0].y1, 3.0);
  EXPECT_EQ(state.HighPassStates[0].x1, 5.0);

  set.ResetContext(state);
  ASSERT_EQ(state.FilterStates.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    for (const YFilterSectionState& s : state.FilterStates[i]) EXPECT_EQ(s.y1, 0.0) << i;
  }
  EXPECT_EQ(state.HighPassStates[0].x1, 0.0);
  EXPECT_EQ(state.Buffers[0].GetCount(), 0) << "buffers freed";
}

// A set-up resets the memories in the storage they have: nothing is freed to be made again, and
// the detector path (follower, delay line, cascade) starts at rest as a new one would.
TEST(PellaryBandSet, ResetPutsEveryMemoryAtRestInTheStorageItHas) {
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  PellaryBand& band = AddBand(set, PellaryBandType::Peak, 1000.0, 3.0);
  band.Dynamics.Depth = -6.0;
  band.Dynamics.DetectorDelay = 0.001;
  band.Dynamics.RMSLength = 0.005;
  band.RefreshProcessingValues();
  set.SetFormat(2, Rate);
  set.UpdateFilters();
  ASSERT_TRUE(set.Processors.Filters[0].Dynamic);
  PellaryChannelState state;
  set.PrepareContext(state);
  set.ReserveContext(state, set.Reserved);
  ASSERT_EQ(state.DetectorStates.GetCount(), 1);
  for (YFilterSectionState& s : state.FilterStates[0]) s.y1 = 1.0;
  PellaryChannelState::DetectorState& detector = state.DetectorStates[0];
  for (YFilterSectionState& s : detector.cascade) s.y1 = 1.0;
  detector.follower.Envelope = detector.follower.StageValue = 0.5;
  const std::vector<float> ones(256, 1.0f);
  detector.delay.Write(ones.data(), static_cast<int>(ones.size()));
  detector.follower.Average.Push(ones.data(), static_cast<int>(ones.size()));
  const YFilterSectionState* filterStorage = state.FilterStates[0].GetItems();
  const YFilterSectionState* detectorStorage = detector.cascade.GetItems();

  set.ResetContext(state);
  ASSERT_EQ(state.DetectorStates.GetCount(), 1);
  EXPECT_EQ(state.FilterStates[0].GetItems(), filterStorage);
  EXPECT_EQ(&state.DetectorStates[0], &detector);
  EXPECT_EQ(detector.cascade.GetItems(), detectorStorage);
  for (const YFilterSectionState& s : state.FilterStates[0]) EXPECT_EQ(s.y1, 0.0);
  for (const YFilterSectionState& s : detector.cascade) EXPECT_EQ(s.y1, 0.0);
  EXPECT_EQ(detector.follower.Envelope, 0.0);
  EXPECT_EQ(detector.follower.StageValue, 0.0);
  EXPECT_EQ(detector.follower.Detector, &set.Processors.Detectors[0]) << "bound again";
  EXPECT_FALSE(detector.follower.FormsBlockMaximum) << "the band reads only the envelope";
  std::vector<float> out(256, 1.0f);
  const std::vector<float> zeros(256, 0.0f);
  detector.delay.Process(zeros.data(), out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(out, zeros) << "the delay line is silent";
  detector.follower.Average.Process(zeros.data(), out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(out, zeros) << "the mean's window is empty";
}

// The memories a reset leaves out of use (a band that no longer takes part) rest as well, and a
// filter that takes them again starts from them at rest.
TEST(PellaryBandSet, ResetRestsTheMemoriesOutOfUseToo) {
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  for (const double frequency : {1000.0, 4000.0}) {
    PellaryBand& band = AddBand(set, PellaryBandType::Peak, frequency, 3.0);
    band.Dynamics.Depth = -6.0;
    band.Dynamics.DetectorDelay = 0.001;
    band.RefreshProcessingValues();
  }
  set.SetFormat(2, Rate);
  set.UpdateFilters();
  PellaryChannelState state;
  set.PrepareContext(state);
  ASSERT_EQ(state.DetectorStates.GetCount(), 2);
  const std::vector<float> ones(256, 1.0f);
  for (int i = 0; i < 2; ++i) {
    PellaryChannelState::DetectorState& detector = state.DetectorStates[i];
    detector.follower.Envelope = 0.5;
    detector.delay.Write(ones.data(), static_cast<int>(ones.size()));
  }
  set.BandCount = 1;
  set.UpdateFilters();
  ASSERT_EQ(set.Processors.FilterCount, 1);

  const std::vector<float> zeros(256, 0.0f);
  const auto expectAtRest = [&](PellaryChannelState::DetectorState& detector, const char* which) {
    EXPECT_EQ(detector.follower.Envelope, 0.0) << which;
    std::vector<float> out(256, 1.0f);
    detector.delay.Process(zeros.data(), out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, zeros) << which << ": the delay line is silent";
  };
  set.ResetContext(state);
  ASSERT_EQ(state.DetectorStates.GetCount(), 1);
  expectAtRest(state.DetectorStates[0], "in use");
  expectAtRest(state.DetectorStates.GetBuilt(1), "out of use");
  set.BandCount = 2;
  set.UpdateFilters();
  set.PrepareContext(state);
  ASSERT_EQ(state.DetectorStates.GetCount(), 2);
  expectAtRest(state.DetectorStates[1], "taken again");
}

// A channel's section memories take exactly the storage reserved (a power-of-two block would hold
// up to twice as much in every filter place), keep the memories in use when they grow or move into
// a larger room, and come back at rest when the count changes.
TEST(PellaryBandSet, SectionMemoriesHoldExactlyTheirReservedStorage) {
  PellarySectionStates states;
  {
    std::optional<AllocationCounter> counter;
    if (AllocationCounter::kAvailable) counter.emplace();
    states.Reserve(19);
    if (counter) {
      EXPECT_EQ(counter->GetCount(), 1);
      // Rounded up to the alignment, as aligned blocks are.
      EXPECT_LE(counter->GetLargest(), 19 * sizeof(YFilterSectionState) + 63);
    }
  }
  EXPECT_EQ(states.GetCapacity(), 19);
  ASSERT_TRUE(states.Resize(3, false));
  states[2].y1 = 2.0;
  states.Reserve(38);
  EXPECT_EQ(states.GetCapacity(), 38);
  EXPECT_EQ(states[2].y1, 2.0) << "kept through the growth";
  EXPECT_FALSE(states.Resize(39, false));

  PellarySectionStates room;
  room.Reserve(40);
  const YFilterSectionState* roomy = room.GetItems();
  states.TakeStorage(room);
  EXPECT_EQ(states.GetItems(), roomy);
  EXPECT_EQ(states.GetCapacity(), 40);
  EXPECT_EQ(room.GetCapacity(), 38);
  EXPECT_EQ(states[2].y1, 2.0) << "kept through the move";
  ASSERT_TRUE(states.Resize(39, false));
  for (const YFilterSectionState& s : states) EXPECT_EQ(s.y1, 0.0);
}

namespace {

// The design a block runs, which grows nothing.
struct BlockBandSet : PellaryBandSet {
  using PellaryBandSet::TryDesign;
};

struct LayoutCase {
  const char* name;
  std::vector<PellaryBandType> types;
  // The sections a filter and a channel's memories hold at each place.
  std::vector<int> places;
  // Each band's dynamics depth, and the sections a channel's detector memories hold at each place
  // (the filter's detector cascade too, but at the first place, where a band listened to copies
  // its cascade).
  std::vector<double> depths;
  std::vector<int> detectorPlaces;
};

}  // namespace

// A filter place holds the sections of the steepest band that can reach it, not of the layout's
// steepest band: a band moves only towards the front, when filters before them drop out. Its
// detector holds those of the steepest dynamic band that can reach it, and nothing for static
// ones. A block that switches the bands before the steep one off then designs it in the storage
// there, and the memories of every channel follow without growing.
TEST(PellaryBandSet, EachFilterPlaceHoldsTheSectionsOfTheBandsThatCanReachIt) {
  using T = PellaryBandType;
  const LayoutCase cases[] = {
      {"a steep shelf first", {T::LowShelfHO, T::Peak, T::Peak}, {19, 1, 1}, {-6.0, -6.0, -6.0}, {19, 1, 1}},
      {"a steep shelf last", {T::Peak, T::Peak, T::HighShelfHO}, {19, 19, 19}, {-6.0, -6.0, -6.0}, {19, 19, 19}},
      {"a band shelf between peaks", {T::Peak, T::BandShelfHO, T::Peak}, {38, 38, 1}, {-6.0, -6.0, -6.0}, {38, 38, 1}},
      {"static bands", {T::Peak, T::BandShelfHO, T::Peak}, {38, 38, 1}, {0.0, 0.0, 0.0}, {0, 0, 0}},
      {"a static band shelf before a dynamic peak", {T::Peak, T::BandShelfHO, T::Peak}, {38, 38, 1}, {0.0, 0.0, 3.0},
       {1, 1, 1}},
      {"a dynamic slope's detector is one section", {T::LowSlope, T::Peak}, {14, 1}, {-6.0, 0.0}, {1, 0}},
  };
  for (const LayoutCase& c : cases) {
    YCriticalSection lock;
    BlockBandSet set;
    set.Lock = &lock;
    for (std::size_t b = 0; b < c.types.size(); ++b) {
      PellaryBand& band = AddBand(set, c.types[b], 1000.0, 4.0);
      band.Dynamics.Depth = c.depths[b];
      band.RefreshProcessingValues();
    }
    set.SetFormat(2, Rate);
    PellaryChannelState state;
    set.ReserveContext(state, set.Reserved);
    set.PrepareContext(state);
    const int places = static_cast<int>(c.places.size());
    ASSERT_EQ(set.Processors.Filters.GetBuiltCount(), places) << c.name;
    for (int p = 0; p < places; ++p) {
      const YEqBandFilter& filter = set.Processors.Filters.GetBuilt(p);
      EXPECT_EQ(filter.DetectorCascade.GetSectionCapacity(), p == 0 ? c.places[0] : c.detectorPlaces[p])
          << c.name << ", place " << p;
      for (const YFilterCascade& cascade : filter.Cascades) {
        EXPECT_EQ(cascade.GetSectionCapacity(), c.places[p]) << c.name << ", place " << p;
      }
      EXPECT_EQ(state.FilterStates.GetBuilt(p).GetCapacity(), c.places[p]) << c.name << ", place " << p;
      EXPECT_EQ(state.DetectorStates.GetBuilt(p).cascade.GetCapacity(), c.detectorPlaces[p])
          << c.name << ", place " << p;
    }

    // Every band but the last off: the last one's filter moves to the first place.
    for (int b = 0; b + 1 < places; ++b) set.GetBandList().Bands[b]->Enabled = false;
    ASSERT_TRUE(set.TryDesign(true)) << c.name;
    // (A filter in another's records may still lack prepared forms: those the storage step adds.)
    EXPECT_FALSE(set.Processors.RoomShort) << c.name << ": the records had room";
    ASSERT_EQ(set.Processors.FilterCount, 1) << c.name;
    EXPECT_GT(set.Processors.Filters[0].Cascades[0].GetCount(), 0) << c.name;
    EXPECT_TRUE(set.PrepareMemories(state, false)) << c.name << ": the memories had room";
    EXPECT_EQ(state.FilterStates[0].GetCount(), set.Processors.Filters[0].Cascades[0].GetCount()) << c.name;
  }
}

// Stored editor state may hold more bands than the colour table, the marker images and the
// host parameters know of.
TEST(PellaryBandSet, FortyLoadedBandsDesignAndLookUpTheirColoursAndMarkers) {
  YXMLItem graph("Graph");
  const char* types[] = {"Peak", "BandShelfHO", "LowShelfHO", "HighSlope", "LowPass", "Notch", "AllPass", "LowSlope"};
  for (int i = 0; i < 40; ++i) {
    AddPoint(graph, {{"X", DoubleValue(1.4 + 0.07 * i)},
                     {"Y", DoubleValue(i % 2 == 0 ? 30.0 : -5.0 + i * 0.1)},
                     {"type", TextValue(YString::Literal(types[i % 8]))},
                     {"Order", Int32Value(i % 12)},
                     {"Dynamics.Depth", DoubleValue(i % 3 == 0 ? -4.0 : 0.0)},
                     {"Harmonics.Depth", DoubleValue(i % 5 == 0 ? 0.5 : 0.0)}});
  }
  YCriticalSection lock;
  PellaryBandSet set;
  set.Lock = &lock;
  ASSERT_TRUE(set.Layer.LoadState(graph));
  ASSERT_EQ(set.GetBandList().Bands.GetCount(), 40);
  EXPECT_EQ(set.GetBandList().Bands[0]->Y, 24.0) << "clamped into the gain range";
  set.BandCount = 40;
  set.SetFormat(2, Rate);
  set.UpdateFilters();
  EXPECT_GE(set.Processors.FilterCount, 40);
  EXPECT_EQ(set.LongSectionCount, set.Processors.FilterCount);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(PellaryBandLayer::GetBandColor(i), BandColors()[i % 10]) << i;
    EXPECT_EQ(PellaryBandLayer::GetMarkerImageIndex(i), i < 32 ? i : -1) << i;
  }
  EXPECT_EQ(PellaryBandLayer::GetBandColor(-1), BandColors()[9]);
  EXPECT_EQ(PellaryBandLayer::GetMarkerImageIndex(-1), -1);

  YXMLItem saved("Graph");
  ASSERT_TRUE(set.Layer.SaveState(saved));
  PellaryBandLayer again;
  again.Bands.MinX = set.GetBandList().MinX;
  again.Bands.MaxX = set.GetBandList().MaxX;
  again.Bands.MinY = -24.0;
  again.Bands.MaxY = 24.0;
  ASSERT_TRUE(again.LoadState(saved));
  ASSERT_EQ(again.Bands.Bands.GetCount(), 40);
  YXMLItem resaved("Graph");
  again.SaveState(resaved);
  EXPECT_EQ(TreeText(resaved), TreeText(saved)) << "the same bands";
  EXPECT_EQ(again.Bands.Bands[7]->Type, set.GetBandList().Bands[7]->Type);
  EXPECT_EQ(again.Bands.Bands[39]->X, set.GetBandList().Bands[39]->X);
}

}  // namespace

}  // namespace band_set_test
