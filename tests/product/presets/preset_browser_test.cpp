/*
 * Runs the preset browser without a real screen, against preset files in temporary folders. Each
 * test lays out folders and files first and then opens the browser, which lists them. It then
 * selects rows and calls the browser's actions directly, and checks the lists, the files on disk
 * and the preset the product calls current. Names are typed into the modal edit dialog by a script
 * that runs while the dialog is open, while questions and error boxes go to the scripted dialogs,
 * which count or record them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresetsFixture.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/styles/StyleVocabulary.h"
#include "presets/plugin/YPluginDefinition.h"
#include "presets/plugin/YPresetBrowser.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

// The browser over the headless window system, with a ready product and its preset folders.
class PresetBrowser : public ControlTest, public PresetFolderSetting {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    product = std::make_unique<ProductPresets>();
  }
  // Taken down in the reverse order of use: the browser was built on the product's presets and the
  // desktop, so it goes first, and the desktop's own teardown comes last.
  void TearDown() override {
    browser.reset();
    product.reset();
    ControlTest::TearDown();
  }
  std::unique_ptr<YPresetBrowser> Open(const char* presetId = "") {
    return std::make_unique<YPresetBrowser>(desktop, product->presets, YString::FromLatin1(presetId));
  }
  static std::vector<std::string> Texts(const YStringList& list) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < list.GetCount(); ++i) texts.push_back(Printable(list[i]));
    return texts;
  }
  // The next modal edit dialog gets the text and Ok.
  static std::unique_ptr<WhileModal> Answer(const char* text) {
    // The caller has to keep the returned object alive across the call that opens the dialog,
    // because that call does not return until the dialog is closed. The text is captured as a
    // pointer and must live as long.
    return std::make_unique<WhileModal>([text] {
      YControl* dialog = NewestWindow();
      ASSERT_EQ(Printable(dialog->GetName()), "EditDialog");
      auto* edit = dynamic_cast<YEdit*>(FindNamed(dialog, "Editor"));
      ASSERT_NE(edit, nullptr);
      edit->SetText(YString::FromLatin1(text));
      dynamic_cast<YButton*>(FindNamed(dialog, "Ok"))->Click({0, 0});
    });
  }
  // Gives the current preset as "Pads/Warm", or as the bare name when it lies in the root folder.
  std::string Current() {
    YPluginDefinition& definition = *product->plugin->state;
    const std::string folder = Printable(definition.GetCurrentPresetFolder(YString()));
    return (folder.empty() ? "" : folder + "/") + Printable(definition.GetCurrentPresetName(YString()));
  }

  std::unique_ptr<ProductPresets> product;
  std::unique_ptr<YPresetBrowser> browser;
};

TEST_F(PresetBrowser, ListsFoldersAfterRootWithoutSectionFoldersAndThePresetsOfTheChosenOne) {
  // Made out of order, so that sorting shows: numbers inside names compare by value, which puts
  // "Leads 2" before "Leads 10", and "@X" is left out of the list.
  documents.MakeFolder(UserFolder() + "/Pads");
  documents.MakeFolder(UserFolder() + "/Leads 10");
  documents.MakeFolder(UserFolder() + "/Leads 2");
  documents.MakeFolder(UserFolder() + "/@X");
  documents.Write(UserFolder() + "/Top.preset", "<preset/>");
  documents.Write(UserFolder() + "/Pads/Warm.preset", "<preset 1=\"0.75\"/>");
  documents.Write(UserFolder() + "/Pads/Airy.preset", "<preset/>");
  documents.Write(UserFolder() + "/Pads/notes.txt", "");
  browser = Open();
  EXPECT_EQ(Printable(browser->GetName()), "Presets");
  EXPECT_EQ(Printable(browser->GetCaptionText()), "Presets");
  EXPECT_GE(browser->GetMinimalClientSize().width, 300);
  EXPECT_GE(browser->GetMinimalClientSize().height, 300);
  ASSERT_NE(browser->GetFolderList(), nullptr);
  EXPECT_EQ(Printable(browser->GetFolderList()->GetCaptionText()), "Folders");
  EXPECT_EQ(Texts(browser->GetFolderNames()), (std::vector<std::string>{"Leads 2", "Leads 10", "Pads"}));
  // The list has one row more than there are folder names, because row 0 is the root. A folder's
  // row is its index among the names plus one, so "Pads", at index 2, is row 3.
  EXPECT_EQ(browser->GetFolderList()->GetItemCount(), 4);
  EXPECT_EQ(Printable(browser->GetFolderList()->GetItem(0)->GetText()), "Root");
  EXPECT_EQ(browser->GetFolderList()->GetSelectedRow(), 0);
  EXPECT_EQ(Texts(browser->GetPresetNames()), (std::vector<std::string>{"Top"}));
  for (const char* name : {"Load", "New", "Replace", "Delete"})
    EXPECT_NE(FindNamed(browser.get(), name), nullptr) << name;
  auto* close = dynamic_cast<YButton*>(browser->GetChildren().back());
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetModalValue(), 1) << "the window's own Close";

  browser->GetFolderList()->SetSelectedRow(3, false);
  // Refilling the presets is a call of its own after the row is set. Only the .preset files of the
  // folder are listed, in order of name, so notes.txt is missing and "Warm" is row 1.
  browser->RefreshPresets();
  EXPECT_EQ(Texts(browser->GetPresetNames()), (std::vector<std::string>{"Airy", "Warm"}));
  browser->GetPresetList()->SetSelectedRow(1, false);
  browser->LoadSelected();
  EXPECT_EQ(Current(), "Pads/Warm");
  // The preset file numbers its values from 1 and the product from 0, so the attribute 1="0.75"
  // lands in multiparameter 0.
  EXPECT_DOUBLE_EQ(product->plugin->GetMultiParameterValue(0), 0.75);
  // Opened again, the browser shows the current preset's folder and name.
  browser = Open();
  EXPECT_EQ(browser->GetFolderList()->GetSelectedRow(), 3);
  EXPECT_EQ(browser->GetPresetList()->GetSelectedRow(), 1);
}

TEST_F(PresetBrowser, CreatingReplacingAndDeletingAskFirst) {
  browser = Open();
  {
    // The script is kept in a block of its own, so it is gone before the next one is made.
    const auto script = Answer("Pads");
    browser->CreateFolder();
  }
  EXPECT_TRUE(documents.Has(UserFolder() + "/Pads"));
  EXPECT_EQ(Texts(browser->GetFolderNames()), (std::vector<std::string>{"Pads"}));
  // Row 0 is the root, so this chooses the new folder "Pads", where the preset is to be stored.
  browser->GetFolderList()->SetSelectedRow(1, false);
  browser->RefreshPresets();
  product->plugin->GetMultiParameters()[0]->SetValue(0.625);
  {
    const auto script = Answer("Warm");
    browser->CreatePreset();
  }
  EXPECT_TRUE(documents.Has(UserFolder() + "/Pads/Warm.preset"));
  EXPECT_EQ(Current(), "Pads/Warm");
  // The new preset is selected after it is stored, and the Replace below relies on that.
  EXPECT_EQ(browser->GetPresetList()->GetSelectedRow(), 0);
  const std::string bytes = documents.Read(UserFolder() + "/Pads/Warm.preset");

  // "No" keeps the file as it was, for Replace and for a new preset of a taken name.
  product->plugin->GetMultiParameters()[0]->SetValue(0.125);
  // 4 is the answer "No" and 1 is "Yes". One answer is for Replace and one for the taken name;
  // storing the preset the first time asked nothing.
  dialogs.answers = {4, 4};
  browser->ReplaceSelected();
  {
    const auto script = Answer("Warm");
    browser->CreatePreset();
  }
  EXPECT_EQ(dialogs.questions, 2);
  EXPECT_EQ(documents.Read(UserFolder() + "/Pads/Warm.preset"), bytes);
  // Names that are no single file name are refused, and nothing is written.
  for (const char* bad : {"", "../Evil", "a/b"}) {
    const auto script = Answer(bad);
    browser->CreatePreset();
  }
  // Each of the three names gives one error box and no question.
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>(3, "Invalid preset name.")));
  EXPECT_FALSE(documents.Has("Tessvane/Evil.preset"));
  EXPECT_EQ(Texts(browser->GetPresetNames()), (std::vector<std::string>{"Warm"}));

  dialogs.answers = {1};
  browser->DeleteSelected();
  EXPECT_FALSE(documents.Has(UserFolder() + "/Pads/Warm.preset"));
  EXPECT_EQ(Current(), "Pads/Warm") << "deleting the current preset keeps its name";
  EXPECT_TRUE(browser->GetPresetNames().GetCount() == 0);
  // An empty folder: the actions do nothing.
  browser->LoadSelected();
  browser->ReplaceSelected();
  browser->DeleteSelected();
  // Two refusals and one confirmed deletion make three; the three calls on the empty list asked
  // nothing more.
  EXPECT_EQ(dialogs.questions, 3);
}

TEST_F(PresetBrowser, WithoutFoldersThePresetsListIsAlone) {
  // The first product is destroyed before the second is built. Assigning alone would build the new
  // one while the old one still existed.
  product.reset();
  product = std::make_unique<ProductPresets>();
  // Has to be set before the browser opens. The folder "Pads" exists on disk all the same, so its
  // absence comes from this setting and not from an empty disk.
  product->plugin->state->definition.SetAttribute("presetfolders", YVariant()).SetString(YString("0"));
  documents.MakeFolder(UserFolder() + "/Pads");
  documents.Write(UserFolder() + "/Top.preset", "<preset/>");
  browser = Open();
  EXPECT_EQ(browser->GetFolderList(), nullptr);
  EXPECT_EQ(FindNamed(browser.get(), "Folders"), nullptr);
  EXPECT_EQ(Printable(browser->GetPresetList()->GetCaptionText()), "");
  EXPECT_EQ(Texts(browser->GetPresetNames()), (std::vector<std::string>{"Top"}));
}

TEST_F(PresetBrowser, ANamedPresetIdHasItsOwnFolderAndCaption) {
  product->plugin->state->AddPresetId(YString("Drums"));
  documents.MakeFolder(UserFolder() + "/@Drums/Kicks");
  // The ID is found whatever its case. The caption shows it in capitals, while the folder keeps
  // the spelling it was added with, after an "@". Such folders are the ones the root's list leaves
  // out.
  browser = Open("drums");
  EXPECT_EQ(Printable(browser->GetCaptionText()), "Presets for DRUMS");
  EXPECT_EQ(Printable(browser->GetRootFolder()), documents.Native(UserFolder() + "/@Drums"));
  EXPECT_EQ(Texts(browser->GetFolderNames()), (std::vector<std::string>{"Kicks"}));
}

// The toggle: a visible browser closes; the next toggle opens a new one.
TEST_F(PresetBrowser, TheToggleOpensAndCloses) {
  TogglePresetBrowser(browser, *desktop, product->presets, YString());
  ASSERT_NE(browser, nullptr);
  browser->SetSize({320, 320});
  // Closing is checked only if the window counts as visible here. In either case the toggle after
  // this block has to leave a browser open.
  if (browser->IsVisibleInTree()) {
    TogglePresetBrowser(browser, *desktop, product->presets, YString());
    EXPECT_EQ(browser, nullptr);
  }
  TogglePresetBrowser(browser, *desktop, product->presets, YString());
  EXPECT_NE(browser, nullptr);
  // An unknown preset ID opens nothing and says why.
  browser.reset();
  // The browser was reset first, so this toggle is a request to open and not to close.
  TogglePresetBrowser(browser, *desktop, product->presets, YString("None"));
  EXPECT_EQ(browser, nullptr);
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{"Unknown preset ID."}));
}

}  // namespace
