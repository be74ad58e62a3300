/*
 * Checks the lists a band's filters and detectors live in, and the graph that owns filter copies.
 * SetCount moves the visible count and keeps the records beyond it for the next build, while
 * Truncate gives records up for good. Addresses, capacities and allocation counts show which of
 * the two happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/system/YException.h"
#include "product/pellary/PellaryShapeGraph.h"
#include "product/pellary/YBandDetectorList.h"
#include "product/pellary/YEqBandFilterList.h"
#include "support/AllocationCounter.h"

namespace {

TEST(EqBandFilterList, ShrinkingKeepsTheRecordsForTheNextBuild) {
  YEqBandFilterList list;
  std::vector<YEqBandFilter*> built;
  std::vector<int> capacities;
  for (int n = 1; n <= 5; ++n) {
    list.SetCount(n, true);
    // The addresses are kept to prove later that growing again brings back the same records in the
    // same places.
    built.push_back(&list[n - 1]);
    capacities.push_back(list.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8}));
  list[0].Gain = 3.0;
  // What a new build does first: one entry, shrinking allowed.
  list.SetCount(1, true);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetBuiltCount(), 5);
  EXPECT_EQ(list[0].Gain, 3.0);
  // The second record is still built, but an index at or past the count throws.
  EXPECT_THROW(list[1], YException);
  // Without leave to shrink, a smaller count changes nothing.
  list.SetCount(0, false);
  EXPECT_EQ(list.GetCount(), 1);
  {
    AllocationCounter allocations;
    // Five records are built and the capacity is 8, so growing back needs no memory.
    for (int n = 2; n <= 5; ++n) list.SetCount(n, true);
    EXPECT_EQ(allocations.GetCount(), 0);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(&list[i], built[i]) << i;
  // Truncating beyond the end does nothing; cutting to 2 then drops the built records too and
  // brings the capacity down to 2.
  list.Truncate(6, false);
  EXPECT_EQ(list.GetCount(), 5);
  list.Truncate(2, false);
  EXPECT_EQ(list.GetBuiltCount(), 2);
  EXPECT_EQ(list.GetCapacity(), 2);
  list.SetCount(3, true);
  // The third record was dropped, so this one is new and has no cascades.
  EXPECT_EQ(list[2].Cascades.GetCount(), 0);
  list.Truncate(-1, false);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(EqBandFilterList, DetachingLeavesTheRecordToItsHolder) {
  YEqBandFilterList list;
  list.SetCount(2, true);
  YEqBandFilter* kept = &list[1];
  // With true the record leaves the list undeleted, and whoever holds the pointer must delete it.
  list.Truncate(1, true);
  EXPECT_EQ(list.GetBuiltCount(), 1);
  delete kept;  // under the leak checker, a record detached and also deleted by the list fails
}

TEST(EqBandFilterList, NewFiltersAreEmpty) {
  YEqBandFilter filter;
  EXPECT_EQ(filter.Cascades.GetCount(), 0);
  EXPECT_EQ(filter.DetectorCascade.GetCount(), 0);
  EXPECT_FALSE(filter.Dynamic || filter.Listen || filter.Unlinked || filter.GainShapeOn || filter.TransientOn);
  EXPECT_EQ(filter.Transient.GetWindowTime(), 0.01);
  EXPECT_EQ(filter.GainShapeCurve, nullptr) << "made only for a gain shape that is on";
  EXPECT_EQ(filter.SideChainHighPass.b0, 0.0);
}

TEST(BandDetectorList, NewDetectorsAreNeutralAndHoldNoCustomShapes) {
  YBandDetectorList list;
  list.SetCount(3, true);
  ASSERT_EQ(list.GetCount(), 3);
  YBandLevelDetector& detector = list[2];
  EXPECT_FALSE(detector.HasCustomShapes());
  EXPECT_EQ(detector.SampleRate, 0.0);
  EXPECT_TRUE(detector.NoAveraging);
  // A custom mode, which the bands never ask for, steps as Fast there.
  YLevelDetectorSettings custom;
  custom.SampleRate = 48000.0;
  custom.AttackMode = YLevelDetectorSettings::Custom;
  custom.ReleaseMode = YLevelDetectorSettings::CustomLogarithmic;
  detector.Prepare(custom);
  YLevelDetector fast;
  YLevelDetectorSettings settings = custom;
  settings.AttackMode = settings.ReleaseMode = YLevelDetectorSettings::Fast;
  fast.Prepare(settings);
  EXPECT_EQ(detector.AttackStep, fast.AttackStep);
  EXPECT_EQ(detector.ReleaseStep, fast.ReleaseStep);
  EXPECT_EQ(detector.AttackRelease, fast.AttackRelease);
  list.SetCount(1, true);
  list.SetCount(3, true);
  // A reference taken before shrinking still names the same detector after growing back.
  EXPECT_EQ(&list[2], &detector);
}

// The leak checker of the sanitizer build finds a copy or a cascade block the graph forgets.
TEST(PellaryShapeGraph, ReleasesItsFilterCopiesAndTables) {
  auto graph = std::make_unique<PellaryShapeGraph>();
  for (int i = 0; i < 3; ++i) {
    // Once appended, the copy belongs to the graph, together with the cascades inside it.
    auto* copy = new YEqBandCascades;
    graph->Copies.Append(copy);
    copy->Cascades.SetCount(3);
    for (YFilterCascade& cascade : copy->Cascades) cascade.Design(FilterKind::BandShelfHO, 6.0, 500.0, 48000.0, 1.0, 0.0, 5.0);
  }
  // The list of copies may hold null entries, which the release has to get past.
  graph->Copies.Append(nullptr);
  graph->GainTables.SetCount(12, 4);
  graph.reset();
  SUCCEED();
}

}  // namespace
