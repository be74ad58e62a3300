#include <gtest/gtest.h>

#include "gui/drawing/images/YBitmap.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/dialogs/DialogPictureStyle.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"
#include "tests/gui/controls/dialogs/DialogPictures.h"

// The message box and the dialog with information as the software drawer paints them, on a work
// area as large as the Xvfb stage's screen, where the same windows are compared with them.
namespace {

struct DialogGolden : dialog_test::StyledDialogTest<DialogPictureStyle> {
  void SetUp() override {
    StyledDialogTest::SetUp();
    backend->SetWorkArea({0, 0, 1280, 1024});
  }
  void ExpectPicture(YControl& window, const char* golden) {
    window.ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, golden);
  }
};

TEST_F(DialogGolden, AMessageBoxWithOk) {
  auto box = dialog_pictures::MakeMessageBox(desktop);
  ExpectPicture(*box, "message_box_ok");
}

TEST_F(DialogGolden, AnEditDialogWithInformation) {
  auto dialog = dialog_pictures::MakeDialogWithInformation(desktop);
  ExpectPicture(*dialog, "edit_dialog_with_info");
}

TEST_F(DialogGolden, AnErrorBoxWithClose) {
  auto box = dialog_pictures::MakeErrorBox(desktop);
  ExpectPicture(*box, "error_box_close");
}

TEST_F(DialogGolden, AQuestionWithNoAsTheDefault) {
  auto box = dialog_pictures::MakeReplaceQuestion(desktop);
  ExpectPicture(*box, "question_yes_no");
}

}  // namespace
