/*
 * Checks how a child item is found or made under a root, depending on the flags of the store
 * context. While saving, the child is in the tree from construction on, and RemoveIfEmpty takes it
 * out again if nothing was written to it. While loading, either the stored child or a detached
 * empty item is handed out, and the tree stays as it was.
 */
#include <gtest/gtest.h>

#include "modulation/generator/StoredSubItem.h"
#include "storage/tree/YXMLItem.h"

namespace {

void SetNumber(YXMLItem& item, std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  item.SetAttribute("Value", value);
}

TEST(StoredSubItem, SavingAddsTheChildAndTakesItAwayAgainOnlyWhenNothingWasWritten) {
  YXMLItem root(YString("Root"));
  const YStoreContext saving{YStoreContext::kSaving | YStoreContext::kCurrentKeyForm | 8, &root};
  const struct {
    const char* name;
    bool written;
  } rows[] = {{"Empty", false}, {"Written", true}};
  for (const auto& row : rows) {
    const YStoredSubItem child(saving, YString::Literal(row.name));
    ASSERT_EQ(root.FindSubItem(YString::Literal(row.name)), &child.Item()) << row.name;
    EXPECT_EQ(child.Context().item, &child.Item());
    // The caller's own bits stay with it.
    EXPECT_EQ(child.Context().flags, YStoreContext::kNestedFlags);
    if (row.written) SetNumber(child.Item(), 1);
    child.RemoveIfEmpty();
    // The child that got an attribute stays and the other goes, which leaves the root with one sub
    // item after both rows.
    EXPECT_EQ(root.FindSubItem(YString::Literal(row.name)) != nullptr, row.written) << row.name;
  }
  EXPECT_EQ(root.GetSubItemCount(), 1);
}

TEST(StoredSubItem, LoadingReadsTheStoredChildOrAnEmptyOneAndNeverChangesTheTree) {
  YXMLItem root(YString("Root"));
  YXMLItem* stored = root.AddSubItem(YString("Stored"));
  SetNumber(*stored, 3);
  const YStoreContext loading{0, &root};

  const YStoredSubItem found(loading, YString("Stored"));
  EXPECT_EQ(&found.Item(), stored);
  EXPECT_EQ(found.Context().item, stored);

  const YStoredSubItem absent(loading, YString("Absent"));
  EXPECT_EQ(absent.Item().GetParent(), nullptr);
  EXPECT_EQ(absent.Item().GetName(), YString("Absent"));
  EXPECT_EQ(absent.Item().GetAttributeCount(), 0);
  EXPECT_FALSE(absent.Context().IsSaving());
  // The absent item was never part of the root and the found one has an attribute, so neither call
  // may change the count of 1.
  absent.RemoveIfEmpty();
  found.RemoveIfEmpty();
  EXPECT_EQ(root.GetSubItemCount(), 1);
  EXPECT_EQ(root.FindSubItem(YString("Stored")), stored);
}

}  // namespace
