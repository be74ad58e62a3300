/*
 * Checks how an equalizer band, and then a set of bands, is written to a tree of items and read
 * back. One Store method serves both directions, and wrapping the item in Saving or Loading picks
 * which. The saving tests compare the tree's text form, while the loading tests set attributes by
 * hand and look at the fields that result. The set's tests run over the children of a layer item
 * and add the range limits and what remains when a child cannot be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "dsp/filters/BandWidth.h"
#include "gui/editors/equalizer/YEqBandSet.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// Store is not const because the same method also loads, so saving from a const reference needs
// the cast. The item's name, "point", becomes the root of the returned text.
std::string Saved(const YEqBand& band) {
  YXMLItem item("point");
  const_cast<YEqBand&>(band).Store(Saving(item));
  return TreeText(item);
}

TEST(EqBandStore, SavingWritesOnlyWhatDiffersFromTheDefaults) {
  struct Row {
    const char* what;
    std::function<void(YEqBand&)> change;
    const char* tree;
  };
  // In the expected text, attributes stand in braces and children in parentheses, so a
  // switched-off harmonic appears as a child with one attribute. Width runs against q: width 0 is
  // saved as q=20. A Q that is 9e-6 from the default lies inside the 1e-5 tolerance and writes
  // nothing.
  const Row rows[] = {
      {"default band", [](YEqBand&) {}, "point"},
      {"position and off", [](YEqBand& b) { b.X = 3, b.Y = -6, b.Enabled = false; }, "point{X=3;Y=-6;Enabled=0}"},
      {"the narrowest width", [](YEqBand& b) { b.Width = 0; }, "point{q=20}"},
      {"a Q within 1e-5 of 1/sqrt 2", [](YEqBand& b) { b.Width = BandQToWidth(DefaultBandQ + 9e-6); }, "point"},
      {"a type", [](YEqBand& b) { b.Type = 5; }, "point{type=HighPass}"},
      {"both all-passes", [](YEqBand& b) { b.Type = 11; }, "point{type=AllPass}"},
      {"order and harmonics",
       [](YEqBand& b) {
         // All five values differ from their defaults (the maximum count is 16 and the semitones
         // 12 in a fresh band), so all five keys must appear.
         b.Order = 3, b.HarmonicsDepth = 0.5, b.HarmonicsMaxCount = 4, b.HarmonicsSemitones = 7,
         b.HarmonicsLinear = true;
       },
       "point{Order=3;Harmonics.Depth=0.5;Harmonics.MaxCount=4;Harmonics.Semitones=7;Harmonics.Linear=1}"},
      {"channels and mute", [](YEqBand& b) { b.L = false, b.R = false, b.Mute = true; }, "point{L=0;R=0;Mute=1}"},
      {"switch 3 off", [](YEqBand& b) { b.HarmonicSwitches[3] = false; }, "point(Harmonics{Item3=0})"},
      // Neither the selection nor the dynamics part is stored.
      {"selected, with dynamics", [](YEqBand& b) { b.Selected = true, b.DynamicsPart = {true, 6}; }, "point"},
  };
  for (const Row& row : rows) {
    YEqBand band;
    row.change(band);
    EXPECT_EQ(Saved(band), row.tree) << row.what;
    // What was saved loads back as the same band.
    YXMLItem item("point");
    band.Store(Saving(item));
    YEqBand loaded;
    loaded.Store(Loading(item));
    // The comparison is between saved texts, not fields, so what saving leaves out or merges does
    // not show here. Type 11 is saved as AllPass and loads as type 10, which again saves as
    // AllPass.
    EXPECT_EQ(Saved(loaded), row.tree) << row.what;
  }
}

// The tree function fills an empty "point" item; the check then sees a newly built band after it
// has loaded that item.
struct LoadRow {
  const char* what;
  std::function<void(YXMLItem&)> tree;
  std::function<bool(const YEqBand&)> check;
};

// Type names match without regard to case, and a name that is not known gives type 0 instead of an
// error. Where q goes past the upper end, 20, it is reflected: 30 lies 10 above, so it lands 10
// below, at q 10.
TEST(EqBandStore, LoadingTakesDefaultsForWhatIsMissingOrNotANumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const LoadRow rows[] = {
      {"nothing", [](YXMLItem&) {},
       [](const YEqBand& b) {
         return b.Width == DefaultBandWidth && b.Type == 0 && b.Enabled && b.L && b.R && !b.Mute &&
                b.HarmonicsMaxCount == 16 && b.HarmonicsSemitones == 12;
       }},
      {"LOWPASS in capitals", [](YXMLItem& i) { i.SetAttribute("type", TextValue(YString::Literal("LOWPASS"))); },
       [](const YEqBand& b) { return b.Type == 4; }},
      {"lowpass6", [](YXMLItem& i) { i.SetAttribute("type", TextValue(YString::Literal("lowpass6"))); },
       [](const YEqBand& b) { return b.Type == 6; }},
      {"an unknown name", [](YXMLItem& i) { i.SetAttribute("type", TextValue(YString::Literal("Bell"))); },
       [](const YEqBand& b) { return b.Type == 0; }},
      {"an empty name", [](YXMLItem& i) { i.SetAttribute("type", TextValue(YString())); },
       [](const YEqBand& b) { return b.Type == 0; }},
      {"AllPass as the second-order all-pass",
       [](YXMLItem& i) { i.SetAttribute("type", TextValue(YString::Literal("AllPass"))); },
       [](const YEqBand& b) { return b.Type == 10; }},
      {"q 0 is the widest", [](YXMLItem& i) { i.SetAttribute("q", DoubleValue(0)); },
       [](const YEqBand& b) { return b.Width == 1.0; }},
      {"q 0.05 is the widest", [](YXMLItem& i) { i.SetAttribute("q", DoubleValue(0.05)); },
       [](const YEqBand& b) { return std::fabs(b.Width - 1.0) < 1e-12; }},
      {"q 30 mirrors to q 10", [](YXMLItem& i) { i.SetAttribute("q", DoubleValue(30)); },
       [](const YEqBand& b) { return std::fabs(b.Width - BandQToWidth(10)) < 1e-12; }},
      {"non-finite numbers",
       [&](YXMLItem& i) {
         // NaN fails every ordered comparison, so a plain range check could let it through. Each
         // non-finite value gives way to its own field's default, which is not zero for the width
         // or for the semitones (12).
         i.SetAttribute("X", DoubleValue(nan));
         i.SetAttribute("Y", DoubleValue(infinity));
         i.SetAttribute("q", DoubleValue(nan));
         i.SetAttribute("Harmonics.Depth", DoubleValue(-infinity));
         i.SetAttribute("Harmonics.Semitones", DoubleValue(nan));
       },
       [](const YEqBand& b) {
         return b.X == 0 && b.Y == 0 && b.Width == DefaultBandWidth && b.HarmonicsDepth == 0 &&
                b.HarmonicsSemitones == 12;
       }},
      {"Order as stored, even negative", [](YXMLItem& i) { i.SetAttribute("Order", Int32Value(-3)); },
       [](const YEqBand& b) { return b.Order == -3; }},
      {"the older switch child form",
       [](YXMLItem& i) {
         // Here the switch is a child of its own with a "value" attribute, where saving writes an
         // Item3 attribute on Harmonics. Checking switches 2 and 4 as well shows that the index is
         // not shifted.
         i.AddSubItem(YString::Literal("Harmonics"))
             ->AddSubItem(YString::Literal("Item3"))
             ->SetAttribute("value", TextValue(YString::Literal("0")));
       },
       [](const YEqBand& b) { return !b.HarmonicSwitches[3] && b.HarmonicSwitches[2] && b.HarmonicSwitches[4]; }},
  };
  for (const LoadRow& row : rows) {
    YXMLItem item("point");
    row.tree(item);
    YEqBand band;
    band.Store(Loading(item));
    EXPECT_TRUE(row.check(band)) << row.what;
    // The applied values follow the load.
    EXPECT_EQ(band.AppliedX, band.X) << row.what;
    // The applied values are separate fields, so a load that set only X and Width would leave them
    // stale. In the row with non-finite numbers the comparison also catches NaN, which never
    // equals itself.
    EXPECT_EQ(band.AppliedWidth, band.Width) << row.what;
  }
}

TEST(EqBandStore, WithoutAHarmonicsChildTheSwitchesStayAsTheyWere) {
  YEqBand band;
  // Switches start on, so one is turned off first; otherwise "left alone" and "reset to on" would
  // look the same after the load.
  band.HarmonicSwitches[5] = false;
  YXMLItem item("point");
  band.Store(Loading(item));
  EXPECT_FALSE(band.HarmonicSwitches[5]);
  // With one, every switch it does not name is on again.
  item.AddSubItem(YString::Literal("Harmonics"))->SetAttribute("Item1", Int32Value(0));
  // The same band is loaded again with switch 5 still off from before, so finding it on proves
  // that this load reset it.
  band.Store(Loading(item));
  EXPECT_TRUE(band.HarmonicSwitches[5]);
  EXPECT_FALSE(band.HarmonicSwitches[1]);
}

TEST(EqBandSetStore, LoadingReplacesTheBandsAndHoldsThemToTheRanges) {
  YEqBandSet set;
  // Add returns a reference to the band now inside the set, so X is set after the set has taken
  // ownership.
  for (double x : {2.0, 3.0, 4.0}) set.Add(std::make_unique<YEqBand>()).X = x;
  set[1].Type = 2;
  YXMLItem tree("layer");
  set.Store(Saving(tree));
  EXPECT_EQ(TreeText(tree), "layer(point{X=2},point{X=3;type=LowShelf},point{X=4})");
  // Out of range and named in other case.
  tree.GetFirstSubItem()->SetAttribute("X", DoubleValue(7.0));
  // The Y of -100 must come back as MinY, just as the X of 7 must come back as MaxX. The renamed
  // "POINT" still counts as a band, while the "other" child is passed over.
  tree.GetLastSubItem()->SetAttribute("Y", DoubleValue(-100.0));
  tree.GetLastSubItem()->SetName(YString::Literal("POINT"));
  tree.AddSubItem(YString::Literal("other"));
  YEqBandSet loaded;
  // This band must be gone after the load: appending would give four bands instead of three.
  loaded.Add(std::make_unique<YEqBand>()).X = 1.5;
  loaded.Store(Loading(tree));
  ASSERT_EQ(loaded.GetCount(), 3);
  EXPECT_EQ(loaded[0].X, loaded.MaxX);
  EXPECT_EQ(loaded[1].Type, 2);
  EXPECT_EQ(loaded[2].Y, loaded.MinY);
}

TEST(EqBandSetStore, AMalformedBandEndsTheLoadAndTheBandsBeforeItStay) {
  YXMLItem tree("layer");
  tree.AddSubItem(YString::Literal("point"))->SetAttribute("X", DoubleValue(2.0));
  tree.AddSubItem(YString::Literal("point"))->SetAttribute("X", DoubleValue(3.0));
  YXMLItem* broken = tree.AddSubItem(YString::Literal("point"));
  // An Item3 child without its "value" attribute makes the load throw, in contrast to a missing
  // attribute on the band itself, which just takes its default.
  broken->AddSubItem(YString::Literal("Harmonics"))->AddSubItem(YString::Literal("Item3"));
  tree.AddSubItem(YString::Literal("point"))->SetAttribute("X", DoubleValue(4.0));
  YEqBandSet set;
  // There is no rollback. The bands at 2.0 and 3.0 stay, the broken one is not kept, and the point
  // at 4.0 after it is not reached, so code that catches the exception holds a shorter set.
  ExpectYException([&] { set.Store(Loading(tree)); }, "Could not find required attribute (value).");
  ASSERT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set[0].X, 2.0);
  EXPECT_EQ(set[1].X, 3.0);
}

}  // namespace
