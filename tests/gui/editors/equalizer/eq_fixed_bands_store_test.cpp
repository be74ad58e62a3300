/*
 * Checks the storing of a set whose number of bands stays fixed: StoreFixedBands loads into the
 * bands that are already there instead of replacing them. Each test starts from a set with known
 * positions, so a value that was read can be told from one left as it was. Loading covers unequal
 * counts, values out of range and unknown types; saving covers the clearing of old children and a
 * full round trip.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "dsp/filters/YFilterSection.h"
#include "gui/editors/equalizer/YEqBandSet.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Band i gets X = 2 + 0.25 * i and Y = i, so band 2 sits at X 2.5 and Y 2. The applied values are
// not set here and stay at 0, which the first test relies on.
YEqBandSet Bands(std::int32_t count) {
  YEqBandSet set;
  for (std::int32_t i = 0; i < count; ++i) {
    auto band = std::make_unique<YEqBand>();
    band->X = 2.0 + 0.25 * i;
    band->Y = i;
    set.Add(std::move(band));
  }
  return set;
}

YXMLItem& AddPoint(YXMLItem& graph, const char* name = "point") { return *graph.AddSubItem(YString::Literal(name)); }

TEST(EqFixedBandsStore, LoadingReadsAsManyBandsAsTheTreeAndTheSetHave) {
  struct Row {
    const char* what;
    std::int32_t points;
    std::int32_t read;
  };
  const Row rows[] = {{"two points into six bands", 2, 2}, {"eight points into six", 8, 6}, {"none", 0, 0}};
  for (const Row& row : rows) {
    YXMLItem graph("Graph");
    // The Y values from -10 downwards cannot be confused with the 0 to 5 that the set starts with.
    // Every second name is in capitals to show that case does not matter.
    for (std::int32_t i = 0; i < row.points; ++i) AddPoint(graph, i % 2 ? "POINT" : "point").SetAttribute("Y", DoubleValue(-10 - i));
    graph.AddSubItem("other")->SetAttribute("Y", DoubleValue(9));  // not a band
    YEqBandSet set = Bands(6);
    // The result is the smaller of the two counts: eight points into six bands gives 6, and the
    // last two points are ignored.
    EXPECT_EQ(set.StoreFixedBands(Loading(graph)), row.read) << row.what;
    ASSERT_EQ(set.GetCount(), 6) << row.what;
    for (std::int32_t i = 0; i < 6; ++i) {
      // Bands beyond the last point are switched off but not reset. With two points, band 2 ends
      // up disabled with its Y still 2 and its AppliedY still 0.
      EXPECT_EQ(set[i].Enabled, i < row.read) << row.what << " band " << i;
      EXPECT_EQ(set[i].Y, i < row.read ? -10.0 - i : i) << row.what << " band " << i;
      EXPECT_EQ(set[i].AppliedY, i < row.read ? -10.0 - i : 0.0) << row.what << " band " << i;
    }
  }
}

TEST(EqFixedBandsStore, LoadedValuesAreHeldToTheRangesAndUnknownTypesArePeaks) {
  struct Row {
    const char* what;
    const char* key;
    YVariant value;
    double x, y;
    std::int32_t type;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // X is the base-ten logarithm of the frequency, so the limits are log10(20) = 1.30103 and
  // log10(20000) = 4.30103. The rows without an X key expect the lower limit, not the 2.0 the band
  // had before: a missing key takes the default.
  const Row rows[] = {
      {"X above 20 kHz", "X", DoubleValue(5.0), 4.301029995663981, 0.0, YFilterSection::Peak},
      {"X below 20 Hz", "X", DoubleValue(-1e300), 1.3010299956639813, 0.0, YFilterSection::Peak},
      {"Y below -24", "Y", DoubleValue(-40.0), 1.3010299956639813, -24.0, YFilterSection::Peak},
      {"Y not a number", "Y", DoubleValue(nan), 1.3010299956639813, 0.0, YFilterSection::Peak},
      {"unknown type", "type", TextValue(YString("Wobble")), 1.3010299956639813, 0.0, YFilterSection::Peak},
      {"known type", "type", TextValue(YString("notch")), 1.3010299956639813, 0.0, YFilterSection::Notch},
  };
  for (const Row& row : rows) {
    YXMLItem graph("Graph");
    AddPoint(graph).SetAttribute(YString::Literal(row.key), row.value);
    YEqBandSet set = Bands(1);
    set.StoreFixedBands(Loading(graph));
    EXPECT_EQ(set[0].X, row.x) << row.what;
    EXPECT_EQ(set[0].Y, row.y) << row.what;
    EXPECT_EQ(set[0].Type, row.type) << row.what;
  }
}

TEST(EqFixedBandsStore, SavingReplacesTheChildrenAndLoadsBackEqual) {
  YXMLItem graph("Graph");
  graph.AddSubItem("stale");
  YEqBandSet set = Bands(3);
  set[1].Type = YFilterSection::HighShelf;
  set[2].Enabled = false;
  set[2].Width = 0.3;
  EXPECT_EQ(set.StoreFixedBands(Saving(graph)), 3);
  const std::string saved = TreeText(graph);
  // Only the start of the text is compared, because the q that belongs to width 0.3 is a long
  // fraction. Searching backwards from position 0 can match nowhere but at the beginning.
  EXPECT_EQ(saved.rfind("Graph(point{X=2},point{X=2.25;Y=1;type=HighShelf},point{X=2.5;Y=2;Enabled=0;q=", 0), 0u)
      << saved;
  EXPECT_EQ(saved.find("stale"), std::string::npos);
  YEqBandSet loaded = Bands(3);
  // A peak's type is left out of the saved tree, so the load has to put this notch back to the
  // default for the second save to match.
  loaded[0].Type = YFilterSection::Notch;
  loaded.StoreFixedBands(Loading(graph));
  YXMLItem again("Graph");
  loaded.StoreFixedBands(Saving(again));
  EXPECT_EQ(TreeText(again), saved);
}

}  // namespace
