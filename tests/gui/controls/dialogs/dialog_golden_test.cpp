#include <gtest/gtest.h>

#include "gui/drawing/images/YBitmap.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/dialogs/DialogPictureStyle.h"
#include "tests/gui/controls/dialogs/DialogPictures.h"

// The message box and the dialog with information as the software drawer paints them, on a work
// area as large as the Xvfb stage's screen, where the same windows are compared with them.
namespace {

struct DialogGolden : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(pictureStyle.loaded);
    backend->SetWorkArea({0, 0, 1280, 1024});
    desktop->SetDefaultStyle(&pictureStyle);
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  void ExpectPicture(YControl& window, const char* golden) {
    window.ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, golden);
  }
  DialogPictureStyle pictureStyle;
};

TEST_F(DialogGolden, AMessageBoxWithOk) {
  auto box = dialog_pictures::MakeMessageBox(desktop);
  ExpectPicture(*box, "message_box_ok");
}

TEST_F(DialogGolden, AnEditDialogWithInformation) {
  auto dialog = dialog_pictures::MakeDialogWithInformation(desktop);
  ExpectPicture(*dialog, "edit_dialog_with_info");
}

}  // namespace
