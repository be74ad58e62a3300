/*
 * Loads and saves presets in a plug-in that runs behind the host's adapter, then checks what the
 * host can observe of it. Values are compared on three sides: the plug-in's multiparameters, the
 * controller's normalized values and the calls the fake handler recorded. The second test carries
 * a preset's folder and name from one instance to another through the state bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../presets/PresetsFixture.h"
#include "ProductVST3Instance.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/YPluginDefinition.h"

namespace {

class ProductVST3Presets : public PresetFolders {
 protected:
  // The host's id of the row of a public multiparameter.
  static vst3::ParamID RowId(ProductVST3Instance& kelvory, CustomPlugin& plugin, std::int32_t multi) {
    // Rows and multiparameters are numbered separately, so the row is found by the address of the
    // parameter it points to, and its id is then read from the controller.
    for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row) {
      if (plugin.GetRow(row)->parameter != &plugin.GetMultiParameters()[multi]->Value) continue;
      vst3::ParameterInfo info{};
      EXPECT_EQ(kelvory.controller->getParameterInfo(row, &info), vst3::kResultOk);
      return info.id;
    }
    // This records a failure without ending the test, so the caller goes on with id 0.
    ADD_FAILURE() << "no row";
    return 0;
  }
  bool Told(vst3::ParamID id, double value) const {
    // The match is on text: std::to_string writes six decimals, so 0.8125 is looked up as
    // "0.812500".
    const std::string call = "perform " + std::to_string(id) + " " + std::to_string(value);
    return std::find(handler.calls.begin(), handler.calls.end(), call) != handler.calls.end();
  }

  const ManualTimers timers;
  TestHostApplication host;
  FakeComponentHandler handler;
};

// A preset through the host's adapter: the host hears every value it changed, and one undo
// brings the plug-in's values and the controller's back to where they were.
TEST_F(ProductVST3Presets, TheHostHearsThePresetAndItsUndo) {
  ProductVST3Instance kelvory(host, handler);
  kelvory.Start();
  auto& plugin = static_cast<CustomPlugin&>(kelvory.Plugin());
  YPluginPresets presets{plugin, *plugin.state, nullptr};
  const vst3::ParamID first = RowId(kelvory, plugin, 0);
  const vst3::ParamID sixth = RowId(kelvory, plugin, 5);
  const double before = kelvory.controller->getParamNormalized(first);
  documents.MakeFolder(UserFolder());
  documents.Write(UserFolder() + "/Set.preset", "<preset 1=\"0.8125\" 6=\"0.25\"/>");
  // The load below is passed neither folder nor file name, so the current preset name has to be in
  // the state first.
  plugin.state->GetCurrentPresetName(YString()) = YString("Set");
  handler.calls.clear();
  LoadPresetFile(presets, YString());
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), 0.8125);
  EXPECT_TRUE(Told(first, 0.8125)) << ::testing::PrintToString(handler.calls);
  // The file's attributes count from 1 and the multiparameters from 0: attribute 6 is checked at
  // index 5.
  EXPECT_TRUE(Told(sixth, 0.25));
  EXPECT_DOUBLE_EQ(kelvory.controller->getParamNormalized(first), 0.8125);

  plugin.Undo();
  // The controller's value after the undo is read only once the timers have run, whereas after the
  // load it is read at once.
  TickTimers(timers);
  EXPECT_DOUBLE_EQ(plugin.GetMultiParameterValue(0), before);
  EXPECT_DOUBLE_EQ(kelvory.controller->getParamNormalized(first), before);
}

// The host state keeps the current preset of each slot.
TEST_F(ProductVST3Presets, TheHostStateKeepsThePresetName) {
  std::vector<std::uint8_t> saved;
  {
    ProductVST3Instance kelvory(host, handler);
    kelvory.Start();
    auto& plugin = static_cast<CustomPlugin&>(kelvory.Plugin());
    YPluginPresets presets{plugin, *plugin.state, nullptr};
    documents.MakeFolder(UserFolder() + "/Pads");
    SavePresetFile(presets, YString("Pads"), YString("Warm"), YString());
    saved = kelvory.GetState();
  }
  // The first instance is gone by now, so the names read below have to come from the saved bytes.
  ProductVST3Instance restored(host, handler);
  restored.Start();
  ASSERT_EQ(restored.SetState(saved), vst3::kResultOk);
  auto& plugin = static_cast<CustomPlugin&>(restored.Plugin());
  EXPECT_EQ(Printable(plugin.state->GetCurrentPresetFolder(YString())), "Pads");
  EXPECT_EQ(Printable(plugin.state->GetCurrentPresetName(YString())), "Warm");
}

}  // namespace
