/*
 * Saves and loads an equalizer area layer and compares the resulting trees as text. Store serves
 * both directions: its argument, Saving(item) or Loading(item), decides whether the layer is
 * written to the item or read from it. TreeText prints a tree as its name, attributes in braces
 * and children in brackets, which the expected strings follow. A load replaces the areas the layer
 * held, and an absent key loads a fixed default, which is not necessarily the value a new object
 * has.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gui/editors/equalizer/YEqAreaLayer.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

std::string Saved(YEqAreaLayer& layer) {
  YXMLItem item("Areas");
  layer.Store(Saving(item));
  return TreeText(item);
}

TEST(EqAreaLayerStore, SettingsAreWrittenOnlyWhenTheyDifferFromWhatAnAbsentKeyLoads) {
  struct Row {
    const char* what;
    void (*change)(YEqAreaLayer&);
    const char* tree;
  };
  // 0.50000000001 is 1e-11 from the default 0.5 and counts as equal, so it is left out; 0.5001 is
  // 1e-4 away and is written. The last row expects MaximizeRows=1 without setting it, as a new
  // layer has it on.
  const Row rows[] = {
      // A new layer maximizes its rows, which an absent key would turn off: so it is written.
      {"a new layer", [](YEqAreaLayer&) {}, "Areas{MaximizeRows=1}"},
      {"all off", [](YEqAreaLayer& l) { l.MaximizeRows = false; }, "Areas"},
      {"alpha within 1e-10", [](YEqAreaLayer& l) { l.MaximizeRows = false, l.Alpha = 0.50000000001; }, "Areas"},
      {"alpha 0.5001", [](YEqAreaLayer& l) { l.MaximizeRows = false, l.Alpha = 0.5001; }, "Areas{Alpha=0.5001}"},
      {"every setting",
       [](YEqAreaLayer& l) {
         l.RowHeight = 12, l.FromTop = true, l.InvertRows = true, l.Alpha = 0.25, l.BorderAlpha = 0.75;
       },
       "Areas{RowHeight=12;FromTop=1;InvertRows=1;MaximizeRows=1;Alpha=0.25;BorderAlpha=0.75}"},
  };
  for (const Row& row : rows) {
    YEqAreaLayer layer;
    row.change(layer);
    EXPECT_EQ(Saved(layer), row.tree) << row.what;
    // And loads back as saved.
    YXMLItem item("Areas");
    layer.Store(Saving(item));
    // A new layer starts with MaximizeRows on, so the rows without that key also prove that its
    // absence turns it off.
    YEqAreaLayer loaded;
    loaded.Store(Loading(item));
    EXPECT_EQ(Saved(loaded), row.tree) << row.what;
  }
  // Saving into a used item leaves nothing of the earlier save.
  YEqAreaLayer plain;
  plain.MaximizeRows = false;
  YXMLItem reused("Areas");
  // A stale attribute and a stale child: the save must clear both kinds.
  reused.SetAttribute("FromTop", Int32Value(1));
  reused.AddSubItem("Item");
  plain.Store(Saving(reused));
  EXPECT_EQ(TreeText(reused), "Areas");
  // An empty tree loads the defaults of an absent key.
  YEqAreaLayer layer;
  layer.RowHeight = 3, layer.FromTop = true, layer.Alpha = 0.1;
  YXMLItem empty("Areas");
  layer.Store(Loading(empty));
  EXPECT_EQ(layer.RowHeight, 20);
  EXPECT_FALSE(layer.FromTop);
  EXPECT_FALSE(layer.MaximizeRows);
  EXPECT_EQ(layer.Alpha, 0.5);
  EXPECT_EQ(layer.BorderAlpha, 1.0);
}

TEST(EqAreaLayerStore, AnAreaWritesItsColourAsRedGreenBlueAlphaAndLoadsItsDefaults) {
  YEqAreaLayer layer;
  layer.MaximizeRows = false;
  layer.Areas.push_back(std::make_unique<YEqArea>());
  // The colour reads as hexadecimal pairs: FF, 00, 00 and alpha 0x64 = 100. Min and Max are
  // written as bare children, with no value.
  EXPECT_EQ(Saved(layer), "Areas(Item{Color=FF000064;Enabled=1;Row=0;Height=1;Name=Undefined}(Min,Max))");
  EXPECT_EQ(Printable(layer[0].GetCaption(0).GetText()), "Undefined");
  EXPECT_EQ(layer[0].GetCaption(0).GetAlignment(), 24);

  // An item with only a name: 440 Hz both ends, opaque black, row 0, height 1, enabled.
  YXMLItem tree("Areas");
  tree.AddSubItem("Item")->SetAttribute("Name", TextValue(YString("Bass")));
  // The layer still holds the area added above, so a count of 1 shows that loading replaces and
  // does not append.
  layer.Store(Loading(tree));
  ASSERT_EQ(layer.GetCount(), 1);
  const YEqArea& area = layer[0];
  EXPECT_EQ(Printable(area.Name), "Bass");
  EXPECT_EQ(area.Minimum.Get(), YEqArea::kDefaultX);
  EXPECT_EQ(area.Maximum.Get(), YEqArea::kDefaultX);
  EXPECT_EQ(area.Color, YColor::FromRGB(0, 0, 0, 255));
  EXPECT_EQ(area.Row, 0);
  EXPECT_EQ(area.Height, 1);
  EXPECT_EQ(area.Flags, 1);
}

TEST(EqAreaLayerStore, LoadingReplacesEveryAreaAndSavesBackTheSameTree) {
  YXMLItem tree("Areas");
  tree.SetAttribute("RowHeight", Int32Value(14));
  const char* const names[] = {"Low", "Mid", "High"};
  for (std::int32_t i = 0; i < 3; ++i) {
    // The upper-case spelling must load too: child names match without regard to case.
    YXMLItem* item = tree.AddSubItem(i == 1 ? "ITEM" : "Item");
    item->AddSubItem("Min")->SetAttribute("value", DoubleValue(1.5 + i));
    item->AddSubItem("Max")->SetAttribute("value", DoubleValue(2.0 + i));
    item->SetAttribute("Color", TextValue(YString("10203040")));
    item->SetAttribute("Enabled", Int32Value(i == 2 ? 0 : 1));
    item->SetAttribute("Row", Int32Value(i));
    item->SetAttribute("Height", Int32Value(2));
    item->SetAttribute("Name", TextValue(YString::Literal(names[i])));
  }
  tree.AddSubItem("Other");
  YEqAreaLayer layer;
  // Five areas, more than the three in the tree, so a leftover would show in the count.
  for (int i = 0; i < 5; ++i) layer.Areas.push_back(std::make_unique<YEqArea>());
  layer.Store(Loading(tree));
  ASSERT_EQ(layer.GetCount(), 3);
  EXPECT_EQ(layer[1].Minimum.Get(), 2.5);
  EXPECT_EQ(layer[2].Flags, 0);
  EXPECT_EQ(layer[0].Color, YColor::FromRGB(0x10, 0x20, 0x30, 0x40));
  YXMLItem again("Areas");
  layer.Store(Saving(again));
  // The list is written with one child name; the rest is the loaded tree.
  EXPECT_EQ(TreeText(again),
            "Areas{RowHeight=14}(Item{Color=10203040;Enabled=1;Row=0;Height=2;Name=Low}(Min{value=1.5},Max{value=2}),"
            "Item{Color=10203040;Enabled=1;Row=1;Height=2;Name=Mid}(Min{value=2.5},Max{value=3}),"
            "Item{Color=10203040;Enabled=0;Row=2;Height=2;Name=High}(Min{value=3.5},Max{value=4}))");
}

TEST(EqAreaLayerStore, HostileItemsLoadAsNeutralAreas) {
  YXMLItem tree("Areas");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  YXMLItem* item = tree.AddSubItem("Item");
  item->AddSubItem("Min")->SetAttribute("value", DoubleValue(nan));
  item->AddSubItem("Max")->SetAttribute("value", TextValue(YString("not a number")));
  item->SetAttribute("Color", TextValue(YString("#zz")));
  item->SetAttribute("Row", TextValue(YString("99999999999999")));
  // 300 is neither 0 nor 1; the check below asks just for nonzero flags.
  item->SetAttribute("Enabled", Int32Value(300));
  // NaN fails every ordered comparison, so a test for below a lower or above an upper limit would
  // let it through; the load must end at the default 0.5.
  tree.SetAttribute("Alpha", DoubleValue(nan));
  YEqAreaLayer layer;
  layer.Store(Loading(tree));
  ASSERT_EQ(layer.GetCount(), 1);
  EXPECT_EQ(layer[0].Minimum.Get(), YEqArea::kDefaultX);
  EXPECT_TRUE(std::isfinite(layer[0].Maximum.Get()));
  EXPECT_EQ(layer[0].Color, YColor::FromRGB(0, 0, 0, 255));
  EXPECT_NE(layer[0].Flags, 0);
  EXPECT_EQ(layer.Alpha, 0.5);
  // Many items are many areas, each saved again.
  YXMLItem many("Areas");
  // Bare items, each loaded with defaults. The one area from the load above must be gone, or the
  // count would be 2001.
  for (int i = 0; i < 2000; ++i) many.AddSubItem("Item");
  layer.Store(Loading(many));
  EXPECT_EQ(layer.GetCount(), 2000);
}

}  // namespace
