#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExchangeAnswers.h"
#include "ManagerFixture.h"
#include "files/selector/FileSelectionBody.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/dialogs/YFileSelectionWindow.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/windows/Clipboard.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/window/PresetExchangeActions.h"
#include "presets/window/PresetTransfer.h"
#include "presets/window/YPresetsWindow.h"
#include "tests/gui/controls/TreeFixtures.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

namespace {

using presets_test::ExchangeAnswers;

class PresetExchangeWindowTest : public TreeWindowTest {
 protected:
  void SetUp() override {
    TreeWindowTest::SetUp();
    InstallFileSelectionBody();
    dataFolder.MakeFolder("Tessvane");
    dataFolder.MakeFolder("out");
    dataFolder.Write("Tessvane/ytest.presets", std::string("<ytestpresets>") + kFixture + "</ytestpresets>");
    manager.SetKind(&owner, YString("ytest"), nullptr, YString());
    presets = std::make_unique<YPresetsWindow>(manager, window);
    presets->LayoutWindow();
  }
  void TearDown() override {
    presets.reset();
    manager.ClosePresetsWindow();
    RemoveFileSelectionBody();
    TreeWindowTest::TearDown();
  }
  void SelectFolder(std::int32_t row) {
    presets->GetTree().SelectRow(row, true);
    DrainGuiQueue();
  }
  std::string Collection() const { return dataFolder.Read("Tessvane/ytest.presets"); }
  // The collection file read anew, one folder of it as a line.
  std::string StoredFolder(const char* name) const {
    YXMLItem stored;
    stored.LoadFromFile(dataFolder.Path("Tessvane/ytest.presets"));
    YXMLItem* folder = stored.FindSubItemByAttribute(YString("Directory"), YHashedName("Name"), TextValue(YString::Literal(name)));
    std::string text;
    if (folder == nullptr) return "missing";
    for (YXMLItem* child = folder->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      text += (text.empty() ? "" : ",") + Printable(child->GetAttributeString(YHashedName("name"),
                                                    child->GetAttributeString(YHashedName("Name"), YString())));
      if (child->GetName().CompareNoCase(YString("preset")) == 0) {
        text += "[" + Printable(child->GetAttributeString(YHashedName("info"), YString())) + "]";
      }
    }
    return text;
  }
  std::string Out(const std::string& name = "") const { return dataFolder.Native("out") + (name.empty() ? "" : "/" + name); }

  static constexpr const char* kFixture =
      "<preset name=\"p0\" value=\"0\"/>"
      "<Directory Name=\"Drums\"><preset name=\"kick\" info=\"drum kick\" value=\"1\"/>"
      "<preset name=\"snare\" value=\"2\"/><Directory Name=\"Deep\"><preset name=\"loop\" value=\"3\"/></Directory>"
      "</Directory><Directory Name=\"Bass\"><preset name=\"b1\" value=\"4\"/></Directory>";

  RecordedBoxes boxes;
  ValueOwner owner;
  YPresetManager manager;
  std::unique_ptr<YPresetsWindow> presets;
};

}  // namespace

