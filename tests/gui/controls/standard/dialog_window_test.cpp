#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YCheckBoxGroup.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/windows/YTimer.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"

// A dialog of three radio check boxes over an Ok / Cancel row: painted by the software drawer into
// the golden, and run modally in a real X11 window in the Xvfb stage, where a click on "Ok" and
// the Enter key end it.
namespace {

// Paints the looks the dialog needs, so the picture shows faces, boxes and their states.
struct DialogStyle : TextStyle {
  bool PaintLook(YStyledControl& styled, YDrawer& drawer) override {
    auto& control = dynamic_cast<YControl&>(styled);
    const YRect& frame = control.GetFrameRect();
    switch (control.GetControlType()) {
      case 8: {
        const bool down = (control.GetDrawState() & YControl::kDrawPressed) != 0;
        drawer.FillRectangle(frame, down ? 0xFF305070u : 0xFF404850u, 1);
        if (control.GetFontIndex() == 1)
          drawer.FillRectangle({frame.left, frame.bottom - 1, frame.right, frame.bottom}, 0xFF40C0FFu, 1);
        return true;
      }
      case 10: {
        const std::int32_t middle = (frame.top + frame.bottom) / 2;
        const YRect box{frame.left + 2, middle - 6, frame.left + 13, middle + 5};
        drawer.FillRectangle(box, 0xFF808890u, 1);
        if (control.IsSwitchedOn())
          drawer.FillRectangle({box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, 0xFF40C0FFu, 1);
        return true;
      }
      default: {
        // The whole window: its frame is only what its layouts left over.
        const YSize size = control.GetSize();
        drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, 0xFF181C20u, 1);
        return true;
      }
    }
  }
};

struct Dialog {
  std::unique_ptr<YControl> window;
  YCheckBoxGroup group;
  YButton* ok = nullptr;
  YButton* cancel = nullptr;
  std::int32_t okActions = 0;
};

struct ActionCount : YTrackedObject {
  std::int32_t* count = nullptr;
  std::int32_t Counted(YControlEventArgs&) { return ++*count, 0; }
};

constexpr YSize kDialogSize{240, 150};

void BuildDialog(Dialog& dialog, ActionCount& actions, YControl* desktop, YPoint at) {
  dialog.window = std::make_unique<YControl>(desktop, YString("Dialog"));
  YControl& window = *dialog.window;
  KeepHandPlaced(&window);
  window.SetSize(kDialogSize);
  ASSERT_TRUE(window.CreateNativeWindow({at.x, at.y, at.x + kDialogSize.width - 1, at.y + kDialogSize.height - 1},
                                        false));
  auto* boxes = new YSideLayout(&window, YSideLayout::kLeft);
  const char* names[] = {"Low shelf", "Peak", "High shelf"};
  for (std::int32_t i = 0; i < 3; ++i) {
    YCaptionRef caption(YString::FromLatin1(names[i]), YCaption::kSingleLineCentred);
    caption.Edit().SetBorders({20, 0});
    auto* box = new YCheckBox(&window, YString::FromLatin1(names[i]), caption, YBoolRef::Value(i == 1 ? 1 : 0));
    box->SetMinimalClientSize({120, 22});
    boxes->AddControl(*box);
    dialog.group.Add(box);
  }
  dialog.cancel = window.AddOkButton(0, &dialog.ok);
  for (YButton* button : {dialog.ok, dialog.cancel}) button->SetMinimalClientSize({70, 24});
  actions.count = &dialog.okActions;
  dialog.ok->AddActionHandler(&actions, &ActionCount::Counted);
  window.LayoutWindow();
}

struct DialogWindowGolden : ControlTest {
  DialogStyle dialogStyle;
};

TEST_F(DialogWindowGolden, CheckBoxGroupOverAnOkCancelRow) {
  ASSERT_TRUE(dialogStyle.loaded);
  desktop->SetDefaultStyle(&dialogStyle);
  Dialog dialog;
  ActionCount actions;
  BuildDialog(dialog, actions, desktop, {100, 100});
  ASSERT_NE(dialog.window, nullptr);
  dialog.window->ShowWindow();
  // The row took the bottom edge of the whole dialog, below the boxes.
  EXPECT_GT(dialog.ok->GetPosition().y, dialog.group.GetBoxes().back()->GetPosition().y);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*dialog.window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "dialog_check_boxes_ok_cancel");
  dialog.window.reset();
  desktop->SetDefaultStyle(&style);
}

// Runs the body once from the modal loop, a little after it started.
struct Later : YTimer {
  explicit Later(std::function<void()> body, std::uint32_t delay) : body(std::move(body)) { Start(delay); }
  void Fire() override {
    Stop();
    body();
  }
  std::function<void()> body;
};

using X11DialogWindow = X11StyledTest<DialogStyle>;

TEST_F(X11DialogWindow, ARealClickOnOkAndTheEnterKeyEndTheDialogWithOne) {
  ASSERT_TRUE(style.loaded);
  {
    const YPoint at{80, 70};
    Dialog dialog;
    ActionCount actions;
    BuildDialog(dialog, actions, desktop, at);
    ASSERT_NE(dialog.window, nullptr);
    YControl& window = *dialog.window;

    YBitmap screen(kDialogSize);
    bool read = false;
    Later script(
        [&] {
          read = backend->ReadWindowPixels(system->GetWindowRecord(window)->window.id, YBitmapWriter(screen).Pixels(),
                                           kDialogSize.width, kDialogSize.height);
          const YPoint ok = dialog.ok->GetWindowPosition();
          input.MovePointer(at.x + ok.x + 10, at.y + ok.y + 10);
          input.Click(1);
        },
        400);
    EXPECT_EQ(window.ShowModal(), 1);
    EXPECT_EQ(dialog.okActions, 1) << "the action ran before the dialog ended";
    ASSERT_TRUE(read);
    ExpectScreenMatchesGolden(screen, "dialog_check_boxes_ok_cancel");

    // The end message of the first run is still queued when its loop stops on the result; the
    // window system's own loop takes it before the dialog is shown again.
    Settle(100);
    // Enter, with the focus on no control that takes it, presses the default button.
    window.SetFocus();
    Later enter(
        [&] {
          input.Key("Return", true);
          input.Key("Return", false);
        },
        300);
    EXPECT_EQ(window.ShowModal(), 1);
    EXPECT_EQ(dialog.okActions, 2);
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

}  // namespace
