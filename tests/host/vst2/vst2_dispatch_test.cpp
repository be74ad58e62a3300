/*
 * Drives the VST 2.4 entry point, and the call that makes an instance by name, against a fake host
 * and watches the module registry for what stays behind. An effect comes out of the entry with one
 * reference on its module, and the host's close call gives that reference back and takes the
 * module out of the registry. The refusal tests follow the same trail when the host reports no
 * version, the plug-in throws or the module factory fails. The plug-in hook and the factory's
 * counters outlive a test, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include "VSTTestHost.h"
#include "foundation/system/YLibraryGlobals.h"
#include "host/module/YModule.h"
#include "host/module/YModuleRegistry.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/module/CountingModuleFactory.h"

namespace {

class VST2Dispatch : public ::testing::Test {
 protected:
  VST2Dispatch() { CountingModuleFactory::Reset(); }
  ~VST2Dispatch() override { makeTestPlugin = nullptr; }

  ManualTimers timers;
  DialogSink dialogs;
  FakeHost host;
};

TEST_F(VST2Dispatch, VSTPluginMainMakesAnInstanceAndCloseReleasesTheModule) {
  vst2::Effect* effect = YVSTPluginMain(&FakeHost::Callback);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->uniqueID, 0x4B764C79);
  // The version query must be the first call the host gets, since a version of 0 ends the entry
  // before a module is made.
  EXPECT_EQ(host.calls.front().opcode, vst2::kHostVersion);
  ASSERT_NE(YModuleRegistry::FindModule(YString("Kelvory")), nullptr);
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory"))->GetReferenceCount(), 1);
  auto* adapter = dynamic_cast<YAudioPluginVSTAdapter*>(YVSTEffect::FromEffect(effect));
  ASSERT_NE(adapter, nullptr);
  EXPECT_TRUE(adapter->GetPlugin()->GetPluginName().IsEmpty()) << "a VST 2.4 instance has no plug-in name";
  EXPECT_EQ((adapter->GetPlugin()->GetFeatures().containerFlags & YAudioPlugin::FeatureSettings::SurroundInVST2), 0);
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory")), nullptr);
  EXPECT_EQ(CountingModuleFactory::destructions.load(), 1);
}

TEST_F(VST2Dispatch, AHostWithoutAVersionGetsNothing) {
  host.version = 0;
  EXPECT_EQ(YVSTPluginMain(&FakeHost::Callback), nullptr);
  EXPECT_EQ(CountingModuleFactory::constructions.load(), 0);
  EXPECT_EQ(YVSTPluginMain(nullptr), nullptr);
  EXPECT_EQ(YVSTPluginMain(reinterpret_cast<vst2::HostCallback>(std::uintptr_t{3})), nullptr) << "run as a program";
}

TEST_F(VST2Dispatch, FailuresAnswerNullAndLeaveNothingBehind) {
  // The exception has to end inside the call: the host gets a null record, not a C++ throw.
  makeTestPlugin = [](const YPluginCreationInfo&) -> YAudioPlugin* { throw YException(YString("No plug-in today.")); };
  EXPECT_EQ(YVST2DispatchCreateInstance("Kelvory", "", 1, &FakeHost::Callback), nullptr);
  CountingModuleFactory::failing = true;
  // Without the throwing hook, the null below can come only from the failing factory.
  makeTestPlugin = nullptr;
  EXPECT_EQ(YVST2DispatchCreateInstance("Other", "", 1, &FakeHost::Callback), nullptr);
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Other")), nullptr);
  CountingModuleFactory::failing = false;
  // The module that was made for the refused plug-in stays registered without a reference; one
  // reference and its release remove it.
  YModule* module = YModuleRegistry::FindModule(YString("Kelvory"));
  ASSERT_NE(module, nullptr);
  // The count goes from 0 to 1 and back, and it is the drop to 0 that unregisters the module.
  module->AddRef();
  YModuleDecRef(module);
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory")), nullptr);
}

TEST_F(VST2Dispatch, HundredRoundsOfOpenAndClose) {
  for (int round = 0; round < 100; ++round) {
    vst2::Effect* effect = YVSTPluginMain(&FakeHost::Callback);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, vst2::kOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kSetSampleRate, 0, 0, nullptr, 44100.0f + round);
    effect->dispatcher(effect, vst2::kMainsChanged, 0, 1, nullptr, 0.0f);
    effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  }
  EXPECT_EQ(YModuleRegistry::FindModule(YString("Kelvory")), nullptr);
}

}  // namespace
