#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/windows/YTimer.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/dialogs/DialogPictureStyle.h"
#include "tests/gui/controls/dialogs/DialogPictures.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The framework's dialogs as real X11 windows: their pictures equal the software drawer's goldens,
// an XTest click on "Ok" ends their modal run with 1 and text typed through XTest comes back only
// on Ok.
namespace {

struct DialogScript : YTimer {
  DialogScript(std::function<void()> body, std::uint32_t delay) : body(std::move(body)) { Start(delay); }
  void Fire() override {
    Stop();
    body();
  }
  std::function<void()> body;
};

class X11Dialogs : public X11StyledTest<DialogPictureStyle> {
 protected:
  // Runs the window modally; meanwhile reads its picture (from the server, or from its OpenGL
  // frame when it draws through OpenGL) and clicks the Ok button with XTest. The modal result.
  std::int32_t RunAndClickOk(YControl& window, YButton& ok) {
    DialogScript script(
        [&] {
          const YSize size = window.GetSize();
          screen.SetSize(size);
          withOpenGL = system->GetWindowRecord(window)->openGL != nullptr;
          read = withOpenGL ? system->TakeScreenshot(window, screen)
                            : backend->ReadWindowPixels(system->GetWindowRecord(window)->window.id,
                                                        YBitmapWriter(screen).Pixels(), size.width, size.height);
          const YPoint at = window.GetScreenPosition();
          const YPoint button = ok.GetWindowPosition();
          input.MovePointer(at.x + button.x + 5, at.y + button.y + 5);
          input.Click(1);
        },
        500);
    return RunModal(window);
  }

  YBitmap screen;
  bool read = false;
  bool withOpenGL = false;
};

TEST_F(X11Dialogs, AMessageBoxShowsAsTheGoldenAndAClickOnOkGivesOne) {
  ASSERT_TRUE(style.loaded);
  auto box = dialog_pictures::MakeMessageBox(desktop);
  EXPECT_EQ(RunAndClickOk(*box, *box->GetButton(0)), 1);
  ASSERT_TRUE(read);
  ExpectScreenMatchesGolden(screen, "message_box_ok");
}

TEST_F(X11Dialogs, AnEditDialogWithInformationShowsAsTheGoldenAndAClickOnOkGivesOne) {
  ASSERT_TRUE(style.loaded);
  auto dialog = dialog_pictures::MakeDialogWithInformation(desktop);
  EXPECT_EQ(RunAndClickOk(*dialog, *dialog->GetOkButton()), 1);
  ASSERT_TRUE(read);
  ExpectScreenMatchesGolden(screen, "edit_dialog_with_info");
}

TEST_F(X11Dialogs, TheErrorBoxAndTheQuestionShowAsTheirGoldensAndAnswerTheirButtons) {
  ASSERT_TRUE(style.loaded);
  auto error = dialog_pictures::MakeErrorBox(desktop);
  EXPECT_EQ(RunAndClickOk(*error, *error->GetButton(0)), 1);
  ASSERT_TRUE(read);
  ExpectScreenMatchesGolden(screen, "error_box_close");
  auto question = dialog_pictures::MakeReplaceQuestion(desktop);
  EXPECT_EQ(RunAndClickOk(*question, *question->GetButton(1)), 4) << "No";
  ASSERT_TRUE(read);
  ExpectScreenMatchesGolden(screen, "question_yes_no");
}

TEST_F(X11Dialogs, TheOpenGLDrawerShowsTheDialogsWithinOneStep) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  ASSERT_TRUE(style.loaded);
  GetGPUSettings().enable = 1;
  auto error = dialog_pictures::MakeErrorBox(desktop);
  EXPECT_EQ(RunAndClickOk(*error, *error->GetButton(0)), 1);
  if (!withOpenGL) GTEST_SKIP() << "no OpenGL on this display";
  ASSERT_TRUE(read);
  // The back bitmap goes through a texture: one step of rounding per channel at most.
  ExpectScreenMatchesGolden(screen, "error_box_close", 1, "error_box_close-opengl");
  auto question = dialog_pictures::MakeReplaceQuestion(desktop);
  EXPECT_EQ(RunAndClickOk(*question, *question->GetButton(1)), 4) << "No";
  ASSERT_TRUE(withOpenGL);
  ASSERT_TRUE(read);
  ExpectScreenMatchesGolden(screen, "question_yes_no", 1, "question_yes_no-opengl");
  auto dialog = dialog_pictures::MakeDialogWithInformation(desktop);
  EXPECT_EQ(RunAndClickOk(*dialog, *dialog->GetOkButton()), 1);
  ASSERT_TRUE(withOpenGL);
  ASSERT_TRUE(read);
  ExpectScreenMatchesGolden(screen, "edit_dialog_with_info", 1, "edit_dialog_with_info-opengl");
}

TEST_F(X11Dialogs, TextTypedThroughXTestComesBackOnlyOnOk) {
  ASSERT_TRUE(style.loaded);
  for (const char* pressed : {"Ok", "Cancel"}) {
    SCOPED_TRACE(pressed);
    YString text = YString::Literal("Low shelf");
    // The whole text comes selected: the typed keys replace it.
    DialogScript type(
        [&] {
          for (const char* key : {"k", "i", "c", "k"}) {
            input.Key(key, true);
            input.Key(key, false);
          }
        },
        500);
    DialogScript press(
        [&] {
          YControl* dialog = dialog_test::NewestWindow();
          YControl* button = dialog_test::FindNamed(dialog, pressed);
          ASSERT_NE(button, nullptr);
          const YPoint at = dialog->GetScreenPosition();
          const YPoint inside = button->GetWindowPosition();
          input.MovePointer(at.x + inside.x + 5, at.y + inside.y + 5);
          input.Click(1);
        },
        1000);
    const bool ok = std::string(pressed) == "Ok";
    EXPECT_EQ(ShowEditDialogMultiLine(desktop, YString::Literal("Band name"), text, true, nullptr, false), ok);
    EXPECT_EQ(Printable(text), ok ? "kick" : "Low shelf");
  }
}

}  // namespace
