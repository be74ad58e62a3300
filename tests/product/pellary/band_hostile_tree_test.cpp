// Band lists come from host chunks and presets: every key may hold anything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "product/pellary/BandTrees.h"
#include "product/pellary/PellaryBandList.h"
#include "product/pellary/PellaryBandType.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"

namespace {

// Each string is one attribute name on a point, dots included; "Harmonics.Depth" does not reach
// into the "Harmonics" sub-item that the first test also adds. The first test sets one key per
// load, the second sets them all together. A newly stored key has to be added here by hand to be
// covered.
const char* const kBandKeys[] = {"X",
                                 "Y",
                                 "Enabled",
                                 "q",
                                 "type",
                                 "Order",
                                 "Harmonics.Depth",
                                 "Harmonics.MaxCount",
                                 "Harmonics.Semitones",
                                 "Harmonics.Linear",
                                 "L",
                                 "R",
                                 "Mute",
                                 "Dynamics.Enabled",
                                 "Dynamics.Depth",
                                 "Dynamics.Attack",
                                 "Dynamics.Release",
                                 "Dynamics.RMSLength",
                                 "Dynamics.PeakHold",
                                 "Dynamics.Threshold",
                                 "Dynamics.LevelGain",
                                 "Dynamics.LinkChannels",
                                 "Dynamics.DetectorDelay",
                                 "Dynamics.Transient",
                                 "Dynamics.Mode",
                                 "Dynamics.Shape",
                                 "Dynamics.InputMeasurement",
                                 "Dynamics.SideChain",
                                 "Dynamics.BandPassEnabled",
                                 "Dynamics.HighPass",
                                 "Dynamics.HighPassQ",
                                 "Dynamics.LowPass",
                                 "Dynamics.LowPassQ",
                                 "Dynamics.GainShapeShift",
                                 "Dynamics.GainShapeScale",
                                 "Dynamics.HarmonicsByFundamental",
                                 "LinkGrid00",
                                 "LinkGrid01",
                                 "LinkGrid10",
                                 "LinkGrid11"};

struct Hostile {
  const char* name;
  YVariant value;
};

// The doubles include finite ones on purpose: 1e308 passes a finiteness test, so a range check has
// to catch it. "nan" and "-inf" are words that number parsers such as strtod turn into values that
// are not finite, while "abc" is no number at all.
std::vector<Hostile> HostileValues() {
  return {{"NaN", DoubleValue(NAN)},         {"infinity", DoubleValue(INFINITY)},
          {"1e308", DoubleValue(1e308)},     {"-1e308", DoubleValue(-1e308)},
          {"text", TextValue("abc")},        {"text nan", TextValue("nan")},
          {"text -inf", TextValue("-inf")},  {"float NaN", [] {
             // Stored as a float rather than a double, so that the variant's other floating type
             // carries a NaN as well.
             YVariant v;
             v.SetFloat(NAN);
             return v;
           }()}};
}

// Joins many fields into one expectation: a failure prints the band's label but not which field
// was bad.
bool Finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// What every loaded band must satisfy, whatever it was loaded from.
void ExpectSound(const PellaryBandList& list, const std::string& label) {
  for (const PellaryBand* band : list.Bands) {
    // A comparison with NaN is false, so these range checks also reject NaN, and X, Y and Width
    // need no place in the finiteness check below.
    EXPECT_TRUE(band->X >= list.MinX && band->X <= list.MaxX) << label;
    EXPECT_TRUE(band->Y >= list.MinY && band->Y <= list.MaxY) << label;
    EXPECT_TRUE(band->Width >= 0.0 && band->Width <= 1.0) << label;
    // An enum variable can hold a number that none of its names has, so the range is checked on
    // the integer.
    const auto type = static_cast<std::int32_t>(band->Type);
    EXPECT_TRUE(type >= 0 && type < BandTypeCount) << label;
    // The processing values must equal the stored ones exactly, so they have to be taken after the
    // clamping. Taken before it, an X of 1e308 would survive in ProcessingFrequency while X itself
    // looked right.
    EXPECT_EQ(band->ProcessingFrequency, band->X) << label;
    EXPECT_EQ(band->ProcessingGain, band->Y) << label;
    EXPECT_EQ(band->ProcessingWidth, band->Width) << label;
    const PellaryBandDynamics& d = band->Dynamics;
    EXPECT_EQ(band->ProcessingDepth, d.Depth) << label;
    // No range is asked of these fields: one that kept 1e308 would pass, one that became infinite
    // would not.
    EXPECT_TRUE(Finite({band->HarmonicsDepth, band->HarmonicsSemitones, d.Depth, d.Attack, d.Release, d.RMSLength,
                        d.PeakHold, d.Threshold, d.LevelGain, d.LinkChannels, d.DetectorDelay, d.Transient,
                        d.HighPass, d.HighPassWidth, d.LowPass, d.LowPassWidth, d.GainShapeShift, d.GainShapeScale}))
        << label;
    const auto mode = static_cast<std::int32_t>(d.Mode);
    const auto shape = static_cast<std::int32_t>(d.Shape);
    EXPECT_TRUE(mode >= 0 && mode <= 2 && shape >= 0 && shape <= 2) << label;
    for (const auto& row : d.LinkGrid) {
      // The cells are floats, whose largest value is about 3.4e38, so 1e308 merely narrowed to a
      // cell would show up here as infinity.
      for (float cell : row) EXPECT_TRUE(std::isfinite(cell)) << label;
    }
    for (const YControlPoint* point : d.GainShape.Points) EXPECT_TRUE(Finite({point->X, point->Y})) << label;
  }
}

// The list is not const because Store serves both directions, and the Saving or Loading wrapper
// picks which.
std::string SavedText(PellaryBandList& list) {
  YXMLItem item("Graph");
  list.Store(Saving(item));
  return TreeText(item);
}

// Saving what was loaded, loading that and saving again gives the same tree.
void ExpectStableRoundTrip(PellaryBandList& list, const std::string& label) {
  YXMLItem first("Graph");
  list.Store(Saving(first));
  PellaryBandList again;
  // Loading clamps X and Y into the list's own ranges, so the second list needs the same ranges
  // before its Store. With others, the trees could differ although the round trip was right.
  again.MinX = list.MinX;
  again.MaxX = list.MaxX;
  again.MinY = list.MinY;
  again.MaxY = list.MaxY;
  again.Store(Loading(first));
  YXMLItem second("Graph");
  again.Store(Saving(second));
  // The two saved trees are compared with each other, not with the hostile one, because loading
  // may already have replaced a value: an X of 1e308 cannot come back unchanged from a list that
  // ends at 4.301.
  EXPECT_EQ(first.Compare(second), 0) << label << "\n" << TreeText(first) << "\n" << TreeText(second);
}

TEST(PellaryBandHostileTree, EveryKeyHoldingAnythingLoadsASoundBand) {
  for (const char* key : kBandKeys) {
    for (const Hostile& hostile : HostileValues()) {
      const std::string label = std::string(key) + " = " + hostile.name;
      YXMLItem item("Graph");
      // Neither of these two switches is among kBandKeys, so the hostile attribute set next cannot
      // turn the gain shape or the link grid off again.
      YXMLItem* point = AddPoint(item, {{"Dynamics.GainShapeEnabled", Int32Value(1)},
                                        {"Dynamics.LinkGridEnabled", Int32Value(1)}});
      point->SetAttribute(YString::Literal(key), hostile.value);
      // The nested harmonics item and the gain shape point carry the hostile value in every round,
      // whichever key is under test.
      point->AddSubItem("Harmonics")->SetAttribute("Item3", hostile.value);
      YXMLItem* shape = point->AddSubItem("DynamicGainShape")->AddSubItem("Point");
      SetAttributes(*shape, {{"x", hostile.value}, {"y", hostile.value}});
      PellaryBandList list;
      // X is the base-10 logarithm of a frequency in Hz: 1.3010 is 20 Hz and 4.3010 is 20000 Hz.
      // The ranges must be in place before the load that clamps to them.
      list.MinX = 1.3010299956639813;
      list.MaxX = 4.301029995663981;
      list.MinY = -24.0;
      list.MaxY = 24.0;
      list.Store(Loading(item));
      // A hostile value must not cost the point its band. Without this check an empty list would
      // pass ExpectSound, whose loop would have nothing to look at.
      ASSERT_EQ(list.Bands.GetCount(), 1) << label;
      ExpectSound(list, label);
      ExpectStableRoundTrip(list, label);
    }
  }
}

TEST(PellaryBandHostileTree, NotFiniteNumbersLoadTheirDefaults) {
  YXMLItem item("Graph");
  YXMLItem* point = AddPoint(item, {{"Dynamics.LinkGridEnabled", Int32Value(1)}});
  for (const char* key : kBandKeys) point->SetAttribute(YString::Literal(key), DoubleValue(NAN));
  PellaryBandList list;
  // The range lies around zero so that the default X of 0.0 can be seen. With the frequency range
  // of the test above, it would be clamped to 1.3010.
  list.MinX = -10.0;
  list.MaxX = 10.0;
  list.MinY = -10.0;
  list.MaxY = 10.0;
  list.Store(Loading(item));
  const PellaryBand& loaded = *list.Bands[0];
  EXPECT_EQ(loaded.X, 0.0);
  EXPECT_EQ(loaded.Width, DefaultBandWidth);
  EXPECT_EQ(loaded.Order, 5);
  EXPECT_EQ(loaded.HarmonicsMaxCount, 16);
  EXPECT_EQ(loaded.HarmonicsSemitones, 12.0);
  EXPECT_EQ(loaded.Dynamics.RMSLength, 0.002);
  EXPECT_EQ(loaded.Dynamics.LinkChannels, 1.0);
  // This default is a logarithm too and stands for 20 Hz.
  EXPECT_EQ(loaded.Dynamics.HighPass, 1.3010299956639813);
  EXPECT_EQ(loaded.Dynamics.LowPassWidth, DefaultBandWidth);
  EXPECT_EQ(loaded.Dynamics.LinkGrid[1][0], 1.0f);
  EXPECT_TRUE(loaded.Enabled && loaded.Left && !loaded.Mute);
  // The words read from the NaN are unknown: type "Peak", mode 0, shape "Squared".
  EXPECT_EQ(SavedText(list), "Graph(point{Dynamics.Shape=Squared;Dynamics.LinkGridEnabled=1})");
}

}  // namespace
