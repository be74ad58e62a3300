#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "foundation/events/YEventQueue.h"
#include "gui/editors/plugin/YEditorPresetActions.h"
#include "gui/editors/plugin/YEditorStateSlots.h"
#include "gui/editors/plugin/YEditorTunerControl.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/YPluginDefinition.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/files/YFile.h"
#include "storage/tree/YXMLItem.h"
#include "support/TemporaryFolder.h"

namespace {

// A product editor whose build makes one control and counts itself.
class CountingBuildEditor final : public YPluginGUIEditor {
 public:
  using YPluginGUIEditor::YPluginGUIEditor;
  void BuildGUI() override {
    ++builds;
    last = new YControl(this, YString("Built"));
  }
  int builds = 0;
  YControl* last = nullptr;
};

class CommandPlugin final : public EditorPlugin {
 public:
  using EditorPlugin::EditorPlugin;
  void ResetPlayState() override {
    ++resets;
    EditorPlugin::ResetPlayState();
  }
  int resets = 0;
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    auto* editor = new CountingBuildEditor(nullptr, name, *this, subEditor);
    editor->BuildGUI();
    made = editor;
    return editor;
  }
  bool subEditor = false;
};

// The product's side of the A/B and display-source commands, as calls in order; a release also
// notes how many controls the editor still had.
class RecordingStateSlots final : public YEditorStateSlots {
 public:
  YPluginDefinition& GetPluginDefinition() override { return pluginDefinition; }
  void ToggleAB() override { calls.push_back("toggle"); }
  void CopyToOtherSlot() override { calls.push_back("copy"); }
  void ReleaseDisplaySources(const YControl& editor) override {
    calls.push_back("release " + std::to_string(editor.GetChildren().size()));
  }
  std::vector<std::string> calls;
  YPluginDefinition pluginDefinition;
};

class EditorCommands : public HeadlessEditorTest {
 protected:
  CountingBuildEditor& Open(bool subEditor) {
    plugin = new CommandPlugin(CreationInfoFor(fakeModule));
    plugin->subEditor = subEditor;
    host.SetPlugin(plugin, YString("VST3"));
    EXPECT_TRUE(plugin_calls::CreateEditor(*plugin));
    return static_cast<CountingBuildEditor&>(*plugin->made);
  }
  std::string StoredGUI() {
    YXMLItem configuration;
    YAudioPlugin::ReadGlobalConfiguration(plugin, configuration, false);
    return Printable(configuration.GetAttributeString(YHashedName("GUI"), YString("none")));
  }
  void TearDown() override {
    if (plugin != nullptr) plugin->DestroyPluginWindow();
    HeadlessEditorTest::TearDown();
  }
  SizeRecordingInterface host;
  // Outlives the editor, which the tear-down closes.
  RecordingStateSlots slots;
  CommandPlugin* plugin = nullptr;
};

// The switch waits for the queue (the clicked control must outlive its click), then counts the
// stored index on and builds the editor's controls anew.
TEST_F(EditorCommands, GUISwitchRunsFromTheQueueCountsTheStoredIndexAndRebuilds) {
  CountingBuildEditor& editor = Open(false);
  ASSERT_TRUE(editor.RunCommand(YString("gui")));
  EXPECT_EQ(editor.builds, 1) << "not before the queue runs";
  EXPECT_EQ(editor.GetChildren().size(), 1u);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(editor.builds, 2);
  ASSERT_EQ(editor.GetChildren().size(), 1u) << "the old controls went";
  EXPECT_EQ(StoredGUI(), "1");
  editor.RunCommand(YString("GUI"));
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(StoredGUI(), "2");
  EXPECT_EQ(editor.builds, 3);
  // The largest index the file can hold counts on to the first.
  YXMLItem configuration{YString("Configuration")};
  configuration.SetAttribute(YHashedName("GUI"), YVariant()).SetInt32(std::numeric_limits<std::int32_t>::max());
  YAudioPlugin::WriteGlobalConfiguration(plugin, configuration);
  editor.SwitchGUI();
  EXPECT_EQ(StoredGUI(), "0");
}

TEST_F(EditorCommands, ASubEditorNeverSwitchesAndUnknownWordsAreNotCommands) {
  CountingBuildEditor& editor = Open(true);
  editor.RunCommand(YString("gui"));
  GlobalEventQueue().ExecuteAll();
  editor.SwitchGUI();
  EXPECT_EQ(editor.builds, 1);
  EXPECT_EQ(StoredGUI(), "none");
  for (const char* word : {"nothing", "randomize", ""})
    EXPECT_FALSE(editor.RunCommand(YString::FromLatin1(word))) << word;
}

