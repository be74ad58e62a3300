/*
 * Checks how the module keeps its bands, pass filters, areas and panel switches in a tree of
 * items, and how it reads them back. A typical test builds a module with SetUpModule, changes or
 * randomizes it, passes a YXMLItem through Store wrapped in Saving or Loading, then compares
 * fields or tree contents. Band resets are tested first because the load tests use the reset
 * layout as their expected state for bands without a stored point. The random generators have
 * fixed seeds, so a failure repeats from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "product/pellary/ModuleSettings.h"
#include "product/pellary/PellaryPlugin.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

using Variant = PellaryPlugin::Variant;

// Frequencies are held as base-10 logarithms of Hz: this is log10(20) and the next is
// log10(20000), exactly three decades apart. That distance is the 3.0 in the spacing formula
// below.
constexpr double kMinX = 1.3010299956639813;
constexpr double kMaxX = 4.301029995663981;

// The three variants' band counts, and one more.
std::unique_ptr<PellaryPlugin> SetUpModuleWithBands(std::int32_t n) {
  // Counts other than 7 and 10 start from the plain variant, which has five bands. For 5 no reset
  // runs here, so the test sees the bands as setup left them; for 1 and 2 the changed count makes
  // the unforced reset rebuild the list.
  const Variant variant = n == 7 ? Variant::Orvinth : n == 10 ? Variant::Quenfold : Variant::Plain;
  auto plugin = SetUpModule(variant);
  if (plugin->bandSet.BandCount != n) {
    plugin->bandSet.BandCount = n;
    plugin->bandSet.ResetBands(false);
  }
  return plugin;
}

TEST(PellaryStore, ResetBandsSpreadsTheBandsWithTheMiddleOneOn) {
  for (std::int32_t n : {5, 7, 10, 1, 2}) {
    SCOPED_TRACE(n);
    auto plugin = SetUpModuleWithBands(n);
    const auto& bands = plugin->bandSet.GetBandList().Bands;
    ASSERT_EQ(bands.GetCount(), n);
    for (std::int32_t j = 0; j < n; ++j) {
      const PellaryBand& band = *bands[j];
      // Integer division picks the upper of two middle bands: index 2 of 5, index 5 of 10, index 1
      // of 2, and index 0 when there is just one.
      EXPECT_EQ(band.Enabled, j == n / 2) << j;
      // The bands divide the range into n + 1 equal steps, so none sits on an end. With n = 5 the
      // step is 0.5 and the first band lands at about 1.801.
      EXPECT_NEAR(band.X, kMinX + 3.0 * (j + 1) / (n + 1), 1e-12) << j;
      EXPECT_EQ(band.Y, 0.0);
      // The last position is tested before the first, which matters for a single band: it is both,
      // and must come out as the high shelf.
      const PellaryBandType type = j == n - 1   ? PellaryBandType::HighShelfHO
                                   : j == 0     ? PellaryBandType::LowShelfHO
                                                : PellaryBandType::Peak;
      EXPECT_EQ(band.Type, type) << j;
      EXPECT_EQ(band.Width, 0.8746168546108438);
      EXPECT_EQ(band.Order, 5);
      EXPECT_EQ(band.HarmonicsMaxCount, 16);
      EXPECT_EQ(band.HarmonicsSemitones, 12.0);
      EXPECT_EQ(band.ProcessingFrequency, band.X);
      // The curve points back at the band that owns it, so code that rebuilds or moves bands has
      // to keep this pointer on the right object.
      EXPECT_EQ(band.Curve.Band, &band);
    }
  }
  // Five bands: about 63 Hz, 200 Hz, 632 Hz, 2 kHz and 6.3 kHz.
  auto plugin = SetUpModule(Variant::Plain);
  // These figures are rounded to one decimal, hence the comparison by ratio with a tolerance of
  // one part in a thousand.
  const double hz[5] = {63.2, 200.0, 632.5, 2000.0, 6324.6};
  for (std::int32_t j = 0; j < 5; ++j) {
    EXPECT_NEAR(std::pow(10.0, plugin->bandSet.GetBandList().Bands[j]->X) / hz[j], 1.0, 1e-3) << j;
  }
}

TEST(PellaryStore, ResetBandsWithoutForceKeepsAListOfTheRightLength) {
  auto plugin = SetUpModule(Variant::Plain);
  // This reference is read again after both resets below, so the test relies on a list of
  // unchanged length keeping its band objects in place. After the count changes, the bands are
  // fetched anew.
  PellaryBand& edited = *plugin->bandSet.GetBandList().Bands[1];
  edited.Y = 6.0;
  edited.Enabled = true;
  plugin->bandSet.ResetBands(false);
  EXPECT_EQ(edited.Y, 6.0);
  // The test wrote only Y, so a gain of 6 here shows that an unforced reset still brings the
  // processing copy up to date with the band it keeps.
  EXPECT_EQ(edited.ProcessingGain, 6.0);
  EXPECT_TRUE(edited.Enabled);
  plugin->bandSet.ResetBands(true);
  EXPECT_EQ(edited.Y, 0.0);
  EXPECT_FALSE(edited.Enabled);
  // A count that changes: every band from its default.
  plugin->bandSet.BandCount = 3;
  // The edit goes into the old five-band list while the count already says 3, so finding 0
  // afterwards proves the reset did not carry the band over.
  plugin->bandSet.GetBandList().Bands[0]->Y = 5.0;
  plugin->bandSet.ResetBands(false);
  ASSERT_EQ(plugin->bandSet.GetBandList().Bands.GetCount(), 3);
  EXPECT_EQ(plugin->bandSet.GetBandList().Bands[0]->Y, 0.0);
  EXPECT_TRUE(plugin->bandSet.GetBandList().Bands[1]->Enabled);
}

// A module item whose "Graph" holds `count` points, point k at frequency 2 + k / 10 with gain k.
YXMLItem* AddPoints(YXMLItem& module, std::int32_t count) {
  YXMLItem* graph = module.AddSubItem("Graph");
  for (std::int32_t k = 0; k < count; ++k) {
    YXMLItem* point = graph->AddSubItem("point");
    point->SetAttribute("X", DoubleValue(2.0 + 0.1 * k));
    point->SetAttribute("Y", DoubleValue(k));
  }
  return graph;
}

TEST(PellaryStore, LoadingBandsTable) {
  struct Row {
    const char* label;
    std::int32_t points;
    // Attributes set on the first point after AddPoints has written its X and Y, so an entry here
    // replaces the stored number.
    std::vector<std::pair<const char*, YVariant>> firstPoint;
    // Per band: on, frequency and gain after the load; a negative frequency is the reset default.
    std::vector<bool> enabled;
    double firstX;
    double firstY;
    PellaryBandType firstType;
  };
  // An empty item leaves even the middle band off, unlike a plain reset. A stored point without a
  // type becomes a peak, not the low shelf the reset gives band 0. Numbers outside the range are
  // clamped (4.5 to kMaxX, -30 to -24), while unreadable text ends as the lowest frequency or a
  // gain of 0.
  const Row rows[] = {
      {"empty item", 0, {}, {false, false, false, false, false}, -1.0, 0.0, PellaryBandType::LowShelfHO},
      {"three points", 3, {}, {true, true, true, false, false}, 2.0, 0.0, PellaryBandType::Peak},
      {"seven points", 7, {}, {true, true, true, true, true}, 2.0, 0.0, PellaryBandType::Peak},
      {"above 20 kHz and below -24 dB", 3, {{"X", DoubleValue(4.5)}, {"Y", DoubleValue(-30.0)}}, {true, true, true, false, false},
       kMaxX, -24.0, PellaryBandType::Peak},
      {"below 20 Hz and above 24 dB", 1, {{"X", DoubleValue(0.5)}, {"Y", DoubleValue(99.0)}}, {true, false, false, false, false},
       kMinX, 24.0, PellaryBandType::Peak},
      {"type in any case", 1, {{"type", TextValue("highshelfHO")}}, {true, false, false, false, false}, 2.0, 0.0,
       PellaryBandType::HighShelfHO},
      {"unknown type", 1, {{"type", TextValue("Bell")}}, {true, false, false, false, false}, 2.0, 0.0,
       PellaryBandType::Peak},
      {"switched off", 2, {{"Enabled", DoubleValue(0.0)}}, {false, true, false, false, false}, 2.0, 0.0,
       PellaryBandType::Peak},
      {"garbage numbers", 1, {{"X", TextValue("lots")}, {"Y", TextValue("nan")}}, {true, false, false, false, false}, kMinX,
       0.0, PellaryBandType::Peak},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    auto plugin = SetUpModule(Variant::Plain);
    std::mt19937 random(3);
    // Random state before the load makes leftovers visible: a band the load fails to reset would
    // miss its expected default.
    RandomizeModule(*plugin, random);
    YXMLItem module("module");
    YXMLItem* graph = AddPoints(module, row.points);
    // Without points the graph has no first child to receive attributes.
    if (row.points > 0) {
      for (const auto& [key, value] : row.firstPoint) graph->GetFirstSubItem()->SetAttribute(YString::Literal(key), value);
    }
    plugin->Store(Loading(module));
    const auto& bands = plugin->bandSet.GetBandList().Bands;
    ASSERT_EQ(bands.GetCount(), 5);
    for (std::int32_t j = 0; j < 5; ++j) EXPECT_EQ(bands[j]->Enabled, row.enabled[j]) << j;
    // For five bands the reset puts band 0 one step of 3.0 / 6 = 0.5 above the minimum.
    const double firstX = row.firstX < 0.0 ? kMinX + 0.5 : row.firstX;
    EXPECT_NEAR(bands[0]->X, firstX, 1e-12);
    EXPECT_EQ(bands[0]->Y, row.firstY);
    EXPECT_EQ(bands[0]->Type, row.firstType);
    EXPECT_EQ(bands[0]->ProcessingFrequency, bands[0]->X);
    EXPECT_EQ(bands[0]->ProcessingGain, bands[0]->Y);
    // Points beyond the loaded ones leave their bands at the reset defaults.
    for (std::int32_t j = row.points; j < 5; ++j) {
      EXPECT_NEAR(bands[j]->X, kMinX + 0.5 * (j + 1), 1e-12) << j;
      EXPECT_EQ(bands[j]->Y, 0.0) << j;
    }
    // Band 0 is left out because the row may have changed its point. The limit of 5 covers the
    // seven-point row, where points 5 and 6 have no band to go to.
    for (std::int32_t j = 1; j < std::min<std::int32_t>(row.points, 5); ++j) {
      EXPECT_NEAR(bands[j]->X, 2.0 + 0.1 * j, 1e-12) << j;
      EXPECT_EQ(bands[j]->Y, j) << j;
    }
    // The tree keeps what it held: seven points stay seven.
    EXPECT_EQ(module.FindSubItem("Graph")->GetSubItemCount(), row.points);
    EXPECT_TRUE(plugin->bandSet.Changed.load());
  }
}

TEST(PellaryStore, ABandThatCannotBeReadEndsTheLoadWithTheBandsBeforeItAndTheFiltersMarked) {
  auto plugin = SetUpModule(Variant::Plain);
  // Cleared first, so that finding the flag set at the end can only come from the failed load.
  plugin->bandSet.Changed.store(false);
  YXMLItem module("module");
  YXMLItem* graph = AddPoints(module, 3);
  // The second point gets a harmonics entry without its value, which makes reading that band
  // throw. The third point is valid and carries 3.9, a frequency that would show up in band 2 if
  // the load went on past the error.
  graph->GetFirstSubItem()->GetNext()->AddSubItem("Harmonics")->AddSubItem("Item0");
  graph->GetLastSubItem()->SetAttribute("X", DoubleValue(3.9));
  ExpectYException([&] { plugin->bandSet.Store(Loading(module)); }, "Could not find required attribute (value).");
  const auto& bands = plugin->bandSet.GetBandList().Bands;
  EXPECT_TRUE(bands[0]->Enabled);
  EXPECT_EQ(bands[0]->X, 2.0);
  EXPECT_EQ(bands[0]->ProcessingFrequency, 2.0);
  EXPECT_NE(bands[2]->X, 3.9);
  // Band 2 is the middle one and was on after setup, so finding it off shows that the load
  // switches bands off before it reads the points.
  EXPECT_FALSE(bands[2]->Enabled);
  EXPECT_TRUE(plugin->bandSet.Changed.load());
}

TEST(PellaryStore, LoadingNeverMergesIntoTheStateBefore) {
  auto plugin = SetUpModule(Variant::Orvinth);
  std::mt19937 random(11);
  RandomizeModule(*plugin, random);
  YXMLItem empty("module");
  plugin->Store(Loading(empty));
  auto fresh = SetUpModule(Variant::Orvinth);
  YXMLItem freshEmpty("module");
  fresh->Store(Loading(freshEmpty));
  // The one exception: a tree without the slopes leaves them as they are (every save writes them).
  EXPECT_NE(plugin->bandSet.highPassTypeValue, 2);
  // Copying the two kept slopes over lets the full comparison cover the remaining state without
  // tripping on the known exception.
  fresh->bandSet.highPassTypeValue = plugin->bandSet.highPassTypeValue;
  fresh->bandSet.lowPassTypeValue = plugin->bandSet.lowPassTypeValue;
  ExpectSameModule(*plugin, *fresh);
  EXPECT_EQ(plugin->bandSet.areas.GetCount(), 0);
}

TEST(PellaryStore, TheDefaultsSaveTheMinimalTree) {
  for (Variant variant : {Variant::Plain, Variant::Orvinth}) {
    SCOPED_TRACE(variant == Variant::Plain ? "plain" : "auto-EQ");
    auto plugin = SetUpModule(variant);
    YXMLItem base("module");
    // The qualified call bypasses the override and stores just what the base class writes. The
    // expected names are built on that result, so the test does not have to spell out the base
    // attributes.
    plugin->YAudioPlugin::Store(Saving(base));
    YXMLItem module("module");
    plugin->Store(Saving(module));
    // At its defaults the module adds only the pass filters' slopes, which are always written.
    std::vector<std::string> attributes = AttributeNames(base);
    attributes.push_back("HighPassType");
    attributes.push_back("LowPassType");
    EXPECT_EQ(AttributeNames(module), attributes);
    EXPECT_EQ(StoredAttribute(module, "HighPassType"), "6:HP 12");
    EXPECT_EQ(StoredAttribute(module, "LowPassType"), "6:LP 12");
    // Off has to be written as a name as well: a load keeps the current slope when the attribute
    // is missing, so leaving it out would not switch the filter off.
    plugin->bandSet.highPassTypeValue = 0;
    YXMLItem off("module");
    plugin->Store(Saving(off));
    EXPECT_EQ(StoredAttribute(off, "HighPassType"), "6:Off");
    for (const char* key : {"HighPassF", "LowPassF", "CollapsedBandsPanel", "BandsShapeGraphEnabled",
                            "CollapsedSaldreyPanel", "AutoListenEnabled"}) {
      EXPECT_EQ(StoredAttribute(off, YString::Literal(key)), "(absent)") << key;
    }
    std::vector<std::string> children = ChildNames(base);
    for (const char* name : {"Graph", "Areas", "Analyzer13"}) children.push_back(name);
    if (variant != Variant::Plain) children.push_back("Saldrey");
    EXPECT_EQ(ChildNames(module), children);
    YXMLItem* graph = module.FindSubItem("Graph");
    ASSERT_EQ(graph->GetSubItemCount(), plugin->hostParameterBandCount);
    // A new areas layer fills the graph with its rows, which a tree without the key would not.
    EXPECT_EQ(TreeText(*module.FindSubItem("Areas")), "Areas{MaximizeRows=1}");
    // The analyzer writes its three constant keys and the constructor's two values that are not
    // the stored defaults.
    EXPECT_EQ(StoredAttributes(*module.FindSubItem("Analyzer13")),
              (std::vector<std::string>{"Smoothness=5:0.05", "RainbowEnabled=3:1", "WindowType=6:Hann",
                                        "AxisColor=6:00000000", "GridColor=6:00000000"}));
  }
}

TEST(PellaryStore, PassFilterTable) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, YVariant>> attributes;
    double highPass;
    std::int32_t highPassType;
    double lowPass;
    std::int32_t lowPassType;
  };
  // The module starts from high-pass 3.0 "HP 48" and low-pass 3.5 "LP 6": an absent slope keeps it.
  const Row rows[] = {
      {"nothing stored", {}, kMinX, 5, kMaxX, 1},
      {"names in any case", {{"HighPassType", TextValue("hp 24")}, {"LowPassType", TextValue("lP 120")}}, kMinX, 3, kMaxX, 11},
      {"no slope names", {{"HighPassType", TextValue("HP 25")}, {"LowPassType", TextValue("Bell")}}, kMinX, 2, kMaxX, 2},
      {"empty names", {{"HighPassType", TextValue("")}, {"LowPassType", TextValue("")}}, kMinX, 2, kMaxX, 2},
      {"the other side's name", {{"HighPassType", TextValue("LP 12")}, {"LowPassType", TextValue("Off")}}, kMinX, 2, kMaxX, 0},
      {"frequencies", {{"HighPassF", DoubleValue(2.0)}, {"LowPassF", DoubleValue(3.9)}}, 2.0, 5, 3.9, 1},
      {"beyond the range", {{"HighPassF", DoubleValue(-3.0)}, {"LowPassF", DoubleValue(4.5)}}, kMinX, 5, kMaxX, 1},
      {"garbage", {{"HighPassF", TextValue("lots")}, {"LowPassF", TextValue("nan")}}, kMinX, 5, kMaxX, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    auto plugin = SetUpModule(Variant::Plain);
    PellaryPluginBandSet& set = plugin->bandSet;
    // The starting values differ from the range ends and from slope 2, so that a kept value, a
    // default and a fallback each give a different result.
    set.highPassValue = 3.0;
    set.highPassTypeValue = 5;
    set.lowPassValue = 3.5;
    set.lowPassTypeValue = 1;
    YXMLItem module("module");
    for (const auto& [key, value] : row.attributes) module.SetAttribute(YString::Literal(key), value);
    plugin->Store(Loading(module));
    EXPECT_EQ(set.highPassValue, row.highPass);
    // The applied copy must follow the loaded value at once, with no processing in between.
    EXPECT_EQ(set.highPassApplied, row.highPass);
    EXPECT_EQ(set.highPassTypeValue, row.highPassType);
    EXPECT_EQ(set.lowPassValue, row.lowPass);
    EXPECT_EQ(set.lowPassApplied, row.lowPass);
    EXPECT_EQ(set.lowPassTypeValue, row.lowPassType);
  }
  // Before the parameters exist there are no pass filters to store.
  PellaryPlugin bare{YPluginCreationInfo()};
  YXMLItem module("module");
  bare.Store(Saving(module));
  EXPECT_EQ(StoredAttribute(module, "HighPassType"), "(absent)");
  EXPECT_EQ(StoredAttribute(module, "LowPassType"), "(absent)");
}

TEST(PellaryStore, PanelSwitchesAreWrittenOnlyAwayFromTheirDefaults) {
  auto plugin = SetUpModule(Variant::Orvinth);
  // Each switch is set opposite to its default: the first two are on by default and are stored as
  // 0, the other two are off and are stored as 1.
  plugin->bandsPanelCollapsed = false;
  plugin->bandSet.shapeGraphEnabled = false;
  plugin->autoEqPanelCollapsed = true;
  plugin->bandSet.AutoListen = true;
  YXMLItem module("module");
  plugin->Store(Saving(module));
  for (const char* key : {"CollapsedBandsPanel", "BandsShapeGraphEnabled"}) EXPECT_EQ(StoredAttribute(module, YString::Literal(key)), "3:0") << key;
  for (const char* key : {"CollapsedSaldreyPanel", "AutoListenEnabled"}) EXPECT_EQ(StoredAttribute(module, YString::Literal(key)), "3:1") << key;
  // The plain module has no auto-EQ panel to store.
  auto plain = SetUpModule(Variant::Plain);
  // Moved off its default on purpose, so that the missing attribute is due to the variant and not
  // to an unchanged value.
  plain->autoEqPanelCollapsed = true;
  YXMLItem plainItem("module");
  plain->Store(Saving(plainItem));
  EXPECT_EQ(StoredAttribute(plainItem, "CollapsedSaldreyPanel"), "(absent)");
  EXPECT_EQ(plainItem.FindSubItem("Saldrey"), nullptr);
}

TEST(PellaryStore, AReusedItemHoldsOnlyTheNewBandsAndAreas) {
  auto plugin = SetUpModule(Variant::Plain);
  YXMLItem module("module");
  // Nine old points against five bands: appending would give 14 and overwriting in place would
  // leave 9, so only a cleared graph ends with 5.
  AddPoints(module, 9);
  module.AddSubItem("Areas")->SetAttribute("Stale", Int32Value(1));
  // With no areas and the row switch off, the layer has nothing to write, so anything left inside
  // the saved item would have to be the stale attribute.
  plugin->bandSet.areas.Areas.clear();
  plugin->bandSet.areas.MaximizeRows = false;
  plugin->Store(Saving(module));
  EXPECT_EQ(module.FindSubItem("Graph")->GetSubItemCount(), 5);
  EXPECT_EQ(TreeText(*module.FindSubItem("Areas")), "Areas");
}

TEST(PellaryStore, RandomModulesRoundTrip) {
  // One generator runs through the 24 rounds, eight for each variant. The state of a round depends
  // on the draws made before it, so a failing round has to be reproduced by running the earlier
  // ones too.
  std::mt19937 random(1217);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const Variant variant = round % 3 == 0 ? Variant::Plain : round % 3 == 1 ? Variant::Orvinth : Variant::Quenfold;
    auto original = SetUpModule(variant);
    RandomizeModule(*original, random);
    YXMLItem first("module");
    original->Store(Saving(first));
    auto loaded = SetUpModule(variant);
    loaded->Store(Loading(first));
    YXMLItem second("module");
    loaded->Store(Saving(second));
    // The two checks catch different mistakes. Comparing trees finds values that change between
    // saving and loading; a field that is never saved would leave both trees equal, and only the
    // comparison of the modules shows that it was lost.
    EXPECT_EQ(second.Compare(first), 0) << TreeText(first) << "\n" << TreeText(second);
    ExpectSameModule(*loaded, *original);
  }
}

}  // namespace
