#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VST3TestHostApplication.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst3/YVST3Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst3/VST3Controller.h"
#include "product/ProductHostNames.h"
#include "support/PluginFixtures.h"

namespace {

// Hosts address a parameter by its row: the names of rows 0, 1, ... as each adapter lists them.
std::intptr_t VST2Host(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  return opcode == vst2::kHostVersion ? 2400 : 0;
}

std::vector<std::string> VST2Names() {
  YAudioPluginVSTAdapter* adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &VST2Host);
  if (adapter == nullptr) return {};
  vst2::Effect* effect = adapter->getAeffect();
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < effect->numParams; ++i) {
    char text[64] = {};
    effect->dispatcher(effect, vst2::kGetParamName, i, 0, text, 0.0f);
    names.emplace_back(text);
  }
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  return names;
}

std::vector<std::string> VST3Names() {
  TestHostApplication host;
  vst3::FUnknown* unknown = YVST3DispatchCreateInstance(nullptr, "Kelvory", "");
  if (unknown == nullptr) return {};
  auto* component = Query<vst3::IComponent>(*unknown, vst3::kIComponentID);
  auto* controller = Query<vst3::IEditController>(*unknown, vst3::kIEditControllerID);
  std::vector<std::string> names;
  if (component->initialize(&host) == vst3::kResultOk) {
    for (std::int32_t i = 0; i < controller->getParameterCount(); ++i) {
      vst3::ParameterInfo info{};
      if (controller->getParameterInfo(i, &info) != vst3::kResultOk) break;
      // The rows come first, each under its row as identifier.
      if (info.id != static_cast<vst3::ParamID>(i)) break;
      std::string name;
      for (const char16_t* c = info.title; *c != 0; ++c) name.push_back(static_cast<char>(*c));
      names.push_back(name);
    }
    component->terminate();
  }
  controller->release();
  component->release();
  unknown->release();
  return names;
}

TEST(ProductHostParameters, BothAdaptersListTheThirtyMultiparametersFirstThenTheProcessors) {
  const ManualTimers timers;
  const DialogSink dialogs;
  const std::vector<std::string> vst2 = VST2Names();
  const std::vector<std::string> vst3 = VST3Names();
  // Both list every row the host sees; VST 2 shortens the longer names, so only the first compare.
  EXPECT_EQ(vst3.size(), vst2.size());
  for (const std::vector<std::string>* names : {&vst2, &vst3}) {
    ASSERT_GT(names->size(), 30u);
    for (std::size_t row = 0; row < 30; ++row) EXPECT_EQ((*names)[row], kProductHostNames[row]) << "row " << row;
    // The first row of the factory chain's first processor follows "Meter Out".
    EXPECT_EQ((*names)[30], "In (Side - Meters)");
  }
}

}  // namespace
