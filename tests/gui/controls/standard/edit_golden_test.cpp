/*
 * Draws edits with a fixed style in a real window and compares screenshots with stored pictures.
 * The fixture makes its own style the desktop's default for the length of one test, and Window
 * builds the root control that a test fills with its edits. The tests then set up layout, focus
 * and selection before the shot, because the picture shows whatever state the controls are in at
 * that moment. Shoot captures the root window; the combo-edit test captures the open list instead.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/standard/YComboEdit.h"
#include "gui/controls/standard/YEdit.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/standard/EditGoldenStyle.h"

// The edit's pictures: a multi-line edit with a selection over two rows and the caret; two empty
// single-line edits, the focused one showing only its caret and the other its hint; a combo-edit's
// open list.
namespace {

struct EditGolden : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
  }
  // The window goes first, while the style it was drawn with is still in place. The desktop holds
  // the address of a member of this fixture, so the usual style has to be back before the fixture
  // is destroyed.
  void TearDown() override {
    window.reset();
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  YControl& Window(YSize size) {
    window = std::make_unique<YControl>(desktop, YString("W"));
    KeepHandPlaced(window.get());
    window->SetSize(size);
    // The rectangle's right and bottom are inclusive: a width of 260 gives 100 to 359.
    EXPECT_TRUE(window->CreateNativeWindow({100, 100, 100 + size.width - 1, 100 + size.height - 1}, false));
    window->ShowNativeWindow();
    window->SetFlag(flags::kActive, true);
    return *window;
  }
  void Shoot(const char* name) {
    window->LayoutWindow();
    window->ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    GoldenImages::ExpectMatchesGolden(shot, name);
  }

  EditGoldenStyle golden;
  std::unique_ptr<YControl> window;
};

TEST_F(EditGolden, AMultiLineEditWithATwoRowSelectionAndTheCaret) {
  YControl& root = Window({260, 120});
  auto* edit = new YEdit(&root, YString("Lines"),
                         YString::FromLatin1("The threshold sets where the band starts to act on the signal.\n"
                                             "Ratio and range follow."),
                         false);
  edit->SetMultiLine(true);
  edit->SetLineCount(5);
  edit->Place({10, 10}, {240, 100});
  root.LayoutWindow();
  edit->RebuildLines();
  // The selection below reads row 1, so stop here if wrapping did not produce the rows.
  ASSERT_GE(edit->GetLines().size(), 3u);
  edit->SetFocus();
  // From inside the first row to inside the second; the caret at the moving end.
  edit->SetSelection(4, edit->GetLines()[1].start + 6);
  ASSERT_TRUE(edit->IsCaretShown());
  Shoot("edit_multiline_selection");
}

TEST_F(EditGolden, AnEmptyEditShowsItsHintOnlyWithoutTheFocus) {
  YControl& root = Window({220, 70});
  auto* focused = new YEdit(&root, YString("Focused"), YString(), false);
  focused->SetHintText(YString::FromLatin1("Search"));
  focused->Place({10, 10}, {200, 20});
  auto* unfocused = new YEdit(&root, YString("Unfocused"), YString(), false);
  unfocused->SetHintText(YString::FromLatin1("Search"));
  unfocused->Place({10, 40}, {200, 20});
  root.LayoutWindow();
  focused->SetFocus();
  Shoot("edit_hint_focus");
}

TEST_F(EditGolden, AComboEditWithItsListOpen) {
  YControl& root = Window({220, 40});
  YComboEdit* combo = MakeFilterKindCombo(root);
  root.ShowWindow();
  backend->SetPointerPosition({120, 130});
  combo->OpenDropDown();
  YComboDropDown& list = combo->GetDropDown();
  list.SetSelectedRow(2, false);
  YBitmap shot;
  // The list is captured rather than the root, so Shoot does not fit here.
  ASSERT_TRUE(system->TakeScreenshot(list, shot));
  GoldenImages::ExpectMatchesGolden(shot, "combo_edit_list");
}

}  // namespace
