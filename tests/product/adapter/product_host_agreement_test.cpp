#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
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
#include "support/StringPrinting.h"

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
  // What the plug-in told since the last call, into the copy. After a user's gesture only the edits
  // count: a host records automation and marks its session changed from those, not from a re-read.
  virtual void Follow(bool gesture) = 0;
  virtual double HostValue(std::int32_t row) = 0;
  // The value a host reads through the adapter now.
  virtual double AdapterValue(std::int32_t row) = 0;
  virtual void Tick() = 0;
  // One block of the host's audio.
  virtual void Process(StereoBlock& block) = 0;
};

class VST3Host final : public ModelHost {
 public:
  // An echoing host passes each value it was told back to the processing in its next block, as a
  // change of its own kept as a float, as Ardour does.
  explicit VST3Host(bool echoes = false) : kelvory(application, handler), echoes(echoes) {
    kelvory.Start();
    ReadAll();
  }
  CustomPlugin& Plugin() override { return static_cast<CustomPlugin&>(kelvory.Plugin()); }
  void Follow(bool gesture) override {
    for (; seen < handler.calls.size(); ++seen) {
      const std::string& call = handler.calls[seen];
      if (call.rfind("perform ", 0) == 0) {
        const std::size_t space = call.find(' ', 8);
        values[std::stoul(call.substr(8, space - 8))] = std::stod(call.substr(space + 1));
      } else if (!gesture && call.rfind("restart ", 0) == 0 &&
                 (std::stoi(call.substr(8)) & vst3::kParamValuesChanged) != 0) {
        ReadAll();
      }
    }
  }
  double HostValue(std::int32_t row) override { return values[vst3::ParamID(row)]; }
  double AdapterValue(std::int32_t row) override { return kelvory.controller->getParamNormalized(vst3::ParamID(row)); }
  void Tick() override { TickTimers(timers); }
  void Process(StereoBlock& block) override {
    FakeParameterChanges changes;
    for (; echoes && echoed < handler.performed.size(); ++echoed) {
      const auto [id, value] = handler.performed[echoed];
      changes.Add(id, {{0, static_cast<double>(static_cast<float>(value))}});
    }
    block.data.inputParameterChanges = changes.queues.empty() ? nullptr : &changes;
    kelvory.processor->process(&block.data);
    block.data.inputParameterChanges = nullptr;
  }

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
  bool echoes = false;
  std::size_t echoed = 0;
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
  void Follow(bool gesture) override {
    for (const auto& [row, value] : automated) values[row] = value;
    if (displayUpdated && !gesture) ReadAll();
    automated.clear();
    displayUpdated = false;
  }
  double HostValue(std::int32_t row) override { return values[row]; }
  double AdapterValue(std::int32_t row) override { return effect->getParameter(effect, row); }
  void Tick() override { TickTimers(timers); }
  void Process(StereoBlock& block) override {
    effect->processReplacing(effect, block.inPointers, block.outPointers, static_cast<std::int32_t>(block.in[0].size()));
  }

