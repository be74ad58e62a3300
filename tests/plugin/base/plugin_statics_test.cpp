/*
 * Checks the starting values of the process-wide plug-in records and the running of registered
 * unload steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/base/PluginStatics.h"

namespace {

std::string unloaded;

TEST(PluginStatics, TheProcessWideRecordsStartAsLoaded) {
  EXPECT_EQ(globalUndoSuspend.load(), 0);
  EXPECT_EQ(sharedModulationDefaults.containerLink, 0);
  EXPECT_FALSE(sharedModulationDefaults.driftEnabled);
  EXPECT_EQ(sharedModulationDefaults.driftScale, 0.5);
  EXPECT_TRUE(GetEmptyHostInformation().hostName.IsEmpty());
  EXPECT_TRUE(GetEmptyHostInformation().formatName.IsEmpty());
}

// The throwing step must not stop the others: "c" is added first, the exception is swallowed, then
// "a" follows. The second run finds no steps left.
TEST(PluginStatics, UnloadStepsRunOnceInReverseOrder) {
  unloaded.clear();
  RegisterUnloadStep([] { unloaded += "a"; });
  RegisterUnloadStep([] { throw 1; });
  RegisterUnloadStep([] { unloaded += "c"; });
  RunUnloadSteps();
  EXPECT_EQ(unloaded, "ca");
  RunUnloadSteps();
  EXPECT_EQ(unloaded, "ca");
}

}  // namespace
