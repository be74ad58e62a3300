/*
 * Saves and loads the plugin's state as XML trees and checks both the resulting fields and the
 * written items. One Store call serves both directions, chosen by wrapping the tree with Saving or
 * Loading. Round trips load into a second fixture, so values already present in the first can't
 * pass for loaded ones. Other tests load twice into one plugin, to show that what a tree lacks
 * returns to its default, or build trees by hand for older, incomplete or out-of-range input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SaldreyFixture.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"

namespace {

const char* const kPanelKeys[] = {"CollapsedBandsPanel", "CollapsedSaldreyPanel", "BandsShapeGraphEnabled"};

// The buffer length is in bytes, 4 per float, so a 1024-value ramp stores 4096. An existing child
// of that name is reused.
void SetAnalysis(YXMLItem& item, const char* child, const std::vector<float>& values) {
  item.GetOrAddSubItem(YString::Literal(child))->SetValueBuffer(values.data(), static_cast<std::int64_t>(values.size() * 4), false);
}

// Each value differs from its neighbours, so checking both ends also shows a shifted or shortened
// load: Ramp(0.5f) ends at 0.5 + 1.023 = 1.523.
std::vector<float> Ramp(float start) {
  std::vector<float> v(1024);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = start + 0.001f * static_cast<float>(i);
  return v;
}

}  // namespace

TEST(SaldreyStore, PanelKeysOnlyWhenChanged) {
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  YXMLItem fresh("Module");
  plugin.Store(Saving(fresh));
  for (const char* key : kPanelKeys) EXPECT_EQ(StoredAttribute(fresh, YString::Literal(key)), "(absent)") << key;

  // Flips each of the three settings away from its default (true, false, true), so each has a
  // reason to be written.
  plugin.collapsedBandsPanel = false;
  plugin.collapsedSaldreyPanel = true;
  plugin.equalizer.model.ShapeGraphEnabled = false;
  YXMLItem toggled("Module");
  plugin.Store(Saving(toggled));
  for (const char* key : kPanelKeys) EXPECT_NE(StoredAttribute(toggled, YString::Literal(key)), "(absent)") << key;

  SaldreyFixture other;
  other.plugin->Store(Loading(toggled));
  EXPECT_FALSE(other.plugin->collapsedBandsPanel);
  EXPECT_TRUE(other.plugin->collapsedSaldreyPanel);
  EXPECT_FALSE(other.plugin->equalizer.model.ShapeGraphEnabled);
  // The same plugin still holds the toggled values, and this tree has none of the keys. A load
  // that skipped absent keys would leave them toggled instead of restoring the defaults.
  other.plugin->Store(Loading(fresh));
  EXPECT_TRUE(other.plugin->collapsedBandsPanel);
  EXPECT_FALSE(other.plugin->collapsedSaldreyPanel);
  EXPECT_TRUE(other.plugin->equalizer.model.ShapeGraphEnabled);
}

// Older settings kept the analyses on the module's item under the other slot's name: the
// "TargetAnalysis" there is the engine's source analysis, and the other way round. They are
// saved again inside "Saldrey" only.
TEST(SaldreyStore, LegacyAnalysesLoadCrosswise) {
  // Only one slot is filled, so the crossing shows in the flags alone: the source becomes defined
  // while the target stays undefined.
  YXMLItem legacy("Module");
  legacy.SetAttribute("TargetAnalysisDefined", Int32Value(1));
  SetAnalysis(legacy, "TargetAnalysis", Ramp(0.5f));
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  plugin.Store(Loading(legacy));
  EXPECT_TRUE(plugin.autoEq.sourceDefined);
  EXPECT_FALSE(plugin.autoEq.targetDefined);
  EXPECT_FLOAT_EQ(plugin.autoEq.GetSourceAnalysis()[0], 0.5f);
  EXPECT_FLOAT_EQ(plugin.autoEq.GetSourceAnalysis()[1023], 0.5f + 0.001f * 1023.0f);

  // With both slots filled the ramps tell them apart: 0.25 enters as the target and must end in
  // the source, 0.75 the reverse.
  YXMLItem both("Module");
  both.SetAttribute("TargetAnalysisDefined", Int32Value(1));
  both.SetAttribute("SourceAnalysisDefined", Int32Value(1));
  SetAnalysis(both, "TargetAnalysis", Ramp(0.25f));
  SetAnalysis(both, "SourceAnalysis", Ramp(0.75f));
  plugin.Store(Loading(both));
  EXPECT_TRUE(plugin.autoEq.targetDefined);
  EXPECT_FLOAT_EQ(plugin.autoEq.GetSourceAnalysis()[0], 0.25f);
  EXPECT_FLOAT_EQ(plugin.autoEq.GetTargetAnalysis()[0], 0.75f);

  YXMLItem saved("Module");
  plugin.Store(Saving(saved));
  for (const char* key : {"TargetAnalysisDefined", "SourceAnalysisDefined"}) {
    EXPECT_EQ(StoredAttribute(saved, YString::Literal(key)), "(absent)") << key;
  }
  EXPECT_FALSE(saved.HasSubItem("TargetAnalysis"));
  EXPECT_FALSE(saved.HasSubItem("SourceAnalysis"));
  YXMLItem* engine = saved.FindSubItem("Saldrey");
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->HasSubItem("SourceAnalysis"));
  float first = 0.0f;
  // Inside the engine's item the names are no longer crossed: the 0.25 that came in as
  // "TargetAnalysis" is written as "SourceAnalysis". Four bytes read just the first float.
  engine->FindSubItem("SourceAnalysis")->ReadValueBuffer(&first, 4, false, 0);
  EXPECT_FLOAT_EQ(first, 0.25f);

  // A flag of 0 loads nothing.
  SaldreyFixture clean;
  YXMLItem off("Module");
  off.SetAttribute("TargetAnalysisDefined", Int32Value(0));
  // The data is present and complete, so the flag alone must keep it out. This needs the fresh
  // fixture, because the other plugin's source is already defined.
  SetAnalysis(off, "TargetAnalysis", Ramp(0.5f));
  clean.plugin->Store(Loading(off));
  EXPECT_FALSE(clean.plugin->autoEq.sourceDefined);
}

TEST(SaldreyStore, BandsRoundTripThroughTheGraph) {
  SaldreyFixture fixture;
  YEqBand& band = fixture.Band(4);
  band.Enabled = true;
  band.X = std::log10(2500.0);
  band.Y = -7.5;
  band.Width = BandQToWidth(3.0);
  band.Type = YFilterSection::Notch;
  band.R = false;
  band.HarmonicSwitches[3] = false;
  YXMLItem saved("Module");
  fixture.plugin->Store(Saving(saved));
  YXMLItem* graph = saved.FindSubItem("Graph");
  ASSERT_NE(graph, nullptr);
  // Ten points means disabled bands are written as well, which keeps a band's index equal to its
  // point's position.
  EXPECT_EQ(graph->CountSubItems("point"), 10);

  SaldreyFixture other;
  other.plugin->Store(Loading(saved));
  const YEqBand& loaded = other.Band(4);
  EXPECT_TRUE(loaded.Enabled);
  EXPECT_DOUBLE_EQ(loaded.X, band.X);
  EXPECT_DOUBLE_EQ(loaded.Y, -7.5);
  // Compared as Q with a small tolerance, since the value passes through BandQToWidth and back;
  // the fields set directly are compared as exact doubles.
  EXPECT_NEAR(BandWidthToQ(loaded.Width), 3.0, 1e-9);
  EXPECT_EQ(loaded.Type, YFilterSection::Notch);
  EXPECT_FALSE(loaded.R);
  EXPECT_FALSE(loaded.HarmonicSwitches[3]);
  EXPECT_DOUBLE_EQ(loaded.AppliedX, loaded.X) << "a load jumps, it does not glide";
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(other.Band(i).Enabled, fixture.Band(i).Enabled) << i;
  EXPECT_TRUE(other.plugin->equalizer.NeedsUpdate());
}

TEST(SaldreyStore, ShortOrWildGraphLoadsWithinRange) {
  YXMLItem tree("Module");
  YXMLItem* graph = tree.AddSubItem("Graph");
  YXMLItem* first = graph->AddSubItem("point");
  // X is a base-10 logarithm, so 5.0 means 100000. It must come back as kMaxX, and the Y of -40 as
  // -24.
  first->SetAttribute("X", DoubleValue(5.0));
  first->SetAttribute("Y", DoubleValue(-40.0));
  first->SetAttribute("type", TextValue("highshelf"));
  // This point is spelled with a capital and has no X; its band is expected at kMinX.
  YXMLItem* second = graph->AddSubItem("Point");
  second->SetAttribute("Y", DoubleValue(3.0));
  second->SetAttribute("type", TextValue("AllPass"));
  second->SetAttribute("q", DoubleValue(40.0));
  SaldreyFixture fixture;
  fixture.plugin->Store(Loading(tree));
  EXPECT_DOUBLE_EQ(fixture.Band(0).X, YEqResponseView::kMaxX);
  EXPECT_DOUBLE_EQ(fixture.Band(0).Y, -24.0);
  EXPECT_EQ(fixture.Band(0).Type, YFilterSection::HighShelf);
  // The point carries no enabled attribute, so being listed is enough to turn its band on. Bands
  // beyond the last point end up off.
  EXPECT_TRUE(fixture.Band(0).Enabled);
  EXPECT_DOUBLE_EQ(fixture.Band(1).X, YEqResponseView::kMinX);
  EXPECT_EQ(fixture.Band(1).Type, YFilterSection::Peak) << "an all-pass name reads as Peak";
  EXPECT_DOUBLE_EQ(fixture.Band(1).Width, 1.0);
  for (std::int32_t i = 2; i < 10; ++i) EXPECT_FALSE(fixture.Band(i).Enabled) << i;
}

TEST(SaldreyStore, AreasComeBackAsLoaded) {
  YXMLItem tree("Module");
  YXMLItem* areas = tree.AddSubItem("Areas");
  areas->SetAttribute("RowHeight", Int32Value(24));
  YXMLItem* bass = areas->AddSubItem("Item");
  bass->AddSubItem("Min")->SetAttribute("value", DoubleValue(1.5));
  // Left without a value on purpose: the saved tree must match byte for byte, so filling in a
  // default here would fail the comparison.
  bass->AddSubItem("Max");
  bass->SetAttribute("Color", TextValue("FF000064"));
  bass->SetAttribute("Enabled", Int32Value(1));
  bass->SetAttribute("Row", Int32Value(2));
  bass->SetAttribute("Height", Int32Value(1));
  bass->SetAttribute("Name", TextValue("Bass"));
  SaldreyFixture fixture;
  fixture.plugin->Store(Loading(tree));
  EXPECT_EQ(fixture.plugin->areas.GetCount(), 1);
  YXMLItem saved("Module");
  fixture.plugin->Store(Saving(saved));
  YXMLItem* back = saved.FindSubItem("Areas");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(SavedBytes(*back, false), SavedBytes(*areas, false));
  // StoredAttribute puts a prefix before the value: "6:" for this text, "3:" for the integer in
  // the next test.
  EXPECT_EQ(StoredAttribute(*back->FindSubItem("Item"), "Name"), "6:Bass");
}

TEST(SaldreyStore, AnalyzerAndEngineHaveTheirChildren) {
  YXMLItem tree("Module");
  tree.AddSubItem("Analyzer13")->SetAttribute("EnableWhenHidden", Int32Value(1));
  tree.AddSubItem("Saldrey")->SetAttribute("MaxAdaptionBars", Int32Value(25));
  SaldreyFixture fixture;
  fixture.plugin->Store(Loading(tree));
  EXPECT_TRUE(fixture.plugin->autoEq.AnalyzerSettings().enableWhenHidden);
  EXPECT_EQ(fixture.plugin->autoEq.maxAdaptionBarsValue, 10) << "this module places ten bands at most";
  YXMLItem saved("Module");
  fixture.plugin->Store(Saving(saved));
  ASSERT_NE(saved.FindSubItem("Analyzer13"), nullptr);
  EXPECT_EQ(StoredAttribute(*saved.FindSubItem("Analyzer13"), "EnableWhenHidden"), "3:1");
  ASSERT_NE(saved.FindSubItem("Saldrey"), nullptr);
  // A tree without either child loads their defaults.
  YXMLItem bare("Module");
  // The plugin still holds true and 10 from the first tree, so false and 4 can only come from this
  // load resetting them.
  fixture.plugin->Store(Loading(bare));
  EXPECT_FALSE(fixture.plugin->autoEq.AnalyzerSettings().enableWhenHidden);
  EXPECT_EQ(fixture.plugin->autoEq.maxAdaptionBarsValue, 4);
}
