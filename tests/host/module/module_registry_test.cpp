/*
 * Exercises the registry that shares modules by name: creation on first request, lookup whatever
 * the case, and removal at the last release of a binding. The modules come from the counting
 * factory, so its counters can be set against the registry's count and against whether the library
 * globals run. A plug-in's binding is imitated by AddRef followed later by YModuleDecRef. All this
 * state belongs to the process, so a test must leave no module registered for the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "CountingModuleFactory.h"
#include "foundation/system/YLibraryGlobals.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"
#include "platform/PlatformModule.h"
#include "support/ExpectException.h"

namespace {

class ModuleRegistry : public ::testing::Test {
 protected:
  void SetUp() override { CountingModuleFactory::Reset(); }
  void TearDown() override {
    // The order matters: services work again first, and the modules go before the counters are
    // cleared, so that their destructions are cleared too.
    platform::SetSystemServicesFailing(false);
    RemoveLeftModules();
    CountingModuleFactory::Reset();
  }

 public:
  // A module left without references stays registered; a binding's last release removes it.
  static void RemoveLeftModules() {
    for (const char* name : {"Kelvory", "Other"}) {
      if (YModule* module = YModuleRegistry::FindModule(YString::Literal(name))) {
        // A module at 0 has no release left that could remove it, so one is made: the count goes
        // from 0 to 1, and the release back to 0 removes it.
        module->AddRef();
        YModuleDecRef(module);
      }
    }
  }
};

TEST_F(ModuleRegistry, NamesEqualButForCaseShareOneModuleUntilItsLastRelease) {
  YInitModule("Kelvory");
  YInitModule("KELVORY");
  YInitModule("kelvory");
  EXPECT_EQ(CountingModuleFactory::constructions, 1);
  EXPECT_EQ(CountingModuleFactory::initializations, 1);
  EXPECT_EQ(YModuleRegistry::GetCount(), 1);
  YModule* module = YModuleRegistry::FindModule("kElVoRy");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module, YModuleGetOrCreate("Kelvory"));
  EXPECT_TRUE(YLibraryGlobals::Get().IsRunning());

  // YInitModule took no references, so these three are the only ones. Two releases bring the count
  // from 3 to 1, and the module must still be registered.
  for (int bound = 0; bound < 3; ++bound) module->AddRef();
  YModuleDecRef(module);
  YModuleDecRef(module);
  EXPECT_EQ(YModuleRegistry::FindModule("Kelvory"), module);
  EXPECT_EQ(CountingModuleFactory::destructions, 0);
  EXPECT_TRUE(YLibraryGlobals::Get().IsRunning());
  // The last release, from 1 to 0, is made on the module itself and must remove it from the
  // registry just as YModuleDecRef does.
  module->DecRef();
  EXPECT_EQ(CountingModuleFactory::destructions, 1);
  EXPECT_EQ(YModuleRegistry::FindModule("Kelvory"), nullptr);
  EXPECT_FALSE(YLibraryGlobals::Get().IsRunning());

  // A later first call makes a fresh module and starts the framework again.
  YInitModule("Kelvory");
  EXPECT_EQ(CountingModuleFactory::constructions, 2);
  EXPECT_TRUE(YLibraryGlobals::Get().IsRunning());
  module = YModuleRegistry::FindModule("Kelvory");
  module->AddRef();
  YModuleDecRef(module);
  EXPECT_EQ(YModuleRegistry::GetCount(), 0);
  EXPECT_FALSE(YLibraryGlobals::Get().IsRunning());
}

TEST_F(ModuleRegistry, ACreationRecordCarriesTheModuleOfItsNameOrNone) {
  // Making a record only looks the name up: an unknown name gives a null module and creates none.
  const YPluginCreationInfo none = MakePluginCreationInfo("Never made", "Plug-in");
  EXPECT_EQ(none.module, nullptr);
  EXPECT_EQ(none.moduleName, YString("Never made"));
  EXPECT_EQ(none.pluginName, YString("Plug-in"));

  YModuleHold hold("Kelvory");
  const YPluginCreationInfo found = MakePluginCreationInfo("KELVORY", "");
  EXPECT_EQ(found.module, static_cast<YPluginModule*>(hold.Get()));
  // The hold accounts for the 1; the record points at the module without adding a reference.
  EXPECT_EQ(hold.Get()->GetReferenceCount(), 1);
  hold.Get()->AddRef();
  YModuleDecRef(hold.Get());
  EXPECT_EQ(YModuleRegistry::GetCount(), 1) << "a held module survives the release of its binding";
}

TEST_F(ModuleRegistry, AModuleNeverBoundStaysRegistered) {
  { YModuleHold hold("Kelvory"); }
  // The end of the hold took the count from 1 to 0 without removing the module, unlike the release
  // of a binding below.
  ASSERT_NE(YModuleRegistry::FindModule("Kelvory"), nullptr);
  EXPECT_EQ(YModuleRegistry::FindModule("Kelvory")->GetReferenceCount(), 0);
  YModule* module = YModuleRegistry::FindModule("Kelvory");
  module->AddRef();
  YModuleDecRef(module);
  EXPECT_EQ(YModuleRegistry::GetCount(), 0);
}

TEST_F(ModuleRegistry, AFailedCreationLeavesNothingRegistered) {
  CountingModuleFactory::failing = true;
  ExpectYException([] { YInitModule("Kelvory"); }, "The factory refused.");
  CountingModuleFactory::failing = false;
  EXPECT_EQ(YModuleRegistry::GetCount(), 0);

  // The second way to fail: the factory works again, but the system services do not, and the error
  // comes before the module is initialised.
  platform::SetSystemServicesFailing(true);
  ExpectYException([] { YInitModule("Kelvory"); }, "WinSock could not be initialized.", kErrorNetwork);
  platform::SetSystemServicesFailing(false);
  EXPECT_EQ(YModuleRegistry::GetCount(), 0);
  EXPECT_EQ(CountingModuleFactory::initializations, 0);
  // Compared with each other rather than with a number, so the check holds whether or not a module
  // was built before the failure.
  EXPECT_EQ(CountingModuleFactory::destructions, CountingModuleFactory::constructions);
  EXPECT_FALSE(YLibraryGlobals::Get().IsRunning());
}

TEST_F(ModuleRegistry, ReleasesOfOtherNamesOrOfNothingChangeNothing) {
  YModuleDecRef(nullptr);
  YModuleHold first("Kelvory");
  YModuleHold second("Other");
  EXPECT_EQ(YModuleRegistry::GetCount(), 2);
  // The count of "Other" goes from 1 to 2 and back to 1, so its hold still keeps it registered.
  second.Get()->AddRef();
  YModuleDecRef(second.Get());
  EXPECT_EQ(YModuleRegistry::GetCount(), 2);
  // The hold's own release leaves "Other" at 0; a binding's last release removes it.
  first.Get()->AddRef();
  YModuleDecRef(first.Get());
  EXPECT_TRUE(YLibraryGlobals::Get().IsRunning()) << "the state runs while a module is registered";
}


TEST(ModuleRegistryThreads, CreatingBindingAndReleasingOneNameOnManyThreads) {
  CountingModuleFactory::Reset();
  constexpr int kThreads = 6;
  constexpr int kRounds = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int round = 0; round < kRounds; ++round) {
        YModule* bound;
        {
          // Even and odd threads use different spellings, so all of them contend for the same
          // entry.
          YModuleHold hold(t % 2 == 0 ? "Kelvory" : "KELVORY");
          const YPluginCreationInfo info = MakePluginCreationInfo("kelvory", "");
          bound = hold.Get();
          // The adapter binds its plug-in while the hold keeps the module.
          bound->AddRef();
          EXPECT_NE(info.module, nullptr);
        }
        // This may be the last reference, in which case another thread's next hold makes a fresh
        // module. The number of constructions therefore varies between runs, and the checks below
        // only compare totals.
        YModuleDecRef(bound);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Holds that ended last may leave the module registered without references.
  ModuleRegistry::RemoveLeftModules();
  EXPECT_EQ(YModuleRegistry::GetCount(), 0);
  EXPECT_EQ(CountingModuleFactory::constructions, CountingModuleFactory::destructions);
  EXPECT_EQ(CountingModuleFactory::constructions, CountingModuleFactory::initializations);
  EXPECT_FALSE(YLibraryGlobals::Get().IsRunning());
}

}  // namespace
