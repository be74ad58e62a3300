/*
 * Checks how a list of bands is written to and read from a tree of "point" items through its Store
 * method. Saving appends one point per band and writes the values as they are; loading throws the
 * old bands away, reads the points in document order and clamps X and Y into the list's ranges.
 * Those ranges therefore have to be set before a load. A point that cannot be read raises an
 * exception and leaves the list partly loaded.
 */
#include "product/pellary/PellaryBandList.h"

#include <gtest/gtest.h>

#include <string>

#include "product/pellary/BandTrees.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"

namespace {

std::vector<double> Xs(const PellaryBandList& list) {
  std::vector<double> xs;
  for (const PellaryBand* band : list.Bands) xs.push_back(band->X);
  return xs;
}

void AddBands(PellaryBandList& list, std::initializer_list<double> xs) {
  for (double x : xs) {
    auto* band = new PellaryBand;
    band->X = x;
    list.Bands.Append(band);
  }
}

TEST(PellaryBandList, SavingWritesOnePointPerBandInOrder) {
  PellaryBandList list;
  AddBands(list, {0.25, 0.5});
  list.Bands[1]->Type = PellaryBandType::Notch;
  YXMLItem item("Graph");
  list.Store(Saving(item));
  ASSERT_EQ(item.GetSubItemCount(), 2);
  // The tag before the colon belongs to the stored type, 5 for this number and 6 for the word
  // below, so a value saved under another type fails as well.
  EXPECT_EQ(StoredAttribute(*item.GetFirstSubItem(), "X"), "5:0.25");
  EXPECT_EQ(StoredAttribute(*item.GetLastSubItem(), "type"), "6:Notch");
  EXPECT_EQ(Printable(item.GetLastSubItem()->GetName()), "point");
}

TEST(PellaryBandList, LoadingReplacesEveryBandInDocumentOrder) {
  PellaryBandList list;
  AddBands(list, {0.1, 0.2, 0.3, 0.4, 0.5});
  YXMLItem item("Graph");
  AddPoint(item, {{"X", DoubleValue(0.9)}});
  // An item of another name between the points is skipped: its 0.6 is missing from the result, and
  // the LowPass point after it still becomes band 1.
  item.AddSubItem("other")->SetAttribute("X", DoubleValue(0.6));
  AddPoint(item, {{"X", DoubleValue(0.7)}, {"type", TextValue("LowPass")}});
  AddPoint(item, {{"X", DoubleValue(0.8)}});
  list.Store(Loading(item));
  EXPECT_EQ(Xs(list), (std::vector<double>{0.9, 0.7, 0.8}));
  EXPECT_EQ(list.Bands[1]->Type, PellaryBandType::LowPass);
}

TEST(PellaryBandList, LoadedPointsAreClampedIntoTheRanges) {
  PellaryBandList list;
  list.MinX = 1.3010299956639813;
  list.MaxX = 4.301029995663981;
  list.MinY = -24.0;
  list.MaxY = 24.0;
  YXMLItem item("Graph");
  AddPoint(item, {{"X", DoubleValue(0.5)}, {"Y", DoubleValue(30.0)}});
  AddPoint(item, {{"X", DoubleValue(5.0)}, {"Y", DoubleValue(-100.0)}});
  AddPoint(item, {{"X", DoubleValue(3.0)}, {"Y", DoubleValue(-6.0)}});
  list.Store(Loading(item));
  EXPECT_EQ(Xs(list), (std::vector<double>{1.3010299956639813, 4.301029995663981, 3.0}));
  EXPECT_EQ(list.Bands[0]->Y, 24.0);
  EXPECT_EQ(list.Bands[1]->Y, -24.0);
  EXPECT_EQ(list.Bands[2]->Y, -6.0);
  // The processing values follow the clamped numbers, not those in the tree: 0.5 became MinX and
  // -100 became -24.
  EXPECT_EQ(list.Bands[0]->ProcessingFrequency, list.MinX);
  EXPECT_EQ(list.Bands[1]->ProcessingGain, -24.0);

  // Saving does not clamp.
  list.Bands[2]->Y = 50.0;
  YXMLItem saved("Graph");
  list.Store(Saving(saved));
  EXPECT_EQ(StoredAttribute(*saved.GetLastSubItem(), "Y"), "5:50");
}

TEST(PellaryBandList, ABadPointKeepsTheBandsBeforeItAndRaises) {
  PellaryBandList list;
  list.MaxX = 2.0;
  AddBands(list, {0.1, 0.2});
  YXMLItem item("Graph");
  AddPoint(item, {{"X", DoubleValue(3.0)}});
  // The "Item0" without a value makes the second point fail. By then the old bands 0.1 and 0.2 are
  // gone and the first point is in, clamped from 3.0 to 2.0. The failing band is not kept and the
  // third point is not reached, so a caller that catches the exception does not get its former
  // list back.
  AddPoint(item, {{"X", DoubleValue(0.5)}})->AddSubItem("Harmonics")->AddSubItem("Item0");
  AddPoint(item, {{"X", DoubleValue(0.6)}});
  ExpectYException([&] { list.Store(Loading(item)); }, "Could not find required attribute (value).");
  EXPECT_EQ(Xs(list), (std::vector<double>{2.0}));
}

TEST(PellaryBandList, SavingTwiceKeepsBothSetsOfPoints) {
  PellaryBandList list;
  AddBands(list, {0.25, 0.5});
  YXMLItem item("Graph");
  list.Store(Saving(item));
  // Saving does not clear the item first, so a caller that wants just the current bands has to
  // pass a fresh one.
  list.Store(Saving(item));
  PellaryBandList loaded;
  loaded.Store(Loading(item));
  EXPECT_EQ(Xs(loaded), (std::vector<double>{0.25, 0.5, 0.25, 0.5}));
}

TEST(PellaryBandList, GrowingPassesThroughPowersOfTwo) {
  std::vector<std::int32_t> capacities;
  for (int n = 0; n <= 5; ++n) {
    YXMLItem item("Graph");
    for (int i = 0; i < n; ++i) AddPoint(item, {});
    // A new list for each count, so that the capacity comes from this load alone. Three points
    // grow it 1, 2, 4, the fourth still fits, and the fifth takes it to 8.
    PellaryBandList list;
    list.Store(Loading(item));
    EXPECT_EQ(list.Bands.GetCount(), n);
    capacities.push_back(list.Bands.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{0, 1, 2, 4, 4, 8}));
}

TEST(PellaryBandList, AnItemWithoutPointsLoadsAnEmptyList) {
  PellaryBandList list;
  AddBands(list, {0.5});
  YXMLItem item("Graph");
  list.Store(Loading(item));
  EXPECT_TRUE(list.Bands.IsEmpty());
}

}  // namespace
