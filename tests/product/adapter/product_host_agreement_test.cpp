#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../presets/PresetsFixture.h"
#include "ProductVST3Instance.h"
#include "gui/editors/plugin/YEditorPresetActions.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "platform/vst2/VST2Effect.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/tree/YXMLItem.h"

namespace product_host_agreement_test {

// A host keeps its own copy of every parameter: what it read when it built its controls, then
// each value the plug-in tells it (VST 3 performEdit, VST 2.4 audioMasterAutomate), and all of them
// read again when the plug-in says the values changed (restartComponent(kParamValuesChanged),
// audioMasterUpdateDisplay). After every editor action the copy must be the plug-in's values, or
// the host saves and automates values the plug-in no longer has.
namespace {

// One host with its copy of the values, behind either adapter.
class ModelHost {
 public:
  virtual ~ModelHost() = default;
  virtual CustomPlugin& Plugin() = 0;
  // What the plug-in told since the last call, into the copy.
  virtual void Follow() = 0;
  virtual double HostValue(std::int32_t row) = 0;
  // The value a host reads through the adapter now.
  virtual double AdapterValue(std::int32_t row) = 0;
  virtual void Tick() = 0;
};

class VST3Host final : public ModelHost {
 public:
  VST3Host() : kelvory(application, handler) {
    kelvory.Start();
    ReadAll();
  }
  CustomPlugin& Plugin() override { return static_cast<CustomPlugin&>(kelvory.Plugin()); }
  void Follow() override {
    for (; seen < handler.calls.size(); ++seen) {
      const std::string& call = handler.calls[seen];
      if (call.rfind("perform ", 0) == 0) {
        const std::size_t space = call.find(' ', 8);
        values[std::stoul(call.substr(8, space - 8))] = std::stod(call.substr(space + 1));
      } else if (call.rfind("restart ", 0) == 0 && (std::stoi(call.substr(8)) & vst3::kParamValuesChanged) != 0) {
        ReadAll();
      }
    }
  }
  double HostValue(std::int32_t row) override { return values[vst3::ParamID(row)]; }
  double AdapterValue(std::int32_t row) override { return kelvory.controller->getParamNormalized(vst3::ParamID(row)); }
  void Tick() override { TickTimers(timers); }

 private:
  void ReadAll() {
    for (std::int32_t i = 0; i < kelvory.controller->getParameterCount(); ++i) {
      vst3::ParameterInfo info{};
      if (kelvory.controller->getParameterInfo(i, &info) == vst3::kResultOk)
        values[info.id] = kelvory.controller->getParamNormalized(info.id);
    }
  }
  const ManualTimers timers;
  TestHostApplication application;
  FakeComponentHandler handler;
  ProductVST3Instance kelvory;
  std::map<vst3::ParamID, double> values;
  std::size_t seen = 0;
};

class VST2Host final : public ModelHost {
 public:
  VST2Host() {
    current = this;
    adapter = YVST2DispatchCreateInstance("Kelvory", "", kVST2UniqueID, &Callback);
    effect = adapter->getAeffect();
    for (const auto& [opcode, value, opt] : {std::tuple{vst2::kOpen, 0, 0.0f}, {vst2::kSetSampleRate, 0, 48000.0f},
                                             {vst2::kSetBlockSize, 512, 0.0f}, {vst2::kMainsChanged, 1, 0.0f}})
      effect->dispatcher(effect, opcode, 0, value, nullptr, opt);
    ReadAll();
  }
  ~VST2Host() override {
    for (const std::int32_t opcode : {vst2::kMainsChanged, vst2::kClose})
      effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.0f);
    current = nullptr;
  }
  CustomPlugin& Plugin() override { return static_cast<CustomPlugin&>(*adapter->GetPlugin()); }
  void Follow() override {}
  double HostValue(std::int32_t row) override { return values[row]; }
  double AdapterValue(std::int32_t row) override { return effect->getParameter(effect, row); }
  void Tick() override { TickTimers(timers); }

 private:
  static std::intptr_t Callback(vst2::Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t, void*,
                                float value) {
    if (opcode == vst2::kHostVersion) return 2400;
    if (current == nullptr || current->effect == nullptr) return 0;
    if (opcode == vst2::kHostAutomate) current->values[index] = value;
    if (opcode == vst2::kHostUpdateDisplay) current->ReadAll();
    return 0;
  }
  void ReadAll() {
    for (std::int32_t i = 0; i < effect->numParams; ++i) values[i] = effect->getParameter(effect, i);
  }
  static inline VST2Host* current = nullptr;
  const ManualTimers timers;
  YAudioPluginVSTAdapter* adapter = nullptr;
  vst2::Effect* effect = nullptr;
  std::map<std::int32_t, double> values;
};

// A user's change of a public multiparameter, as a control's drag makes it.
void UserSets(CustomPlugin& plugin, std::int32_t multi, double value) {
  YMultiParameter& changed = *plugin.GetMultiParameter(multi);
  changed.SetValue(value);
  changed.Value.SetValueAndNotify(true, true, true);
  changed.Update(false, true);
}

// The host row of a public multiparameter.
std::int32_t RowOf(CustomPlugin& plugin, std::int32_t multi) {
  for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row)
    if (plugin.GetRow(row)->parameter == &plugin.GetMultiParameter(multi)->Value) return row;
  return -1;
}

