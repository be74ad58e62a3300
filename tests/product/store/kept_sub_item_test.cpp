/*
 * Loads an overlay sub-item from a module tree into a YKeptSubItem, saves it into the same or
 * another tree, and checks what arrives there. One Store call serves both directions: the Loading
 * or Saving wrapper around the module item picks which. The kept object carries the contents
 * between calls, so each test depends on the order of its loads and saves.
 */
#include <string>

#include <gtest/gtest.h>

#include "product/store/YKeptSubItem.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/TreeText.h"
#include "support/Trees.h"

namespace {

// An overlay as a newer build might store it: attributes of several types, a value, nested items.
void FillOverlay(YXMLItem& overlay) {
  overlay.SetAttribute(YString::Literal("Enabled"), Int32Value(1));
  overlay.SetAttribute(YString::Literal("Opacity"), DoubleValue(0.25));
  overlay.GetValue().SetString(YString::Literal("payload"));
  YXMLItem* area = overlay.AddSubItem("area");
  area->SetAttribute(YString::Literal("Low"), DoubleValue(2.0));
  area->AddSubItem("shape")->SetAttribute(YString::Literal("Kind"), TextValue(YString::Literal("Bell")));
  // A second sub-item of the same name, so a store that looked nested items up by name and kept
  // one of them would fail the comparison.
  overlay.AddSubItem("area")->SetAttribute(YString::Literal("Low"), DoubleValue(3.5));
}

// Saves into a fresh module item, so the text shows only what the kept object wrote. TreeText puts
// attributes in braces and sub-items in parentheses, as in module(Areas{Other=7}).
std::string SavedOverlay(YKeptSubItem& kept) {
  YXMLItem module("module");
  kept.Store(Saving(module), YString::Literal("Areas"));
  EXPECT_EQ(module.GetSubItemCount(), 1);
  return TreeText(*module.GetFirstSubItem());
}

TEST(KeptSubItem, WritesBackExactlyWhatWasLoaded) {
  YXMLItem module("module");
  YXMLItem* overlay = module.AddSubItem("Areas");
  FillOverlay(*overlay);
  YKeptSubItem kept;
  kept.Store(Loading(module), YString::Literal("Areas"));

  YXMLItem saved("module");
  kept.Store(Saving(saved), YString::Literal("Areas"));
  ASSERT_EQ(saved.GetSubItemCount(), 1);
  EXPECT_EQ(saved.GetFirstSubItem()->Compare(*overlay), 0) << TreeText(*saved.GetFirstSubItem());
  // Saving leaves what is kept as it was.
  EXPECT_EQ(SavedOverlay(kept), TreeText(*overlay));
}

TEST(KeptSubItem, AnAbsentSubItemKeepsNothingAndIsAddedInBothDirections) {
  YXMLItem module("module");
  YKeptSubItem kept;
  kept.Store(Loading(module), YString::Literal("Areas"));
  EXPECT_TRUE(kept.IsEmpty());
  // Loading changes the tree it reads: the missing sub-item is now there, empty.
  EXPECT_EQ(TreeText(module), "module(Areas)");
  EXPECT_EQ(SavedOverlay(kept), "Areas");
}

TEST(KeptSubItem, EachLoadReplacesTheLastOneAndASaveReplacesStaleContents) {
  YXMLItem first("module");
  FillOverlay(*first.AddSubItem("Areas"));
  YXMLItem second("module");
  second.AddSubItem("Areas")->SetAttribute(YString::Literal("Other"), Int32Value(7));

  YKeptSubItem kept;
  kept.Store(Loading(first), YString::Literal("Areas"));
  kept.Store(Loading(second), YString::Literal("Areas"));
  // Nothing of the first overlay is left: the second load replaces and does not merge.
  EXPECT_EQ(SavedOverlay(kept), "Areas{Other=7}");

  // A reused module item: its old overlay must not survive beside the kept one.
  kept.Store(Saving(first), YString::Literal("Areas"));
  EXPECT_EQ(TreeText(first), "module(Areas{Other=7})");

  // Loading from a module without the sub-item also clears what was kept, so Other=7 is gone.
  YXMLItem empty("module");
  kept.Store(Loading(empty), YString::Literal("Areas"));
  EXPECT_EQ(SavedOverlay(kept), "Areas");
}

TEST(KeptSubItem, FindsTheSubItemInAnyCaseAndWritesTheKeyAsGiven) {
  YXMLItem module("module");
  module.AddSubItem("Other")->SetAttribute(YString::Literal("X"), Int32Value(1));
  module.AddSubItem("AREAS")->SetAttribute(YString::Literal("Y"), Int32Value(2));
  YKeptSubItem kept;
  kept.Store(Loading(module), YString::Literal("Areas"));
  EXPECT_EQ(SavedOverlay(kept), "Areas{Y=2}");
  // The other sub-items of the module item are not touched in either direction.
  kept.Store(Saving(module), YString::Literal("Areas"));
  // The save matched AREAS despite its case; otherwise both spellings would stand here.
  EXPECT_EQ(TreeText(module), "module(Other{X=1},Areas{Y=2})");
}

}  // namespace
