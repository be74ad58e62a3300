// The product editor built from whatever definition: the controls of its "control" items, its
// placement and its main menu's rows, with the state the product lends its editor (A/B switches,
// oversampling level, analysis slots), so the analyzer, tuner, A/B and oversampling items are made. Building raises a YException (the editor keeps what it made)
// or gives an editor that lays out and paints within its bitmap; the busy flag is free afterwards.
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "FuzzServices.h"
#include "FuzzTree.h"
#include "foundation/system/MessageBox.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YEditorOversampling.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "presets/plugin/YPluginDefinition.h"
#include "gui/editors/plugin/YProductAnalysisSlots.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YBoolParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "product/skin/RegisterSkinImages.h"

namespace {

// A plug-in with the product's number of multiparameters, without a host, and the state block's
// part the editor reads: the A/B switches, the oversampling level and the analysis slots.
class Plugin final : public YAudioPlugin, public YEditorOversampling, public YEditorStateSlots {
 public:
  explicit Plugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {
    CreateMultiParameters(30);
    level.Value.Min = 0;
    level.Value.Max = 3;
    analysisHost = &analysis;
  }
  ~Plugin() override { analysisHost = nullptr; }
  YPluginDefinition& GetPluginDefinition() override { return pluginDefinition; }
  YIntParameter& GetOversamplingLevel() override { return level; }
  void ToggleAB() override {
    slotAOn = !slotAOn;
    slotBOn = !slotAOn;
  }
  void CopyToOtherSlot() override {}
  void ReleaseDisplaySources(const YControl& within) override { analysis.ReleaseWithin(within); }
  YProductGUIEditor::StateValues EditorStateValues() { return {&slotA, &slotB, &analysis}; }

 private:
  bool slotAOn = true;
  bool slotBOn = false;
  YBoolParameter slotA{slotAOn};
  YBoolParameter slotB{slotBOn};
  std::int32_t levelValue = 0;
  YIntParameter level{levelValue};
  YPluginDefinition pluginDefinition;
  YProductAnalysisSlots analysis;
};

struct Fixture {
  Fixture() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    SetMessageBoxPresenter([](const YString&) {});
    YFont::StartFontEngine();
    desktop = StartHeadlessGUI(module, &style);
    RegisterSkinImages();
    plugin = std::make_unique<Plugin>(YPluginCreationInfo(nullptr, YString("Fuzz"), YString("FuzzGUI")));
  }
  NoTimers timers;
  QuietDialogs dialogs;
  YTexturedStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  std::unique_ptr<Plugin> plugin;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YXMLItem definition;
  if (!LoadFuzzTree(data, size, definition)) return 0;
  auto editor = std::make_unique<YProductGUIEditor>(nullptr, YString("Fuzz"), *fixture.plugin, definition);
  editor->SetStateValues(fixture.plugin->EditorStateValues());
  editor->SetStateSlots(fixture.plugin.get());
  try {
    editor->BuildGUI();
  } catch (const YException&) {
  }
  FuzzCheck(!editor->IsBuilding());
  try {
    ProductMainMenu(*editor).BuildItems();
  } catch (const YException&) {
  }
  // Laid out at a small size and painted: every control placed from the definition's numbers.
  editor->SetSize(320, 200);
  editor->UpdatePlacement();
  YBitmap bitmap;
  bitmap.SetSize({320, 200});
  YDrawerToYBitmap drawer(&fixture.style, nullptr, &bitmap);
  drawer.SetClipRect({0, 0, 319, 199});
  try {
    editor->Paint(drawer);
    for (YControl* child : editor->GetChildren()) {
      if (child->IsShown() && child->PaintBackground(drawer)) child->Paint(drawer);
    }
  } catch (const YException&) {
  }
  editor->DetachMultiParameters();
  return 0;
}
