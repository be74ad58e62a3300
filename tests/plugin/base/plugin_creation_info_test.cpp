/*
 * Checks that a copied creation info still has its names after the source is gone, and that
 * pointing to a module takes no reference on it.
 */
#include <gtest/gtest.h>

#include "plugin/base/YPluginCreationInfo.h"
#include "support/FakeModule.h"

TEST(PluginCreationInfo, CopiesNamesAndLeavesTheModuleUnowned) {
  FakeModule module;
  YPluginCreationInfo copy;
  {
    const YPluginCreationInfo info(&module, YString("Kelvory"), YString("KelvoryVST3"));
    copy = info;
  }
  EXPECT_EQ(copy.module, &module);
  EXPECT_TRUE(copy.moduleName == YString("Kelvory"));
  EXPECT_TRUE(copy.pluginName == YString("KelvoryVST3"));
  EXPECT_EQ(module.references.load(), 0);
}