// "random" draws the definition's public multiparameters anew after one undo snapshot; the others,
// and one the GUI may not randomize, keep their values.
TEST_F(EditorCommands, RandomDrawsThePublicMultiParametersAfterOneUndoSnapshot) {
  CountingBuildEditor& editor = Open(false);
  plugin->CreateMultiParameters(4);
  const auto multi = [&](std::int32_t i) -> YMultiParameter& { return *plugin->GetMultiParameter(i); };
  multi(2).GUIRandomizable = false;
  YXMLItem definition{YString("Product")};
  YVariant publicCount;
  publicCount.SetInt32(3);
  definition.SetAttribute(YHashedName("publicmulti"), publicCount);
  editor.SetDefinition(&definition);
  const std::int32_t entries = plugin->GetUndoHistory().GetCount();
  for (std::int32_t i = 0; i < 4; ++i) multi(i).SetValue(0.5);
  ASSERT_TRUE(editor.RunCommand(YString("random")));
  ASSERT_GT(plugin->GetUndoHistory().GetCount(), entries) << "a snapshot before the draw";
  EXPECT_EQ(plugin->GetUndoHistory().GetEntry(entries)->kind, YUndoStep::Settings);
  EXPECT_NE(multi(0).GetProcessingValue(), 0.5);
  EXPECT_DOUBLE_EQ(multi(3).GetProcessingValue(), 0.5);
  struct Row {
    const char* what;
    bool slight;
    double lowest, highest;
  };
  for (const Row& row : {Row{"a new value", false, 0.0, 1.0}, Row{"a small step from 0.95", true, 0.85, 1.0}}) {
    SCOPED_TRACE(row.what);
    for (int draw = 0; draw < 20; ++draw) {
      for (std::int32_t i = 0; i < 4; ++i) multi(i).SetValue(0.95);
      YEditorPresetActions::RandomizeMultiParameters(*plugin, 3, row.slight);
      for (std::int32_t i : {0, 1}) {
        EXPECT_GE(multi(i).GetProcessingValue(), row.lowest);
        EXPECT_LE(multi(i).GetProcessingValue(), row.highest);
      }
      EXPECT_DOUBLE_EQ(multi(2).GetProcessingValue(), 0.95) << "not randomizable";
      EXPECT_DOUBLE_EQ(multi(3).GetProcessingValue(), 0.95) << "not public";
    }
  }
  // Without a definition no multiparameter is public; the preset steps wait for a preset list.
  editor.SetDefinition(nullptr);
  multi(0).SetValue(0.5);
  EXPECT_TRUE(editor.RunCommand(YString("random")));
  EXPECT_DOUBLE_EQ(multi(0).GetProcessingValue(), 0.5);
  for (const char* word : {"presetprev", "presetnext"}) EXPECT_TRUE(editor.RunCommand(YString::FromLatin1(word)));
}

// The plug-in outlives the editor's controls: a GUI switch and the editor's end leave no
// multiparameter pointing at one of them.
TEST_F(EditorCommands, ASwitchAndTheEditorsEndDetachTheMultiParametersFromItsControls) {
  CountingBuildEditor& editor = Open(false);
  plugin->CreateMultiParameters(2);
  const auto bind = [&] {
    for (std::int32_t i = 0; i < 2; ++i) {
      YMultiParameter& multi = *plugin->GetMultiParameter(i);
      multi.GUIControls.assign(2, nullptr);
      multi.GUIPanel = reinterpret_cast<YPanelControl*>(editor.last);
    }
  };
  const auto detached = [&] {
    for (std::int32_t i = 0; i < 2; ++i) {
      const YMultiParameter& multi = *plugin->GetMultiParameter(i);
      if (!multi.GUIControls.empty() || multi.GUIPanel != nullptr) return false;
    }
    return true;
  };
  bind();
  editor.SwitchGUI();
  EXPECT_TRUE(detached()) << "by the switch";
  bind();
  plugin->DestroyPluginWindow();
  EXPECT_TRUE(detached()) << "by the editor's end";
}

TEST_F(EditorCommands, BypassIsSentToTheHostAndUndoButtonsFollowTheHistory) {
  CountingBuildEditor& editor = Open(false);
  ASSERT_TRUE(editor.RunCommand(YString("bypass")));
  ASSERT_EQ(host.bypasses.size(), 1u);
  EXPECT_EQ(host.bypasses[0], plugin->IsBypassed());
  auto* undo = new YControl(&editor, YString("Undo"));
  auto* redo = new YControl(&editor, YString("Redo"));
  editor.SetUndoButtons(undo, redo);
  plugin->EnableUndoButtons(false, true);
  EXPECT_FALSE(undo->IsEnabledInTree());
  EXPECT_TRUE(redo->IsEnabledInTree());
  // A switch deletes the buttons: the history must not reach them afterwards.
  editor.SwitchGUI();
  plugin->EnableUndoButtons(true, true);
}

