/*
 * Takes the select button through the modal window that its click opens. ClickWith chains timed
 * steps that act on the open editor and returns only after one of them has ended the window.
 * Ending it with modal value 1 keeps the edited colour, while value 2 or closing the window brings
 * the start colour back. Changes travel through the GUI queue, so when a step drains it decides
 * which of them reach the button.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YColorBox.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/windows/YWindowSystem.h"
#include "tests/gui/controls/ColorFixtures.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/OneShot.h"

namespace {

using C = YColorEditor::Component;

YButton* DialogButton(YControl& editor, std::int32_t modalValue) {
  for (YControl* child : editor.GetChildren())
    if (auto* button = dynamic_cast<YButton*>(child); button != nullptr && button->GetModalValue() == modalValue)
      return button;
  return nullptr;
}

struct ColorSelectButtonTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    owner = MakeWindow({200, 100});
    button = new YColorSelectButton(owner, YString("Pick"), YValueLink<std::uint32_t>(kBefore));
    button->Place({10, 10}, {40, 20});
    changes.Watch(button->Events().Changed);
  }
  // Clicks the button; the steps run one after the other inside the window's modal loop.
  void ClickWith(std::vector<std::function<void(YColorEditor&)>> steps) {
    std::vector<std::unique_ptr<OneShot>> shots;
    // The shots are built from the last step to the first, so each can point to its successor, and
    // the unique_ptrs keep those addresses fixed while the vector grows. With three steps the shot
    // for step 0 ends up at the back and is the one started. There must be at least one step, and
    // one has to end the window, or Click does not return.
    for (std::size_t i = steps.size(); i-- > 0;) {
      OneShot* next = shots.empty() ? nullptr : shots.back().get();
      shots.push_back(std::make_unique<OneShot>([this, step = steps[i], next] {
        ASSERT_NE(button->GetOpenEditor(), nullptr);
        step(*button->GetOpenEditor());
        if (next != nullptr) next->Start(20);
      }));
    }
    shots.back()->Start(20);
    button->Click({});
    EXPECT_EQ(button->GetOpenEditor(), nullptr) << "the editor goes with the window";
    DrainGuiQueue();
  }
  // From kBefore this takes red from 0x80 to 0, giving 0xFF0040C0 once the queued change has been
  // drained.
  static void RedTrackerToZero(YColorEditor& editor) { editor.GetTracker(C::kRed)->SetNormalized(0.0, false); }

  static constexpr std::uint32_t kBefore = 0xFF8040C0u;
  LogControl* owner = nullptr;
  YColorSelectButton* button = nullptr;
  ChangeSenders changes;
};

TEST_F(ColorSelectButtonTest, TheWindowOpensWithTheButtonsColourAsStartAndPrevious) {
  ClickWith({[&](YColorEditor& editor) {
    EXPECT_EQ(editor.GetName(), YString("ColorEditor"));
    EXPECT_TRUE(editor.IsWindow());
    EXPECT_EQ(editor.GetOwnerWindow(), owner);
    EXPECT_EQ(backend->Find(YWindowSystem::GetWindowRecord(editor)->window.id)->title, "Select a color");
    EXPECT_EQ(editor.GetColor(), kBefore);
    EXPECT_EQ(editor.GetPreviousColorBox()->GetColor(), kBefore);
    ASSERT_NE(DialogButton(editor, 1), nullptr);
    DialogButton(editor, 2)->Click({});
  }});
  EXPECT_EQ(button->GetColor(), kBefore);
}

TEST_F(ColorSelectButtonTest, LiveChangesShowOnTheButtonAndCancelGivesTheStartBack) {
  ClickWith({
      RedTrackerToZero,
      [&](YColorEditor& editor) {
        // The GUI tick inside the loop, whenever it comes, drains the editor's change.
        DrainGuiQueue();
        EXPECT_EQ(button->GetColor(), 0xFF0040C0u) << "shown while the window is open";
        DialogButton(editor, 2)->Click({});
      },
  });
  EXPECT_EQ(button->GetColor(), kBefore);
  EXPECT_TRUE(button->GetColorLink().IsAssigned());
  // The three changes are the click, the drained live change and the end of the window.
  EXPECT_EQ(changes.senders, std::vector<YControl*>(3, button)) << "one more when the window ends";
}

TEST_F(ColorSelectButtonTest, OkKeepsTheEditedColour) {
  ClickWith({RedTrackerToZero, [&](YColorEditor& editor) {
    DrainGuiQueue();
    DialogButton(editor, 1)->Click({});
  }});
  EXPECT_EQ(button->GetColor(), 0xFF0040C0u);
  EXPECT_EQ(changes.Count(), 3);
}

TEST_F(ColorSelectButtonTest, ClosingTheWindowActsAsCancel) {
  ClickWith({RedTrackerToZero, [&](YColorEditor& editor) { editor.CloseWindow(); }});
  EXPECT_EQ(button->GetColor(), kBefore);
}

TEST_F(ColorSelectButtonTest, AChangeStillQueuedWhenTheWindowEndsNeverReachesTheButton) {
  ClickWith({[&](YColorEditor& editor) {
    // The editor's change waits in the queue when Ok ends the window and the editor goes.
    editor.GetTracker(C::kRed)->SetNormalized(0.0, false);
    DialogButton(editor, 2)->Click({});
  }});
  EXPECT_EQ(button->GetColor(), kBefore);
  EXPECT_EQ(changes.Count(), 2) << "the click and the end, no live change";
}

TEST_F(ColorSelectButtonTest, AClickWhileTheWindowIsOpenOpensNoSecondOne) {
  ClickWith({[&](YColorEditor& editor) {
    const std::size_t windows = desktop->GetChildren().size();
    // This nested click has to return with the same editor still open, and the unchanged number of
    // desktop children shows that no further window was made.
    button->Click({});
    EXPECT_EQ(button->GetOpenEditor(), &editor);
    EXPECT_EQ(desktop->GetChildren().size(), windows);
    DialogButton(editor, 2)->Click({});
  }});
  EXPECT_EQ(button->GetColor(), kBefore);
}

}  // namespace