 private:
  static std::intptr_t Callback(vst2::Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t, void*,
                                float value) {
    if (opcode == vst2::kHostVersion) return 2400;
    if (current == nullptr || current->effect == nullptr) return 0;
    if (opcode == vst2::kHostAutomate) current->automated.emplace_back(index, value);
    if (opcode == vst2::kHostUpdateDisplay) current->displayUpdated = true;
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
  std::vector<std::pair<std::int32_t, double>> automated;
  bool displayUpdated = false;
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

// What an instance played and held after a step: the last block's output and every row's value.
struct Heard {
  std::string what;
  std::vector<float> out[2];
  std::vector<double> values;
};

struct Step {
  const char* what;
  std::function<void(CustomPlugin&, YPluginPresets&)> act;
  // A user's gesture in the editor, which the host must hear as edits; else a load.
  bool gesture = true;
};

class HostAgreement : public PresetFolders {
 protected:
  // Every step in turn on one instance; after each, every row a host may set reads the same through the
  // adapter as in the plug-in, and the editor's controls read the same in the host's copy too
  // (readings are the plug-in's own).
  void RunSteps(ModelHost& host, std::vector<Heard>* heard = nullptr) {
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
         }, false},
        {"undo of the settings load", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
        {"preset loaded", [](CustomPlugin& p, YPluginPresets& s) {
           p.state->GetCurrentPresetName(YString()) = YString("Set");
           LoadPresetFile(s, YString());
         }, false},
        {"undo of the preset load", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
        {"redo of the preset load", [](CustomPlugin& p, YPluginPresets&) { p.Redo(); }},
        {"reset to the default",
         [](CustomPlugin& p, YPluginPresets&) { p.ExecuteParameterMenuItem(RowOf(p, 0), 1, 0); }},
        {"randomised", [](CustomPlugin& p, YPluginPresets&) {
           YEditorPresetActions::RandomizeMultiParameters(p, 29, false);
         }},
        {"undo of the randomising", [](CustomPlugin& p, YPluginPresets&) { p.Undo(); }},
    };
    // The meters' rows show readings, which the host reads from the plug-in; every other row a host
    // may set must be in its copy, the rows a multiparameter drives as well as the multiparameters'.
    std::vector<bool> reading(std::size_t(plugin.GetRowCount()), false);
    for (std::int32_t multi = 0; multi < plugin.GetMultiParameterCount(); ++multi) {
      const std::int32_t row = RowOf(plugin, multi);
      if (row >= 0 && plugin.GetMultiParameter(multi)->Mode == YMultiParameter::Meter) reading[std::size_t(row)] = true;
    }
    // The host plays on, for half a second with its GUI ticking between blocks: blocks apply what
    // each step sent them, and drive the rows behind the multiparameters, gliding where they glide.
    StereoBlock block(512);
    block.FillInput([](std::int32_t, std::int32_t i) { return 0.1f * static_cast<float>((i * 37 % 64) - 32) / 32.0f; });
    const auto play = [&] {
      for (int i = 0; i < 48; ++i) {
        host.Process(block);
        host.Tick();
      }
    };
    play();
    host.Follow(false);
    for (const Step& step : steps) {
      step.act(plugin, presets);
      play();
      host.Follow(step.gesture);
      std::int32_t differing = 0;
      for (std::int32_t row = 0; row < plugin.GetHostParameterCount(); ++row) {
        YParameterBase& parameter = *plugin.GetRow(row)->parameter;
        if (!parameter.IsAutomatable()) continue;
        const double value = parameter.GetNormalized();
        const bool agree = std::fabs(host.AdapterValue(row) - value) <= 1e-6 &&
                           (reading[std::size_t(row)] || std::fabs(host.HostValue(row) - value) <= 1e-6);
        if (!agree && ++differing <= 5) {
          ADD_FAILURE() << step.what << ": row " << row << " " << Printable(parameter.GetName(true)) << " plug-in " << value << ", host " << host.HostValue(row)
                        << ", adapter " << host.AdapterValue(row);
        }
      }
      EXPECT_EQ(differing, 0) << step.what;
      if (heard == nullptr) continue;
      Heard& now = heard->emplace_back();
      now.what = step.what;
      for (int c = 0; c < 2; ++c) now.out[c] = block.out[c];
      for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row)
        now.values.push_back(plugin.GetRow(row)->parameter->GetNormalized());
    }
  }
};

TEST_F(HostAgreement, AVST3HostHasThePluginsValuesAfterEveryEditorAction) {
  VST3Host host;
  RunSteps(host);
}

// A host that hands each value it was told back to the processing, rounded to a float, changes
// nothing: after every step the plug-in holds the same values, exactly, and plays the same samples
// as beside a host that keeps them to itself. Up to the randomising, whose values differ by run.
TEST_F(HostAgreement, AVST3HostsRoundedEchoOfWhatItWasToldChangesNoValueAndNoSample) {
  std::vector<Heard> quiet, echoed;
  {
    VST3Host host;
    RunSteps(host, &quiet);
  }
  {
    VST3Host host(true);
    RunSteps(host, &echoed);
  }
  ASSERT_EQ(quiet.size(), echoed.size());
  for (std::size_t step = 0; step < quiet.size() && quiet[step].what != "randomised"; ++step) {
    SCOPED_TRACE(quiet[step].what);
    ASSERT_EQ(quiet[step].values.size(), echoed[step].values.size());
    std::int32_t rows = 0;
    for (std::size_t row = 0; row < quiet[step].values.size(); ++row) {
      if (quiet[step].values[row] == echoed[step].values[row]) continue;
      if (++rows <= 3) ADD_FAILURE() << "row " << row << " " << quiet[step].values[row] << " against " << echoed[step].values[row];
    }
    EXPECT_EQ(rows, 0) << "rows the echo moved";
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(quiet[step].out[c] == echoed[step].out[c]) << "channel " << c << "'s samples";
  }
}

TEST_F(HostAgreement, AVST2HostHasThePluginsValuesAfterEveryEditorAction) {
  VST2Host host;
  RunSteps(host);
}

}  // namespace

}  // namespace product_host_agreement_test
