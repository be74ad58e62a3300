/*
 * Checks what a right-button press on a control does to its parameter: Ctrl without Shift or Alt
 * resets it at once, and the other modifiers tried open a menu whose chosen command is then run.
 * RightButton drives the code with a callback that counts resets, while menus keeps each shown
 * menu and answers with a preset command. The answer has to be set before RightButton, because the
 * choice is acted on within that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/controls/base/ParameterContextMenu.h"
#include "gui/windows/YInputEvent.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace parameter_context_menu_test {

// A help service whose help text cannot be laid out.
struct BrokenHelp : YControlHelpService {
  // Puts itself in as the service while it lives and leaves none behind, rather than the one that
  // was there before.
  BrokenHelp() { SetControlHelpService(this); }
  ~BrokenHelp() { SetControlHelpService(nullptr); }
  void HelpWindowText(YWindowsModule*, std::int32_t, YControl*) override {
    throw YException(YString("Unknown tag (bogus)."));
  }
  void ShowHelpSubWindow(YControl&, YHelpExport&, const YString&, std::int32_t) override {}
};

class BarGesture : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({200, 100});
    host = Add(window, "Bars", {10, 10}, {100, 50});
  }
  void RightButton(std::uint8_t modifiers) {
    ParameterContextMenu::RunRightButton(*host, modifiers, [this] { ++resets; });
  }
  std::vector<std::string> Captions(std::size_t menu) const {
    std::vector<std::string> captions;
    for (const YControlMenuItem& item : menus.shown[menu]) captions.push_back(Narrow(item.caption));
    return captions;
  }

  RecordingMenus menus;
  LogControl* window = nullptr;
  LogControl* host = nullptr;
  int resets = 0;
};

TEST_F(BarGesture, ExactlyCtrlResetsWithoutAMenuAndAnythingElseOpensIt) {
  struct Row {
    const char* what;
    std::uint8_t modifiers;
    bool menu;
  };
  // 0x02 stands for a held mouse button and must not spoil the Ctrl match, whereas Shift or Alt
  // beside Ctrl must.
  const Row rows[] = {
      {"Ctrl", YInputEvent::kControl, false},
      {"Ctrl with a mouse button", static_cast<std::uint8_t>(YInputEvent::kControl | 0x02), false},
      {"Ctrl and Shift", static_cast<std::uint8_t>(YInputEvent::kControl | YInputEvent::kShift), true},
      {"Ctrl and Alt", static_cast<std::uint8_t>(YInputEvent::kControl | YInputEvent::kAlt), true},
      {"none", 0, true},
  };
  for (const Row& row : rows) {
    menus.shown.clear();
    resets = 0;
    // With -1 the menu closes without a choice, so a count of 1 can only come from the direct
    // reset.
    menus.answer = -1;
    RightButton(row.modifiers);
    EXPECT_EQ(menus.shown.size(), row.menu ? 1u : 0u) << row.what;
    EXPECT_EQ(resets, row.menu ? 0 : 1) << row.what;
  }
}

TEST_F(BarGesture, TheMenuOffersHelpOnlyWithAHelpTextAndRunsWhatWasChosen) {
  RecordingHelp help;
  menus.answer = ParameterContextMenu::kDefaultValueCommand;
  RightButton(0);
  EXPECT_EQ(Captions(0), std::vector<std::string>{"Default value"});
  EXPECT_EQ(menus.shown[0][0].icon, 116);
  EXPECT_EQ(Narrow(menus.shown[0][0].help), "Resets the parameter to its default value.");
  EXPECT_EQ(resets, 1);

  // The help text is what adds the second row. The list of shown menus is not cleared in between,
  // so this menu has index 1.
  host->SetHelpText(YString("<name>Step</name> value."));
  menus.answer = ParameterContextMenu::kHelpCommand;
  RightButton(0);
  EXPECT_EQ(Captions(1), (std::vector<std::string>{"Default value", "Help"}));
  EXPECT_EQ(menus.shown[1][1].icon, 30);
  EXPECT_EQ(Narrow(menus.shown[1][1].help), "Displays information about the parameter.");
  ASSERT_EQ(help.opened.size(), 1u);
  EXPECT_EQ(help.opened[0], host) << "the hosting control's help, not a bar's";
  EXPECT_EQ(resets, 1);

  menus.answer = -1;
  RightButton(0);
  EXPECT_EQ(resets, 1) << "closed without a choice";
}

TEST_F(BarGesture, BrokenMarkUpInTheHelpShowsNoWindowAndLosesNothing) {
  // The control has a help text, so Help can be chosen; the exception thrown by the service must
  // then end inside RunRightButton.
  BrokenHelp help;
  host->SetHelpText(YString("<bogus>"));
  menus.answer = ParameterContextMenu::kHelpCommand;
  EXPECT_NO_THROW(RightButton(0));
  EXPECT_EQ(resets, 0);
}

}  // namespace parameter_context_menu_test
