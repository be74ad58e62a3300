/*
 * Checks the row of buttons that a control adds for itself: which button is the default, what
 * value each returns, where the row stands among the layouts, and when a wide caption is taken.
 * AddOkButton makes an Ok and a Cancel button, returns Cancel and hands out Ok through its pointer
 * argument. The default buttons are gathered in the top window, even when the row belongs to a
 * child of it.
 */
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "tests/support/StringPrinting.h"

namespace {

// Writes each button as caption=value with a star for the default, as in "Ok=1* Cancel=2".
// Children that are not buttons are skipped, so labels or panels would not disturb the text.
std::string Row(YControl& control) {
  std::string text;
  for (const YControl* child : control.GetChildren()) {
    const auto* button = dynamic_cast<const YButton*>(child);
    if (button == nullptr) continue;
    YCaptionRef caption = const_cast<YButton*>(button)->GetCaption(nullptr, {});
    text += (text.empty() ? "" : " ") + Printable(caption.GetText()) + "=" + std::to_string(button->GetModalValue());
    if ((button->GetStyleFlags() & YButton::kDefaultButton) != 0) text += "*";
  }
  return text;
}

class DialogButtonsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200});
  }
  LogControl* window = nullptr;
};

TEST_F(DialogButtonsTest, TheSelectorChoosesTheDefaultButton) {
  struct Case {
    std::int32_t selector;
    const char* row;
  };
  // Selector 0 makes Ok the default and 1 makes Cancel; with any other number tried here, neither
  // is.
  const Case cases[] = {{0, "Ok=1* Cancel=2"}, {1, "Ok=1 Cancel=2*"}, {2, "Ok=1 Cancel=2"}, {-1, "Ok=1 Cancel=2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    LogControl dialog(window, "D", &log);
    YButton* ok = nullptr;
    YButton* cancel = dialog.AddOkButton(c.selector, &ok);
    EXPECT_EQ(Row(dialog), c.row);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(cancel->GetModalValue(), 2);
    EXPECT_EQ(ok->GetMinimalClientSize().height, 24);
    EXPECT_EQ(window->DefaultButtons().size(), c.selector == 0 || c.selector == 1 ? 1u : 0u);
    // The window outlives the dialog of each case, so its list is emptied for the next case to
    // count only its own button.
    window->DefaultButtons().clear();
  }
  LogControl closing(window, "C", &log);
  closing.AddCloseButton();
  EXPECT_EQ(Row(closing), "Close=1*");
}

TEST_F(DialogButtonsTest, TheRowGoesBeforeTheOlderLayoutsAndHoldsTheButtons) {
  auto* body = new YSideLayout(window, YSideLayout::kTop);
  YButton* cancel = window->AddOkButton(0);
  const std::vector<YLayout*>& layouts = window->GetLayouts();
  ASSERT_EQ(layouts.size(), 2u);
  // The button row is put in at index 0, pushing the older layout to 1, and the older layout
  // receives none of the buttons.
  EXPECT_EQ(layouts[1], body);
  const auto* row = dynamic_cast<const YSideLayout*>(layouts[0]);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetDirection(), YSideLayout::kBottom);
  ASSERT_EQ(row->GetControls().size(), 2u);
  EXPECT_EQ(row->GetControls()[1], cancel);
  EXPECT_TRUE(body->GetControls().empty());
}

TEST_F(DialogButtonsTest, AWideCaptionIsTakenOnlyWhenItShowsSomething) {
  struct Case {
    const char* name;
    YCaptionRef wide;
    const char* taken;
    bool set;
  };
  YCaptionRef icon;
  icon.Edit().SetStdIcon(30);
  // The last two cases both yield no text, so it is the icon flag and the placement that tell a
  // caption that was taken from one that was ignored.
  const Case cases[] = {
      {"text", YCaptionRef("Accept the changes", YCaption::kSingleLineCentred), "Accept the changes", true},
      {"an icon without text", icon, "", true},
      {"empty", YCaptionRef(), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogControl dialog(window, "D", &log);
    YButton* ok = nullptr;
    dialog.AddOkButton(2, &ok, &c.wide);
    const YCaptionRef taken = ok->GetWideCaption();
    EXPECT_EQ(Printable(taken.GetText()), c.taken);
    EXPECT_EQ(taken.Get().HasFlags(YCaption::kHasIcon), c.wide.Get().HasFlags(YCaption::kHasIcon));
    // A caption the button took is centred; the one it was born with is not yet.
    EXPECT_EQ(taken.Get().ContentPlacement == 0, c.set);
  }
}

}  // namespace
