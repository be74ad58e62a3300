#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The text with its line feeds as they are.
std::string Plain(const YString& text) {
  std::string plain;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) plain += text[i] == u'\n' ? std::string("\n") : Printable(text.Mid(i, 1));
  return plain;
}

// Answers every window the exchange actions open, in order, from the modal loops they run: a file
// window goes to the folder and takes the name (and the information text, when given); a message
// box or a text dialog is recorded and closed with the answer.
class ExchangeAnswers : public YTimer {
 public:
  struct Answer {
    std::string folder;  // file windows
    std::string name;
    std::string information;
    std::int32_t result = 1;  // message boxes and text dialogs
  };
  ExchangeAnswers() { Start(1); }
  ~ExchangeAnswers() override { Stop(); }

  std::deque<Answer> answers;
  std::vector<std::string> seen;

 private:
  void Fire() override {
    YControl* window = dialog_test::NewestWindow();
    // A new window may take the address of one before: the answered ones are marked.
    if (window == nullptr || window->GetHelpText() == YString("answered") || answers.empty()) return;
    Answer answer = answers.front();
    if (auto* files = dynamic_cast<YFileSelectionWindow*>(window)) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Printable(window->GetName()) + " " + Printable(window->GetCaptionText()));
      YFileSelectionForm& form = *GetFileSelectionForm(*files);
      if (auto* info = dynamic_cast<YEdit*>(dialog_test::FindNamed(&form.GetCustomPanel(), "Info"))) {
        seen.push_back("Info: " + Printable(info->GetCaption().Get().GetText()));
        info->SetText(YString::FromLatin1(answer.information.c_str()));
      }
      form.GoToPath(YString::FromLatin1(answer.folder.c_str()));
      if (form.IsSaveMode()) {
        form.GetFileNameEdit()->SetText(YString::FromLatin1(answer.name.c_str()));
      } else {
        form.SetFileName(YString::FromLatin1(answer.name.c_str()));
      }
      form.OnOk();
    } else if (auto* box = dynamic_cast<YMessageBox*>(window)) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Plain(box->GetInfo()->GetCaptionRef()->Get().GetText()));
      box->EndModal(answer.result);
    } else if (auto* dialog = dynamic_cast<YEditorDialog*>(window)) {
      window->SetHelpText(YString("answered"));
      answers.pop_front();
      seen.push_back(Printable(window->GetCaptionText()) + ": " + Plain(dialog->GetEditor()->GetText()));
      dialog->EndModal(answer.result);
    }
  }
};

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
