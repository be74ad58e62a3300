/*
 * Checks that StoreDisableYBX moves the process-wide switch to and from an attribute of the
 * settings item, in the direction the store context gives.
 */
#include "storage/tree/DisableYBX.h"

#include <gtest/gtest.h>

#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "support/Trees.h"

namespace {

TEST(DisableYBX, TheSwitchStoresOnlyWhenSet) {
  ASSERT_EQ(GetDisableYBX(), 0);
  YXMLItem settings;
  // A leftover 5 must go, since a switch at 0 is stored as absence.
  settings.SetAttribute("DisableYBX", Int32Value(5));
  const YStoreContext saving{YStoreContext::kSaving, &settings};
  const YStoreContext loading{0, &settings};

  // Off: saving removes the attribute, loading a tree without it switches off.
  StoreDisableYBX(saving);
  EXPECT_FALSE(settings.HasAttribute("DisableYBX"));
  SetDisableYBX(2);
  StoreDisableYBX(loading);
  EXPECT_EQ(GetDisableYBX(), 0);

  SetDisableYBX(2);
  StoreDisableYBX(saving);
  EXPECT_EQ(settings.GetRequiredAttribute("DisableYBX").AsInt32(), 2);
  SetDisableYBX(0);
  StoreDisableYBX(loading);
  EXPECT_EQ(GetDisableYBX(), 2);
  // Restores the global for later tests.
  SetDisableYBX(0);
}

}  // namespace
