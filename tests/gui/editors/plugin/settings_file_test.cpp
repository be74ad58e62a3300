#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/editors/plugin/YEditorPresetActions.h"
#include "gui/editors/plugin/YFileChoice.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/BinaryText.h"
#include "support/FileSizeLimit.h"
#include "support/StringPrinting.h"
#include "files/selector/YDirectoryTree.h"
#include "files/selector/YFileList.h"
#include "files/selector/YFileSelector.h"
#include "gui/controls/standard/YEdit.h"
#include "tests/files/selector/FileWindowAnswers.h"

namespace {

// A plug-in that writes one marker into its settings and records the markers it loads.
class MarkerPlugin final : public EditorPlugin {
 public:
  using EditorPlugin::EditorPlugin;
  void Store(const YStoreContext& context) override {
    if (context.IsSaving()) {
      context.item->SetAttribute(YHashedName("Marker"), YVariant()).SetString(marker);
    } else {
      loaded.push_back(Printable(context.item->GetAttributeString(YHashedName("Marker"), YString("none"))));
    }
    EditorPlugin::Store(context);
  }
  YString marker = YString("first");
  std::vector<std::string> loaded;
};

class SettingsFile : public HeadlessEditorTest {
 protected:
  void SetUp() override {
    HeadlessEditorTest::SetUp();
    previous = YFileChoice::SetChooser([this](YControl*, const YFileChoice& choice, YString& path) {
      asked.push_back(choice);
      if (answer.empty()) return false;
      path = dataFolder.Path(answer);
      return true;
    });
    // Bound to a host, as an editor's plug-in always is: its settings take undo steps.
    plugin = new MarkerPlugin(CreationInfoFor(fakeModule));
    plugin->productEditor = true;
    host.SetPlugin(plugin, YString("VST3"));
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    editor = static_cast<YPluginGUIEditor*>(plugin->made);
    // The held keys are the window system's, read through the editor's window.
    editor->CreateNativeWindow(true);
  }
  void TearDown() override {
    plugin->DestroyPluginWindow();
    YFileChoice::SetChooser(previous);
    HeadlessEditorTest::TearDown();
  }
  // The copy button with the keys held.
  void Press(std::uint8_t modifiers) {
    backend->SetModifiers(modifiers);
    editor->OnCopyAB();
    backend->SetModifiers(0);
  }
  static std::string Bytes(const YXMLItem& tree) {
    YMemoryStream stream;
    tree.SaveToStream(stream, false);
    stream.Seek(0, 0);
    std::string bytes(std::size_t(stream.GetSize()), '\0');
    stream.Read(bytes.data(), std::int64_t(bytes.size()));
    return bytes;
  }

  YFileChoice::Chooser previous;
  std::vector<YFileChoice> asked;
  std::string answer;
  ErrorBoxes boxes;
  SizeRecordingInterface host;
  MarkerPlugin* plugin = nullptr;
  YPluginGUIEditor* editor = nullptr;
};

TEST_F(SettingsFile, SavedLineIsTheDeflatedSettingsTreeAndLoadsBackAsOneUndoStep) {
  answer = "all.settings";
  Press(YInputEvent::kControl | YInputEvent::kAlt);  // Ctrl wins
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(Printable(asked[0].title), "Save settings");
  EXPECT_EQ(Printable(asked[0].windowId), "SaveSettings");
  EXPECT_EQ(Printable(asked[0].filterName) + "/" + Printable(asked[0].filterPattern), "Settings files/settings");
  const std::string text = dataFolder.Read(answer);
  ASSERT_GT(text.size(), 3u);
  EXPECT_EQ(text.front(), '$');
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.find_first_of("\r\n"), text.size() - 2) << "one line";
  // The line decodes to the compressed YBX form of the plug-in's tree "settings".
  YMemoryStream decoded;
  DecodeBinaryText(decoded, YString::FromLatin1(text.substr(0, text.size() - 2).c_str()), true);
  decoded.Seek(0, 0);
  std::uint8_t head[2] = {};
  decoded.Read(head, 2);
  EXPECT_EQ(head[0], 0x78) << "zlib";
  decoded.Seek(0, 0);
  YXMLItem read;
  read.LoadFromStreamChecked(decoded);
  YXMLItem expected{YString("settings")};
  YEditorPresetActions::StoreSettingsTree(*plugin, expected);
  EXPECT_EQ(Printable(read.GetName()), "settings");
  EXPECT_EQ(Bytes(read), Bytes(expected));

