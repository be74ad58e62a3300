#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/standard/YComboEdit.h"
#include "gui/controls/standard/YEdit.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/EditFixtures.h"
#include "tests/gui/controls/standard/EditGoldenStyle.h"
#include "tests/support/ChildProcess.h"

// The edits under a real X server: the CLIPBOARD selection between two edits of ours and with
// another client (xclip), and the combo-edit's list on the screen with both drawers.
namespace {

bool HasProgram(const char* name) {
  const std::string path = std::string("/usr/bin/") + name;
  return access(path.c_str(), X_OK) == 0;
}

class X11Edit : public X11StyledTest<EditGoldenStyle> {
 protected:
  YControl& Window(YSize size) {
    window = std::make_unique<YControl>(desktop, YString("W"));
    KeepHandPlaced(window.get());
    window->SetSize(size);
    EXPECT_TRUE(window->CreateNativeWindow({60, 60, 60 + size.width - 1, 60 + size.height - 1}, false));
    return *window;
  }
  // Runs the program to its end while the window system answers the X server.
  std::string RunPumping(std::vector<std::string> arguments, std::string input = {}) {
    ChildProcess child(std::move(arguments), std::move(input));
    EXPECT_TRUE(PumpMessagesUntil(*system, [&] { return child.IsDone(); }, 5000));
    return child.GetOutput();
  }
  void TearDown() override {
    window.reset();
    X11StyledTest::TearDown();
  }
  // The combo-edit's list open on the screen with the drawing mode (0 software, 1 OpenGL), its
  // picture against the headless golden.
  void ShowComboList(std::int32_t drawing) {
    ASSERT_TRUE(style.loaded);
    GetGPUSettings().enable = drawing;
    YControl& root = Window({220, 40});
    YComboEdit* combo = MakeFilterKindCombo(root);
    root.ShowWindow();
    ASSERT_TRUE(ShowsUp(root));
    input.MovePointer(400, 300);
    Settle(100);
    combo->OpenDropDown();
    YComboDropDown& list = combo->GetDropDown();
    ASSERT_TRUE(ShowsUp(list));
    // Away from the list, so hovering selects nothing, then the row of the golden.
    input.MovePointer(900, 900);
    Settle(100);
    list.SetSelectedRow(2, false);
    list.UpdateWindowNow();
    Settle(200);
    if (drawing == 0) {
      const YSize size = list.GetSize();
      YBitmap screen(size);
      ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(list)->window.id, YBitmapWriter(screen).Pixels(),
                                            size.width, size.height));
      ExpectScreenMatchesGolden(screen, "combo_edit_list", 0, "combo_edit_list_x11");
    } else if (system->GetWindowRecord(list)->openGL != nullptr) {
      // The back bitmap goes through a texture: one step of rounding per channel at most.
      YBitmap screen;
      ASSERT_TRUE(system->TakeScreenshot(list, screen));
      ExpectScreenMatchesGolden(screen, "combo_edit_list", 1, "combo_edit_list_opengl");
    } else {
      GTEST_SKIP() << "no OpenGL on this display";
    }
  }
  std::unique_ptr<YControl> window;
};

TEST_F(X11Edit, TextCrossesTheClipboardBetweenEditsAndWithAnotherClient) {
  ASSERT_TRUE(style.loaded);
  if (!HasProgram("xclip")) GTEST_SKIP() << "no xclip (tools/ensure_packages.sh installs it)";
  YControl& root = Window({300, 100});
  const std::string greeting = "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC";
  auto* source = new YEdit(&root, YString("Source"), Utf8(greeting), false);
  source->Place({10, 10}, {280, 20});
  auto* target = new YEdit(&root, YString("Target"), YString(), false);
  target->Place({10, 40}, {280, 20});
  auto* other = new YEdit(&root, YString("Other"), YString(), false);
  other->Place({10, 70}, {280, 20});
  root.LayoutWindow();
  root.ShowWindow();
  ASSERT_TRUE(ShowsUp(root));

  source->SetSelection(0, source->GetText().GetLength());
  ASSERT_TRUE(source->CopyToClipboard());
  target->PasteFromClipboard();
  EXPECT_EQ(ToUtf8(target->GetText()), greeting);
  EXPECT_EQ(RunPumping({"xclip", "-o", "-selection", "clipboard"}), greeting) << "another client reads our copy";
  EXPECT_EQ(RunPumping({"xclip", "-o", "-selection", "clipboard", "-target", "STRING"}), "Gr\xFC\xDF" "e ??")
      << "the 8-bit form, with '?' for what Latin-1 lacks";

  // xclip owns the selection until it served one request.
  const std::string theirs = "Kelvory \xC3\xA9t\xC3\xA9";
  ChildProcess owner({"xclip", "-selection", "clipboard", "-i", "-quiet", "-loops", "1"}, theirs);
  // Until xclip took the selection over, a paste reads our own copy.
  EXPECT_TRUE(PumpMessagesUntil(*system, [&] {
    other->SetText(YString());
    other->PasteFromClipboard();
    return ToUtf8(other->GetText()) != greeting || owner.IsDone();
  }, 3000));
  EXPECT_EQ(ToUtf8(other->GetText()), theirs);
  EXPECT_TRUE(PumpMessagesUntil(*system, [&] { return owner.IsDone(); }, 3000));
}

TEST_F(X11Edit, TheComboListShowsTheGoldenWithTheSoftwareDrawer) { ShowComboList(0); }

TEST_F(X11Edit, TheComboListShowsTheGoldenWithTheOpenGLDrawerWithinOneStep) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  ShowComboList(1);
}

}  // namespace