TEST_F(EditorCommands, TheABWordsAndTheCopyButtonReachTheProductsSlots) {
  CountingBuildEditor& editor = Open(false);
  struct Row {
    const char* word;
    const char* call;
  };
  const Row rows[] = {{"a", "toggle"}, {"B", "toggle"}, {"copyab", "copy"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    editor.SetStateSlots(nullptr);
    EXPECT_TRUE(editor.RunCommand(YString::FromLatin1(row.word))) << "a product without slots: nothing";
    editor.SetStateSlots(&slots);
    slots.calls.clear();
    EXPECT_TRUE(editor.RunCommand(YString::FromLatin1(row.word)));
    EXPECT_EQ(slots.calls, std::vector<std::string>{row.call});
  }
}

// The sources go while the controls that show them still exist, on a switch and at the editor's
// end alike, so the processing never reads a display that is gone.
TEST_F(EditorCommands, ASwitchAndTheEditorsEndReleaseTheDisplaySourcesBeforeTheControls) {
  CountingBuildEditor& editor = Open(false);
  editor.SetStateSlots(&slots);
  editor.SwitchGUI();
  EXPECT_EQ(slots.calls, std::vector<std::string>{"release 1"});
  // A tuner display deleted on its own leaves its analysis slot itself: the product's release,
  // which would take every display of the editor, is not asked.
  delete new YEditorTunerControl(&editor, YString("Tuner"));
  delete new YEditorTunerControl(editor.last, YString("Nested"));
  EXPECT_EQ(slots.calls, std::vector<std::string>{"release 1"});
  auto* kept = new YEditorTunerControl(&editor, YString("Kept"));
  new YControl(kept, YString("Inside"));
  slots.calls.clear();
  plugin->DestroyPluginWindow();
  EXPECT_EQ(slots.calls, std::vector<std::string>{"release 2"}) << "the editor's release only";
}

TEST_F(EditorCommands, PanicPreparesThePluginAgain) {
  CountingBuildEditor& editor = Open(false);
  const int before = plugin->resets;
  ASSERT_TRUE(editor.RunCommand(YString("panic")));
  EXPECT_GT(plugin->resets, before);
  EXPECT_FALSE(plugin->IsPanicRequested()) << "the locks were free: nothing left for later";
}

// The definition's resizing border is in background pixels and scales with the placement; a value
// the signed byte cannot hold is read as the nearest one it can.
TEST_F(EditorCommands, TheResizingBorderComesFromTheDefinition) {
  CountingBuildEditor& editor = Open(false);
  const std::int32_t own = editor.GetResizeBorderWidth();
  struct Row {
    const char* value;  // null: no attribute
    std::int32_t border;
  };
  const Row rows[] = {{nullptr, own}, {"10", 10}, {"0", 0}, {"300", 127}, {"-5", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value != nullptr ? row.value : "none");
    YXMLItem definition{YString("Product")};
    if (row.value != nullptr) {
      YVariant text;
      text.SetString(YString::FromLatin1(row.value));
      definition.SetAttribute(YHashedName("ResizingBorderSize"), text);
    }
    editor.SetDefinition(&definition);
    EXPECT_EQ(editor.GetResizeBorderWidth(), row.border);
  }
  editor.SetDefinition(nullptr);
}

// The presets folder lies in the documents folder under the company and the product, made when
// asked for; what a user put there before stays (the shared copy here is the same folder).
TEST_F(EditorCommands, ThePresetsFolderIsMadeUnderTheDocumentsCompanyAndProduct) {
  CountingBuildEditor& editor = Open(false);
  TemporaryFolder documents;
  ScopedEnvironment documentsDir("XDG_DOCUMENTS_DIR", documents.Native());
  YFile::ForgetSystemPaths();
  struct Row {
    const char* company;  // null: no attribute
    const char* name;
    std::string folder;
  };
  const std::string product = Printable(plugin->GetName());
  const Row rows[] = {
      {nullptr, nullptr, "Tessvane/" + product},
      {" Acme\tWorks ", "Thing One", "AcmeWorks/Thing One"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    YXMLItem definition{YString("Product")};
    const auto set = [&](const char* key, const char* value) {
      if (value == nullptr) return;
      YVariant text;
      text.SetString(YString::FromLatin1(value));
      definition.SetAttribute(YHashedName(YString::FromLatin1(key)), text);
    };
    set("company", row.company);
    set("name", row.name);
    const YString folder = GetPresetFolder(*plugin, &definition, &editor, YString(), false);
    EXPECT_EQ(Printable(folder), documents.Native(row.folder));
    EXPECT_TRUE(IsDirectory(folder));
    documents.Write(row.folder + "/mine.preset", "<preset/>");
    EXPECT_EQ(Printable(GetPresetFolder(*plugin, &definition, &editor, YString(), false)), Printable(folder));
    EXPECT_EQ(documents.Read(row.folder + "/mine.preset"), "<preset/>");
  }
  YFile::ForgetSystemPaths();
}

}  // namespace
