#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YEdit.h"
#include "presets/window/YPresetsWindow.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

// The presets window in the built-in style over a fixture collection of five presets in three
// folders, a favourite among them, searched for "kick|snare": the root counts "(2 of 5)".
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

  TemporaryFolder fontFolder;
  std::unique_ptr<StyleConfigurationPictures> pictures;
  ValueOwner owner;
  YPresetManager manager;
  std::unique_ptr<YPresetsWindow> presets;
};

TEST_F(PresetsWindowGolden, TheTreeTheFavouriteAndASearch) {
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  pictures = std::make_unique<StyleConfigurationPictures>(library);
  desktop->SetDefaultStyle(pictures->style.get());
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
}

}  // namespace
