#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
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

namespace product_host_parameters_test {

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

// Each row's name with what the host may do with it: "automate", "read-only" or "hidden"; through
// VST 3 from the parameter flags, through VST 2.4 from effCanBeAutomated.
struct RowAccess {
  std::string name;
  std::string access;
};

std::vector<RowAccess> VST3Access() {
  TestHostApplication host;
  vst3::FUnknown* unknown = YVST3DispatchCreateInstance(nullptr, "Kelvory", "");
  if (unknown == nullptr) return {};
  auto* component = Query<vst3::IComponent>(*unknown, vst3::kIComponentID);
  auto* controller = Query<vst3::IEditController>(*unknown, vst3::kIEditControllerID);
  std::vector<RowAccess> rows;
  if (component->initialize(&host) == vst3::kResultOk) {
    for (std::int32_t i = 0; i < controller->getParameterCount(); ++i) {
      vst3::ParameterInfo info{};
      if (controller->getParameterInfo(i, &info) != vst3::kResultOk || info.id != static_cast<vst3::ParamID>(i)) break;
      std::string name;
      for (const char16_t* c = info.title; *c != 0; ++c) name.push_back(static_cast<char>(*c));
      const bool automate = (info.flags & vst3::ParameterInfo::kCanAutomate) != 0;
      const bool readOnly = (info.flags & vst3::ParameterInfo::kIsReadOnly) != 0;
      const bool hidden = (info.flags & vst3::ParameterInfo::kIsHidden) != 0;
      EXPECT_FALSE(automate && readOnly) << name;
      rows.push_back({name, hidden ? "hidden" : readOnly ? "read-only" : automate ? "automate" : "none"});
    }
    component->terminate();
  }
  controller->release();
  component->release();
  unknown->release();
  return rows;
}

std::vector<bool> VST2Automatable() {
  YAudioPluginVSTAdapter* adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &VST2Host);
  if (adapter == nullptr) return {};
  vst2::Effect* effect = adapter->getAeffect();
  std::vector<bool> automatable;
  for (std::int32_t i = 0; i < effect->numParams; ++i)
    automatable.push_back(effect->dispatcher(effect, vst2::kCanBeAutomated, i, 0, nullptr, 0.0f) != 0);
  effect->dispatcher(effect, vst2::kClose, 0, 0, nullptr, 0.0f);
  return automatable;
}

// Meter readings are read-only and the reserved rows hidden; both keep their rows (and ids), and
// neither is offered for automation through either adapter. Every other row is.
TEST(ProductHostParameters, ReadingsAreReadOnlyReservedRowsHiddenAndTheRestAutomatable) {
  const ManualTimers timers;
  const DialogSink dialogs;
  const std::vector<RowAccess> rows = VST3Access();
  const std::vector<bool> vst2 = VST2Automatable();
  ASSERT_EQ(rows.size(), vst2.size());
  ASSERT_GT(rows.size(), 900u);
  std::map<std::string, int> counts;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string& name = rows[row].name;
    const bool reading = name.find("- Meters)") != std::string::npos;
    const bool reserved = name.rfind("RESERVED", 0) == 0;
    const char* expected = reading ? "read-only" : reserved ? "hidden" : "automate";
    EXPECT_EQ(rows[row].access, expected) << "row " << row << " " << name;
    EXPECT_EQ(vst2[row], !reading && !reserved) << "row " << row << " " << name;
    ++counts[rows[row].access];
  }
  // Four readings of each of the eight processors; five reserved rows of each equalizer.
  EXPECT_EQ(counts["read-only"], 32);
  EXPECT_EQ(counts["hidden"] % 5, 0);
  EXPECT_GT(counts["hidden"], 0);
  std::printf("rows %zu: automate %d, read-only %d, hidden %d\n", rows.size(), counts["automate"], counts["read-only"],
              counts["hidden"]);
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

}  // namespace product_host_parameters_test