  plugin->marker = YString("second");
  Press(YInputEvent::kAlt);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[1].save);
  EXPECT_EQ(Printable(asked[1].title), "Load settings");
  EXPECT_EQ(Printable(asked[1].windowId), "SaveSettings") << "one remembered folder for both";
  ASSERT_FALSE(plugin->loaded.empty());
  EXPECT_EQ(plugin->loaded.back(), "first");
  EXPECT_TRUE(boxes.shown.empty());
}

// The editor's own dialog: the settings file is written where the file window was left, and the
// next window of the id opens there with the file selected.
TEST_F(SettingsFile, TheFrameworksFileWindowSavesAndLoadsTheFile) {
  YFileChoice::SetChooser(&YFileChoice::ChooseInFrameworkWindow);
  dataFolder.MakeFolder("Presets");
  const YString folder = dataFolder.Path("Presets");
  selector_test::FileWindowAnswers user;
  user.answers.push_back([&](YFileSelectionWindow&, YFileSelectionForm& form) {
    form.GoToPath(folder);
    form.GetFileNameEdit()->SetText(YString("Bright"));
    form.OnOk();
  });
  Press(YInputEvent::kControl);
  EXPECT_EQ(dataFolder.Read("Presets/Bright.settings").substr(0, 1), "$");

  plugin->marker = YString("second");
  std::string selected;
  user.answers.push_back([&](YFileSelectionWindow&, YFileSelectionForm& form) {
    const YFileList& list = form.GetSelector().GetFileList();
    if (const YFileListRow* row = list.GetRow(list.GetSelectedRow())) selected = Printable(row->GetText());
    form.OnOk();
  });
  Press(YInputEvent::kAlt);
  EXPECT_EQ(selected, "Bright.settings") << "reopened where the save left it";
  ASSERT_FALSE(plugin->loaded.empty());
  EXPECT_EQ(plugin->loaded.back(), "first");
  EXPECT_EQ(user.seen, (std::vector<std::string>{"File_SaveSettings Save settings", "File_SaveSettings Load settings"}));
  EXPECT_TRUE(boxes.shown.empty());
}

// A disk that takes no more than a few bytes: the save fails, the user is told, and the settings
// file that was there keeps its bytes with no temporary file left beside it.
TEST_F(SettingsFile, ASaveThatCannotBeWrittenKeepsTheFileThatWasThere) {
  dataFolder.MakeFolder("kept");
  dataFolder.Write("kept/Bright.settings", "old settings");
  answer = "kept/Bright.settings";
  {
    FileSizeLimit limit(8);
    ASSERT_TRUE(limit.IsApplied());
    Press(YInputEvent::kControl);
  }
  EXPECT_EQ(dataFolder.Read("kept/Bright.settings"), "old settings");
  EXPECT_EQ(dataFolder.List("kept"), std::vector<std::string>{"Bright.settings"});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].rfind("Error writing to file \"" + dataFolder.Native("kept/Bright.settings."), 0), 0u) << boxes.shown[0];
}

// Every stored form of the tree loads alike; a file with no tree says why and applies nothing;
// a cancelled dialog does nothing at all.
TEST_F(SettingsFile, PlainXMLAndHexTextLoadGarbageShowsTheReadersMessageCancelDoesNothing) {
  YXMLItem tree{YString("settings")};
  tree.SetAttribute(YHashedName("Marker"), YVariant()).SetString(YString("from file"));
  dataFolder.Write("plain.settings", "<settings Marker=\"from file\"/>");
  YMemoryStream packed;
  tree.SaveToStream(packed, true);
  packed.Seek(0, 0);
  std::string hex;
  for (std::uint8_t byte = 0; packed.Read(&byte, 1) == 1;) {
    static const char digits[] = "0123456789ABCDEF";
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  dataFolder.Write("hex.settings", hex + "\r\n");
  for (const char* name : {"plain.settings", "hex.settings"}) {
    SCOPED_TRACE(name);
    plugin->loaded.clear();
    answer = name;
    editor->LoadSettingsFile();
    ASSERT_FALSE(plugin->loaded.empty());
    EXPECT_EQ(plugin->loaded.back(), "from file");
  }
  EXPECT_TRUE(boxes.shown.empty());

  plugin->loaded.clear();
  dataFolder.Write("garbage.settings", std::string("\x01\x02 no tree here \xff", 18));
  answer = "garbage.settings";
  Press(YInputEvent::kAlt);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(boxes.shown[0].empty());
  EXPECT_TRUE(plugin->loaded.empty()) << "nothing applied";

  answer.clear();
  Press(YInputEvent::kControl);
  Press(YInputEvent::kAlt);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(plugin->loaded.empty());
}

}  // namespace