struct Step {
  const char* what;
  std::function<void(CustomPlugin&, YPluginPresets&)> act;
};

class HostAgreement : public PresetFolders {
 protected:
  // Every step in turn on one instance; after each, every row a host may set reads the same through the
  // adapter as in the plug-in, and the editor's controls read the same in the host's copy too
  // (readings are the plug-in's own).
  void RunSteps(ModelHost& host) {
    CustomPlugin& plugin = host.Plugin();
    YPluginPresets presets{plugin, *plugin.state, nullptr};
    documents.MakeFolder(UserFolder());
    documents.Write(UserFolder() + "/Set.preset", "<preset 1=\"0.8125\" 2=\"0.125\" 6=\"0.25\"/>");
    std::shared_ptr<YXMLItem> saved = std::make_shared<YXMLItem>(YString("settings"));
    const Step steps[] = {
        {"a user's changes", [](CustomPlugin& p, YPluginPresets&) {
           UserSets(p, 0, 0.3);
           UserSets(p, 1, 0.9);
         }},
        {"switch to B, changes there", [](CustomPlugin& p, YPluginPresets&) {
           p.ToggleAB();
           UserSets(p, 0, 0.6);
           UserSets(p, 2, 0.05);
         }},
        {"switch back to A", [](CustomPlugin& p, YPluginPresets&) { p.ToggleAB(); }},
        {"copy A to B, switch to B", [](CustomPlugin& p, YPluginPresets&) {
           p.CopyToOtherSlot();
           p.ToggleAB();
         }},
        {"undo", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
        {"redo", [](CustomPlugin& p, YPluginPresets&) { p.Redo(); }},
        {"settings kept", [saved](CustomPlugin& p, YPluginPresets&) {
           YEditorPresetActions::StoreSettingsTree(p, *saved);
           UserSets(p, 1, 0.2);
         }},
        {"settings loaded", [saved](CustomPlugin& p, YPluginPresets&) {
           YEditorPresetActions::ApplySettingsTree(p, *saved);
         }},
        {"undo of the settings load", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
        {"preset loaded", [](CustomPlugin& p, YPluginPresets& s) {
           p.state->GetCurrentPresetName(YString()) = YString("Set");
           LoadPresetFile(s, YString());
         }},
        {"undo of the preset load", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
        {"redo of the preset load", [](CustomPlugin& p, YPluginPresets&) { p.Redo(); }},
        {"reset to the default",
         [](CustomPlugin& p, YPluginPresets&) { p.ExecuteParameterMenuItem(RowOf(p, 0), 1, 0); }},
        {"randomised", [](CustomPlugin& p, YPluginPresets&) {
           YEditorPresetActions::RandomizeMultiParameters(p, 29, false);
         }},
        {"undo of the randomising", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
    };
    // The rows of the public multiparameters, the editor's own controls (not its readings).
    std::vector<bool> shown(std::size_t(plugin.GetRowCount()), false);
    for (std::int32_t multi = 0; multi < plugin.GetMultiParameterCount(); ++multi) {
      const std::int32_t row = RowOf(plugin, multi);
      if (row >= 0 && plugin.GetMultiParameter(multi)->Mode != YMultiParameter::Meter) shown[std::size_t(row)] = true;
    }
    for (const Step& step : steps) {
      step.act(plugin, presets);
      host.Tick();
      host.Follow();
      std::int32_t differing = 0;
      for (std::int32_t row = 0; row < plugin.GetHostParameterCount(); ++row) {
        YParameterBase& parameter = *plugin.GetRow(row)->parameter;
        if (!parameter.IsAutomatable()) continue;
        const double value = parameter.GetNormalized();
        const bool agree = std::fabs(host.AdapterValue(row) - value) <= 1e-6 &&
                           (!shown[std::size_t(row)] || std::fabs(host.HostValue(row) - value) <= 1e-6);
        if (!agree && ++differing <= 3) {
          ADD_FAILURE() << step.what << ": row " << row << " plug-in " << value << ", host " << host.HostValue(row)
                        << ", adapter " << host.AdapterValue(row);
        }
      }
      EXPECT_EQ(differing, 0) << step.what;
    }
  }
};

TEST_F(HostAgreement, AVST3HostHasThePluginsValuesAfterEveryEditorAction) {
  VST3Host host;
  RunSteps(host);
}

TEST_F(HostAgreement, AVST2HostHasThePluginsValuesAfterEveryEditorAction) {
  VST2Host host;
  RunSteps(host);
}

}  // namespace

}  // namespace product_host_agreement_test
