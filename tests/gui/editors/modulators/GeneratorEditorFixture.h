#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/controls/standard/YButton.h"
#include "gui/editors/modulators/YGeneratorSubWindows.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "tests/support/StringPrinting.h"

namespace generator_editor_fixture {

struct EditorChanges : YTrackedObject {
  std::int32_t count = 0;
  std::int32_t OnChanged(YControlEventArgs&) { return ++count, 0; }
};

// Records the preset kinds asked for.
struct KindRecorder : YPresetsBarService {
  std::unique_ptr<YPresetsBar> Attach(YControl&, YPresetNameSource&, YPresetsBarRequest request) override {
    kinds.push_back(Printable(request.kind));
    return nullptr;
  }
  std::vector<std::string> kinds;
};

// A signal generator editor filling a 600 x 400 window, its changes counted and the preset kinds
// its windows ask for recorded; its sub-windows opened by their buttons.
class GeneratorEditorTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    YSignalGeneratorPanels::Install();
    InstallPresetsBarService();
    MakeEditor();
  }
  // The editor's presets bars: the recorder of the kinds asked for unless a test wants others.
  virtual void InstallPresetsBarService() { SetPresetsBarService(&kinds); }
  // The editor in a new 600 x 400 window of the desktop's present style, its changes counted.
  YSignalGeneratorEditor* MakeEditor() {
    window = MakeWindow({600, 400});
    editor = new YSignalGeneratorEditor(window, YString::Literal("Generator"));
    editor->Place({0, 0}, {600, 400});
    editor->UpdatePlacementTree();
    editor->Events().Changed.AddHandler(&changes, &EditorChanges::OnChanged);
    return editor;
  }
  void TearDown() override {
    SetPresetsBarService(nullptr);
    YSignalGeneratorEditor::SetBuilder(nullptr);
    ControlTest::TearDown();
  }
  YSignalGeneratorPanels& Panels() { return Panels(*editor); }
  static YSignalGeneratorPanels& Panels(YSignalGeneratorEditor& of) {
    return *dynamic_cast<YSignalGeneratorPanels*>(of.GetChildren().front());
  }
  YGeneratorSubWindows& SubWindows() { return Panels().GetSubWindows(); }
  void ClickEdit(YGeneratorSubWindows::Window which) {
    SubWindows().GetEditButton(which)->Click({1, 1});
    DrainGuiQueue();
  }

  KindRecorder kinds;
  LogControl* window = nullptr;
  YSignalGeneratorEditor* editor = nullptr;
  EditorChanges changes;
};

}  // namespace generator_editor_fixture
