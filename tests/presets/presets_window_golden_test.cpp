#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExchangeAnswers.h"
#include "ManagerFixture.h"
#include "files/selector/YFileSelector.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YEdit.h"
#include "presets/manager/YPresetManagerServices.h"
#include "presets/window/PresetExchangeActions.h"
#include "presets/window/YPresetsWindow.h"
#include "support/ControlScreenshot.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/looks/CaptionRowChecks.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

// Pictures in the built-in style: the presets window over a fixture collection of five presets in
// three folders, a favourite among them, searched for "kick|snare" (the root counts "(2 of 5)");
// a tree list with check boxes and expanders; the style settings window with its presets bar.
namespace {

class PresetsWindowGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    // The folder captions are mark-up, drawn by the rich text as in the editors' module.
    YRichTextCaptionMaker::Install();
    dataFolder.MakeFolder("Tessvane");
  }
  void TearDown() override {
    manager.ClosePresetsWindow();
    presets.reset();
    desktop->SetDefaultStyle(&style);
    pictures.reset();
    YRichTextCaptionMaker::Remove();
    ControlTest::TearDown();
    StopStyleFonts();
    GetResourceStore().Clear();
  }

  // The built-in style as the desktop's.
  void UseBuiltInStyle() {
    const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
    ASSERT_FALSE(library.empty());
    pictures = std::make_unique<StyleConfigurationPictures>(library);
    desktop->SetDefaultStyle(pictures->style.get());
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<StyleConfigurationPictures> pictures;
  ValueOwner owner;
  YPresetManager manager;
  std::unique_ptr<YPresetsWindow> presets;
};

TEST_F(PresetsWindowGolden, TheTreeTheFavouriteAndASearch) {
  UseBuiltInStyle();
  ASSERT_FALSE(HasFatalFailure());
  dataFolder.Write("Tessvane/ytest.presets",
                   "<ytestpresets><preset name=\"Warm pad\" value=\"0\"/>"
                   "<Directory Name=\"Drums\"><preset name=\"Deep kick\" info=\"drum kick\" Favourite=\"1\" value=\"1\"/>"
                   "<preset name=\"Tight snare\" value=\"2\"/><Directory Name=\"Loops\"><preset name=\"Break\" value=\"3\"/>"
                   "</Directory></Directory><Directory Name=\"Bass\"><preset name=\"Sub\" value=\"4\"/></Directory>"
                   "</ytestpresets>");
  manager.SetKind(&owner, YString("ytest"), nullptr, YString());
  LogControl* opener = MakeWindow({120, 60});
  presets = std::make_unique<YPresetsWindow>(manager, opener);
  presets->GetSearch()->SetText(YString("kick|snare"));
  presets->Actualise();
  presets->GetList().SetSelectedRow(0, false);
  presets->Actualise();
  presets->LayoutWindow();
  presets->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*presets, shot));
  GoldenImages::ExpectMatchesGolden(shot, "presets_window_search");
  // "Folders" and "Presets" stand whole beside their panels' buttons, as does the window's title.
  ExpectCaptionRowsShowTheirCaptions(*presets);
}

// Root -> A {A1, A2}, B {B1}: A open, B closed, A1 and B checked, A2 selected.
TEST_F(PresetsWindowGolden, ATreeListWithCheckBoxesAndExpanders) {
  UseBuiltInStyle();
  ASSERT_FALSE(HasFatalFailure());
  LogControl* window = MakeWindow({220, 150});
  auto* tree = new YTreeItemList(window, YString("tree"));
  tree->Place({0, 0}, {220, 150});
  tree->SetListFlags(std::uint8_t(tree->GetListFlags() | YScrollList::kItemChecks));
  tree->SetTreeFlags(std::uint8_t(tree->GetTreeFlags() | YTreeControl::kShowRoot));
  auto root = std::make_unique<YTreeItem>(YString("Root"));
  YTreeItem* a = root->AddFolder(YString("A"));
  YTreeItem* a1 = a->AddFolder(YString("A1"));
  YTreeItem* a2 = a->AddFolder(YString("A2"));
  YTreeItem* b = root->AddFolder(YString("B"));
  b->AddFolder(YString("B1"));
  b->SetOpen(false);
  a1->SetCheckState(1);
  b->SetCheckState(1);
  for (YTreeItem* item : {root.get(), a, a1, a2, b, b->GetFolder(0)})
    item->EditCaption().SetText(item->GetName());
  tree->SetRoot(root.release(), true);
  tree->SetCurrentItem(a2);
  tree->Actualise();
  window->LayoutWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "tree_list_checks_expanders");
}

// The colour schemes' presets bar on the settings window's colours: the Presets button with its
// icon and the title, the arrows, Random, then Copy and Paste.
TEST_F(PresetsWindowGolden, TheStyleSettingsWindowsPresetsBar) {
  UseBuiltInStyle();
  ASSERT_FALSE(HasFatalFailure());
  const YPresetManagerServices services;
  LogControl* opener = MakeWindow({120, 60});
  YTexturedStyleConfiguration* settings = pictures->Open(*opener);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*settings, shot));
  GoldenImages::ExpectMatchesGolden(shot, "style_configuration_presets_bar");
  // The Presets button shows its whole title; "Invert" and "Upper-case" stand apart.
  ExpectCaptionRowsShowTheirCaptions(*settings);
  pictures->window.reset();
}

}  // namespace

// The question the import asks once the file is read, and the file window's information panel
// across the window with its caption. (The rest of the file window lists the machine's own places,
// so it has no golden.)
TEST_F(PresetsWindowGolden, TheImportWindowAndItsQuestion) {
  UseBuiltInStyle();
  ASSERT_FALSE(HasFatalFailure());
  InstallFileSelectionBody();
  dataFolder.Write("Tessvane/ytest.presets", "<ytestpresets><preset name=\"Warm pad\" value=\"0\"/></ytestpresets>");
  dataFolder.MakeFolder("out");
  YXMLItem exported(YString("Directory"));
  exported.AddSubItem(YString("preset"))->SetAttribute(YHashedName("name"), TextValue(YString("Sub")));
  exported.SaveToFile(dataFolder.Path("out/bass.ypresets"), true);
  manager.SetKind(&owner, YString("ytest"), nullptr, YString());
  LogControl* opener = MakeWindow({120, 60});
  presets = std::make_unique<YPresetsWindow>(manager, opener);
  presets->LayoutWindow();
  presets_test::ExchangeAnswers user;
  std::vector<std::string> shown;
  user.beforeAnswer = [&](YControl& window) {
    shown.push_back(Printable(window.GetName()));
    if (auto* files = dynamic_cast<YFileSelectionWindow*>(&window)) {
      YFileSelectionForm& form = *GetFileSelectionForm(*files);
      YPanel& panel = form.GetCustomPanel();
      EXPECT_EQ(panel.GetSize().width, form.GetSelector().GetSize().width);
      YBitmap part;
      ASSERT_TRUE(TakeControlScreenshot(window, panel, part));
      GoldenImages::ExpectMatchesGolden(part, "presets_import_information");
      return;
    }
    if (dynamic_cast<YMessageBox*>(&window) == nullptr) return;
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, "presets_import_question");
  };
  user.answers.push_back({dataFolder.Native("out"), "bass.ypresets", "", 1});
  user.answers.push_back({"", "", "", 3});
  ImportPresetFolder(*presets);
  RemoveFileSelectionBody();
  EXPECT_EQ(shown.size(), 2u);
}
