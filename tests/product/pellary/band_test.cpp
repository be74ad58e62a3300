/*
 * Pins how a PellaryBand starts out, how it is saved to and loaded from a YXMLItem, and what a
 * reset changes. Store works in both directions: the Saving or Loading wrapper around the item
 * picks which, and the tests then compare either the stored attributes or the band's fields. The
 * band holds a width while the item holds a "q", so the tables cross that conversion both ways.
 * Harmonic switches live in a "Harmonics" child and follow other rules than the plain attributes.
 * Each test builds its own bands and items, so nothing carries over between tests.
 */
#include "product/pellary/PellaryBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "product/pellary/BandTrees.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"

namespace {

// Gives a one-element list, so comparing with it checks the whole set of saved keys: an extra key
// fails just as a missing one does.
std::vector<std::string> Only(const char* attribute) { return {attribute}; }

TEST(PellaryBand, ANewBandHoldsItsDefaults) {
  PellaryBand band;
  EXPECT_FALSE(band.Selected);
  EXPECT_EQ(band.X, 0.0);
  EXPECT_TRUE(band.Enabled);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  // The band keeps the width and the Q is computed from it, hence a tolerance instead of exact
  // equality.
  EXPECT_NEAR(BandWidthToQ(band.Width), DefaultBandQ, 1e-14);
  EXPECT_EQ(band.Type, PellaryBandType::Peak);
  EXPECT_EQ(band.Order, 5);
  EXPECT_EQ(band.HarmonicsMaxCount, 16);
  EXPECT_EQ(band.HarmonicsSemitones, 12.0);
  for (bool on : band.HarmonicSwitches) EXPECT_TRUE(on);
  EXPECT_EQ(band.Curve.Band, &band);
  EXPECT_EQ(band.Curve.HighPassCount, 10);
  EXPECT_EQ(band.Curve.LowPassCount, 10);
  EXPECT_EQ(band.ProcessingWidth, DefaultBandWidth);
  EXPECT_EQ(band.Dynamics.Shape, PellaryDynamicsShape::Squared);
  EXPECT_EQ(band.Dynamics.HighPassWidth, DefaultBandWidth);
}

// Values that match their load default are left out. The shape has to be written even for an
// untouched band: construction gives Squared, but loading without the key gives Linear, so
// dropping it would change the band over a save and a load.
TEST(PellaryBand, ANewBandSavesOnlyTheDynamicsShape) {
  PellaryBand band;
  YXMLItem item("point");
  band.Store(Saving(item));
  EXPECT_EQ(StoredAttributes(item), Only("Dynamics.Shape=6:Squared"));
  EXPECT_EQ(item.GetSubItemCount(), 0);
}

TEST(PellaryBand, SavedKeys) {
  struct Row {
    const char* name;
    std::function<void(PellaryBand&)> change;
    std::vector<std::string> saved;  // besides "Dynamics.Shape"
    const char* harmonics;           // the "Harmonics" child, or null for none
  };
  // Saved text reads key=tag:value; in these rows tag 5 goes with doubles, 1 with integers, 3 with
  // switches and 6 with words. Width and Q run in opposite directions: width 1 saves as Q 0.05 and
  // width 0 as Q 20. A Q only 0.9e-5 away from the default still counts as the default and is not
  // written.
  const Row rows[] = {
      {"default width", [](PellaryBand& b) { b.Width = DefaultBandWidth; }, {}, nullptr},
      {"width within the Q threshold", [](PellaryBand& b) { b.Width = BandQToWidth(DefaultBandQ + 0.9e-5); }, {},
       nullptr},
      {"width 1", [](PellaryBand& b) { b.Width = 1.0; }, {"q=5:0.05"}, nullptr},
      {"width 0", [](PellaryBand& b) { b.Width = 0.0; }, {"q=5:20"}, nullptr},
      {"type", [](PellaryBand& b) { b.Type = PellaryBandType::HighShelf; }, {"type=6:HighShelf"}, nullptr},
      {"order", [](PellaryBand& b) { b.Order = -3; }, {"Order=1:-3"}, nullptr},
      {"graph point",
       [](PellaryBand& b) {
         b.X = 3.0;
         // Close enough to the default 0 to be treated as equal, so the expected list has no Y
         // key.
         b.Y = -1e-11;
         b.Enabled = false;
       },
       {"X=5:3", "Enabled=3:0"},
       nullptr},
      {"harmonics",
       [](PellaryBand& b) {
         b.HarmonicsDepth = 0.5;
         b.HarmonicsMaxCount = 40;
         b.HarmonicsSemitones = 7.0;
         b.HarmonicsLinear = true;
       },
       {"Harmonics.Depth=5:0.5", "Harmonics.MaxCount=1:40", "Harmonics.Semitones=5:7", "Harmonics.Linear=3:1"},
       nullptr},
      {"channels and mute",
       [](PellaryBand& b) {
         b.Left = false;
         b.Right = false;
         b.Mute = true;
       },
       {"L=3:0", "R=3:0", "Mute=3:1"},
       nullptr},
      {"harmonic 4 off", [](PellaryBand& b) { b.HarmonicSwitches[4] = false; }, {}, "Harmonics{Item4=0}"},
  };
  for (const Row& row : rows) {
    // A fresh band for each row keeps one row's change out of the next row's saved keys.
    PellaryBand band;
    row.change(band);
    YXMLItem item("point");
    band.Store(Saving(item));
    std::vector<std::string> expected = row.saved;
    // The dynamics keys come last.
    expected.push_back("Dynamics.Shape=6:Squared");
    EXPECT_EQ(StoredAttributes(item), expected) << row.name;
    // Switches that are on are not written, so switch 4 alone gives Item4=0 with no neighbours,
    // and with all of them on there is no child at all.
    EXPECT_EQ(item.GetFirstSubItem() == nullptr ? std::string("(none)") : TreeText(*item.GetFirstSubItem()),
              row.harmonics == nullptr ? "(none)" : row.harmonics)
        << row.name;
  }
}

TEST(PellaryBand, LoadedKeys) {
  struct Row {
    const char* name;
    std::vector<StoredKey> stored;
    std::function<bool(const PellaryBand&)> holds;
  };
  // The width is the fourth power of (Q - 20) / 19.95, which drops the sign: Q 10 gives (-10 /
  // 19.95)^4, about 0.0631, and Q 30 gives the same. Q 50 would give about 5.11 and is limited to
  // 1.
  const double widthOfQ10 = std::pow((10.0 - 20.0) / 19.95, 4.0);
  // Attribute names and type words match in any case. An unknown word, an empty one or a number in
  // place of a word loads as Peak, and a NaN Q falls back to the default width. The count of 99 is
  // not clamped, and the text "2" turns a switch on.
  const Row rows[] = {
      {"default Q", {{"q", DoubleValue(0.7071067811865476)}},
       [](const PellaryBand& b) { return std::fabs(b.Width - DefaultBandWidth) <= 1e-15; }},
      {"Q 10", {{"q", DoubleValue(10.0)}}, [&](const PellaryBand& b) { return std::fabs(b.Width - widthOfQ10) < 1e-15; }},
      {"Q 30 as Q 10", {{"q", DoubleValue(30.0)}},
       [&](const PellaryBand& b) { return std::fabs(b.Width - widthOfQ10) < 1e-15 && std::fabs(b.Width - 0.0631) < 1e-4; }},
      {"Q 50", {{"q", DoubleValue(50.0)}}, [](const PellaryBand& b) { return b.Width == 1.0; }},
      {"Q 20", {{"q", TextValue("20")}}, [](const PellaryBand& b) { return b.Width == 0.0; }},
      {"Q NaN", {{"q", DoubleValue(NAN)}}, [](const PellaryBand& b) { return b.Width == DefaultBandWidth; }},
      {"type notch", {{"type", TextValue("notch")}}, [](const PellaryBand& b) { return b.Type == PellaryBandType::Notch; }},
      {"type ALLPASS", {{"TYPE", TextValue("ALLPASS")}},
       [](const PellaryBand& b) { return b.Type == PellaryBandType::AllPass; }},
      {"type Bell", {{"type", TextValue("Bell")}}, [](const PellaryBand& b) { return b.Type == PellaryBandType::Peak; }},
      {"type empty", {{"type", TextValue("")}}, [](const PellaryBand& b) { return b.Type == PellaryBandType::Peak; }},
      {"type as a number", {{"type", Int32Value(11)}}, [](const PellaryBand& b) { return b.Type == PellaryBandType::Peak; }},
      {"order in lower case", {{"order", Int32Value(7)}}, [](const PellaryBand& b) { return b.Order == 7; }},
      {"order -3", {{"Order", Int32Value(-3)}}, [](const PellaryBand& b) { return b.Order == -3; }},
      {"max count kept", {{"Harmonics.MaxCount", Int32Value(99)}},
       [](const PellaryBand& b) { return b.HarmonicsMaxCount == 99; }},
      {"switches as text", {{"L", TextValue("0")}, {"R", TextValue("1")}, {"Mute", TextValue("2")}},
       [](const PellaryBand& b) { return !b.Left && b.Right && b.Mute; }},
      {"graph point", {{"X", DoubleValue(2.5)}, {"Y", DoubleValue(-6.0)}, {"Enabled", Int32Value(0)}},
       [](const PellaryBand& b) { return b.X == 2.5 && b.Y == -6.0 && !b.Enabled; }},
      {"processing values follow",
       {{"X", DoubleValue(3.5)}, {"Y", DoubleValue(4.0)}, {"q", DoubleValue(2.0)}, {"Dynamics.Depth", DoubleValue(-9.0)}},
       [](const PellaryBand& b) {
         // Loading also refreshes the processing copies, so they agree with the loaded fields
         // without a further call.
         return b.ProcessingFrequency == 3.5 && b.ProcessingGain == 4.0 && b.ProcessingWidth == b.Width &&
                b.ProcessingDepth == -9.0;
       }},
  };
  for (const Row& row : rows) {
    YXMLItem item("point");
    SetAttributes(item, row.stored);
    PellaryBand band;
    band.Store(Loading(item));
    EXPECT_TRUE(row.holds(band)) << row.name;
  }
}

// Loads an empty item over a changed band: a missing key sets the field to its default instead of
// leaving the old value.
TEST(PellaryBand, AbsentKeysLoadTheirDefaults) {
  PellaryBand band;
  band.X = 3.0;
  band.Width = 0.2;
  band.Type = PellaryBandType::Notch;
  band.Order = 2;
  band.Left = false;
  // Differs from both Squared and Linear, so the final check shows that the load itself chose
  // Linear.
  band.Dynamics.Shape = PellaryDynamicsShape::Logarithmic;
  YXMLItem item("point");
  band.Store(Loading(item));
  EXPECT_EQ(band.X, 0.0);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  EXPECT_EQ(band.Type, PellaryBandType::Peak);
  EXPECT_EQ(band.Order, 5);
  EXPECT_TRUE(band.Left);
  EXPECT_EQ(band.Dynamics.Shape, PellaryDynamicsShape::Linear);
}

TEST(PellaryBand, HarmonicSwitchesLoadFromTheHarmonicsChild) {
  struct Row {
    const char* name;
    YVariant item4;
    bool asSubItem;
    bool on;
  };
  // Only a zero turns a switch off, as text or as a number; the word "false" leaves it on.
  const Row rows[] = {
      {"text false", TextValue("false"), false, true},
      {"text 0", TextValue("0"), false, false},
      {"int8 0", Int32Value(0), false, false},
      {"sub-item 0", TextValue("0"), true, false},
  };
  for (const Row& row : rows) {
    YXMLItem item("point");
    YXMLItem* harmonics = item.AddSubItem("Harmonics");
    if (row.asSubItem) {
      // A switch may also be stored as a sub-item, with its state in the "value" attribute.
      harmonics->AddSubItem("Item4")->SetAttribute("value", row.item4);
    } else {
      harmonics->SetAttribute("Item4", row.item4);
    }
    PellaryBand band;
    band.Store(Loading(item));
    EXPECT_EQ(band.HarmonicSwitches[4], row.on) << row.name;
    // Items 3 and 5 are not stored, so an index that is off by one would show up here.
    EXPECT_TRUE(band.HarmonicSwitches[3] && band.HarmonicSwitches[5]) << row.name;
  }
}

TEST(PellaryBand, NoHarmonicsChildKeepsTheSwitchesAndAnEmptyOneIsRemoved) {
  PellaryBand band;
  band.HarmonicSwitches[2] = false;
  YXMLItem item("point");
  // Without a "Harmonics" child the switches are not touched, unlike the plain attributes, which
  // go back to their defaults when absent.
  band.Store(Loading(item));
  EXPECT_FALSE(band.HarmonicSwitches[2]);

  // An empty child does count as stored switches: each one missing from it loads as on. Loading
  // also changes the item, since the empty child is taken out of it.
  item.AddSubItem("Harmonics");
  band.Store(Loading(item));
  EXPECT_TRUE(band.HarmonicSwitches[2]);
  EXPECT_EQ(item.GetSubItemCount(), 0);
}

// A load that raises is not rolled back. Fields read before the failure keep their new values and
// later ones keep their old ones, so the order in which Store reads decides what the band holds
// afterwards.
TEST(PellaryBand, AHarmonicWithoutValueRaisesAndKeepsWhatLoadedBeforeIt) {
  YXMLItem item("point");
  SetAttributes(item, {{"X", DoubleValue(2.0)}, {"Mute", Int32Value(1)}, {"Dynamics.Depth", DoubleValue(3.0)}});
  YXMLItem* harmonics = item.AddSubItem("Harmonics");
  harmonics->SetAttribute("Item1", Int32Value(0));
  // A sub-item with no "value" attribute, which is what raises. Item1 comes before it and has
  // already been switched off by then.
  harmonics->AddSubItem("Item3");
  PellaryBand band;
  ExpectYException([&] { band.Store(Loading(item)); }, "Could not find required attribute (value).");
  EXPECT_EQ(band.X, 2.0);
  EXPECT_TRUE(band.Mute);
  EXPECT_FALSE(band.HarmonicSwitches[1]);
  // The dynamics come after the switches.
  EXPECT_EQ(band.Dynamics.Depth, 0.0);
}

// Reset leaves X, Y, Enabled and Selected alone and puts the filter, harmonic and dynamics
// settings checked here back to their defaults.
TEST(PellaryBand, ResetToDefaultsKeepsTheGraphPoint) {
  PellaryBand band;
  band.X = 3.0;
  band.Y = 5.0;
  band.Enabled = false;
  band.Selected = true;
  band.Width = 0.1;
  band.Type = PellaryBandType::LowPass;
  band.Order = 2;
  band.Mute = true;
  band.HarmonicSwitches[7] = false;
  band.Dynamics.Depth = 6.0;
  band.Dynamics.GainShapeEnabled = true;
  // Cleared on purpose, to show that the reset links the curve to its band again.
  band.Curve.Band = nullptr;
  band.ResetToDefaults();
  EXPECT_EQ(band.X, 3.0);
  EXPECT_EQ(band.Y, 5.0);
  EXPECT_FALSE(band.Enabled);
  EXPECT_TRUE(band.Selected);
  EXPECT_EQ(band.Width, DefaultBandWidth);
  EXPECT_EQ(band.Type, PellaryBandType::Peak);
  EXPECT_EQ(band.Order, 5);
  EXPECT_FALSE(band.Mute);
  EXPECT_TRUE(band.HarmonicSwitches[7]);
  EXPECT_EQ(band.Dynamics.Depth, 0.0);
  EXPECT_FALSE(band.Dynamics.GainShapeEnabled);
  EXPECT_EQ(band.Curve.Band, &band);
  // X and Y were assigned directly, so these values show that the reset refreshes the processing
  // copies from the kept point, and from the width and depth after they return to their defaults.
  EXPECT_EQ(band.ProcessingFrequency, 3.0);
  EXPECT_EQ(band.ProcessingGain, 5.0);
  EXPECT_EQ(band.ProcessingWidth, DefaultBandWidth);
  EXPECT_EQ(band.ProcessingDepth, 0.0);
}

}  // namespace