TEST_F(PresetExchangeWindowTest, ExportImportAddReplaceCancelBackupDeleteRestore) {
  ExchangeAnswers user;
  // Root, Bass, Drums, Deep.
  SelectFolder(2);
  user.answers.push_back({Out(), "drums", "", 1});
  ExportPresetFolder(*presets);
  YXMLItem exported;
  ReadPresetExchangeFile(YString::FromLatin1(Out("drums.ypresets").c_str()), exported);
  EXPECT_EQ(Printable(exported.GetAttributeString(YHashedName("Name"), YString())), "Drums");
  EXPECT_EQ(exported.CountSubItems(YString("preset")), 3);

  SelectFolder(1);
  user.answers.push_back({Out(), "drums.ypresets", "By me ", 1});
  user.answers.push_back({"", "", "", 1});  // Add
  user.answers.push_back({"", "", "", 1});  // the count
  ImportPresetFolder(*presets);
  EXPECT_EQ(StoredFolder("Bass"), "b1[],kick[By me drum kick],snare[By me],Deep");

  SelectFolder(1);
  user.answers.push_back({Out(), "drums.ypresets", "", 1});
  user.answers.push_back({"", "", "", 2});  // Replace
  user.answers.push_back({"", "", "", 1});
  ImportPresetFolder(*presets);
  EXPECT_EQ(StoredFolder("Bass"), "kick[drum kick],snare[],Deep");

  const std::string beforeCancel = Collection();
  SelectFolder(1);
  user.answers.push_back({Out(), "drums.ypresets", "ignored", 1});
  user.answers.push_back({"", "", "", 3});  // Cancel
  ImportPresetFolder(*presets);
  EXPECT_EQ(Collection(), beforeCancel);

  dataFolder.Write("out/bad.ypresets", "not a preset folder");
  SelectFolder(1);
  user.answers.push_back({Out(), "bad.ypresets", "", 1});
  ImportPresetFolder(*presets);
  EXPECT_EQ(Collection(), beforeCancel);
  EXPECT_EQ(boxes.errors.size(), 1u);

  user.answers.push_back({Out(), "all", "", 1});
  user.answers.push_back({"", "", "", 1});
  BackupAllPresets(*presets);
  EXPECT_TRUE(dataFolder.Has("out/all.presetbackup"));
  std::filesystem::remove(dataFolder.Native("Tessvane/ytest.presets"));

  user.answers.push_back({Out(), "all.presetbackup", "", 1});
  user.answers.push_back({"", "", "", 1});
  RestoreAllPresets(*presets);
  EXPECT_EQ(Collection(), beforeCancel);
  EXPECT_EQ(presets->GetTree().GetRowCount(), 5) << "Root, Bass, Deep, Drums, Deep";
  EXPECT_EQ(user.seen,
            (std::vector<std::string>{
                "File_ExportPresets Export a preset directory",
                "File_ExportPresets Import a preset directory", "Info: Add text to information",
                "Do you want to replace the contents of the selected folder or add the imported presets next to "
                "existing presets?",
                "3 new presets have been added.",
                "File_ExportPresets Import a preset directory", "Info: Add text to information",
                "Do you want to replace the contents of the selected folder or add the imported presets next to "
                "existing presets?",
                "The contents have been replaced with 3 new presets.",
                "File_ExportPresets Import a preset directory", "Info: Add text to information",
                "Do you want to replace the contents of the selected folder or add the imported presets next to "
                "existing presets?",
                "File_ExportPresets Import a preset directory", "Info: Add text to information",
                "File_BackupPresets Backup presets for all Vantorel software",
                "Backup: Backup has been successful, processed 1 preset files:\n\nytest.presets",
                "File_BackupPresets Restore presets from backup for all Vantorel software",
                "Restore from backup: Restore has been successful, processed 1 preset files:\n\nytest.presets"}));
}

TEST_F(PresetExchangeWindowTest, AuthorsAreShownAndCopied) {
  SetDesignerModeForTests(true);
  ExchangeAnswers user;
  SelectFolder(2);
  user.answers.push_back({"", "", "", 1});
  ShowPresetAuthors(*presets);
  SetDesignerModeForTests(false);
  ASSERT_EQ(user.seen.size(), 1u);
  EXPECT_EQ(user.seen[0], "Total: 3\nUndefined: 3\n\n");
}

// A cancelled folder choice of Import all writes nothing: the file keeps what another instance
// wrote to it since the window read it.
TEST_F(PresetExchangeWindowTest, ImportAllCancelledWritesNothing) {
  ExchangeAnswers user;
  SelectFolder(1);
  const std::string elsewhere = "<ytestpresets><preset name=\"elsewhere\"/></ytestpresets>";
  dataFolder.Write("Tessvane/ytest.presets", elsewhere);
  user.answers.push_back({"", "", "", 2});
  ImportAllPresetFiles(*presets);
  EXPECT_EQ(Collection(), elsewhere);
  EXPECT_EQ(user.seen, std::vector<std::string>{"Directory_ImportAllFiles Import all files from a directory"});
  EXPECT_TRUE(boxes.errors.empty());
}

// "No" to the restore's question changes nothing and reads nothing; a cancelled file window still
// shows the collection as its file now holds it.
TEST_F(PresetExchangeWindowTest, RestoreAnsweredNoOrCancelled) {
  ExchangeAnswers user;
  user.answers.push_back({Out(), "all", "", 1});
  user.answers.push_back({"", "", "", 1});
  BackupAllPresets(*presets);
  dataFolder.Write("Tessvane/ytest.presets", "<ytestpresets><preset name=\"only\"/></ytestpresets>");
  const std::int32_t rows = presets->GetTree().GetRowCount();
  boxes.answer = 0;
  user.answers.push_back({Out(), "all.presetbackup", "", 1});
  RestoreAllPresets(*presets);
  EXPECT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(Collection(), "<ytestpresets><preset name=\"only\"/></ytestpresets>");
  EXPECT_EQ(presets->GetTree().GetRowCount(), rows) << "not read again";
  EXPECT_FALSE(dataFolder.Has("Tessvane/PRESETBACKUP"));

  user.answers.push_back({"", "", "", 0});
  RestoreAllPresets(*presets);
  EXPECT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(presets->GetTree().GetRowCount(), 1) << "the root alone, as the file holds it";
}
