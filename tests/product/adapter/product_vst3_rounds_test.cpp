/*
 * Takes fifty instances in turn through the whole VST 3 life cycle: create, query the interfaces,
 * initialize, set up, activate, deactivate, terminate and release. Reference counts at the end of
 * each round and of the test show whether an instance or the host is still held, and the collected
 * dialog texts show whether a creation reported an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "VST3TestHostApplication.h"

#include "host/vst3/YVST3Dispatch.h"
#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3Controller.h"
#include "platform/vst3/VST3Processor.h"
#include "support/PluginFixtures.h"

namespace {

TEST(ProductThroughVST3, FiftyInstancesAreMadeStartedAndReleased) {
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  for (int round = 0; round < 50; ++round) {
    vst3::FUnknown* unknown = YVST3DispatchCreateInstance(nullptr, "Kelvory", "");
    ASSERT_NE(unknown, nullptr) << round;
    auto* component = Query<vst3::IComponent>(*unknown, vst3::kIComponentID);
    auto* processor = Query<vst3::IAudioProcessor>(*unknown, vst3::kIAudioProcessorID);
    auto* controller = Query<vst3::IEditController>(*unknown, vst3::kIEditControllerID);
    // A null interface ends the test here, because the calls below use all three without another
    // check.
    ASSERT_NE(component, nullptr);
    ASSERT_NE(processor, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(component->initialize(&host), vst3::kResultOk);
    // The definition's 30 multiparameters reach the host.
    EXPECT_GE(controller->getParameterCount(), 30) << round;
    EXPECT_EQ(component->getBusCount(vst3::kAudio, vst3::kInput), 1) << round;
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 512, 48000.0};
    EXPECT_EQ(processor->setupProcessing(&setup), vst3::kResultOk);
    EXPECT_EQ(component->setActive(1), vst3::kResultOk);
    EXPECT_EQ(component->setActive(0), vst3::kResultOk);
    EXPECT_EQ(component->terminate(), vst3::kResultOk);
    // Each queried interface holds its own reference beside the one from creation, so all three go
    // first and the last release has to return 0.
    controller->release();
    processor->release();
    component->release();
    EXPECT_EQ(unknown->release(), 0u) << round;
  }
  // Only the test's own reference to the host is left, so the instances gave back whatever they
  // took in initialize.
  EXPECT_EQ(host.references, 1);
  // Every creation bound its plug-in, and the factory state found every module kind.
  for (const std::string& text : dialogs.Get()) {
    EXPECT_EQ(text.find("Could not create plugin"), std::string::npos) << text;
    EXPECT_EQ(text.find("Module not found: "), std::string::npos) << text;
  }
}

}  // namespace
