/*
 * Exercises the context menu of a parameter: which items it offers, what its commands do and which
 * touches open it. The plug-in builds the items, hands them to the installed view and runs the
 * command whose tag the view returns. A recording view stands in for the real one and answers with
 * a preset tag, while counters on the parameters catch the notifications. Without a view, help
 * falls back to the dialogs and the menu does not open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/system/YGlobalOptions.h"
#include "plugin/base/YParameterMenu.h"
#include "support/EditPlugin.h"
#include "support/StringPrinting.h"

namespace {

// Records what the plug-in's menu would show and answers with a fixed choice.
class RecordingView final : public YParameterMenuView {
 public:
  // Installs itself and keeps the view that was there, which the destructor puts back. The scope
  // of the object therefore decides when a view is present, and several must be destroyed in
  // reverse order.
  RecordingView() : previous(SetParameterMenuView(this)) {}
  ~RecordingView() { SetParameterMenuView(previous); }
  std::int32_t ChooseParameterMenuItem(void* control, const std::vector<YParameterMenuItem>& items) override {
    controls.push_back(control);
    // Keeps only the number of items; their contents are checked through Items().
    shown.push_back(items.size());
    return answer;
  }
  void ShowParameterHelp(YPluginEditorRoot* root, const YString& markup) override {
    helpRoots.push_back(root);
    help.push_back(Printable(markup));
  }
  std::int32_t answer = -1;
  std::vector<void*> controls;
  std::vector<std::size_t> shown;
  std::vector<YPluginEditorRoot*> helpRoots;
  std::vector<std::string> help;
  YParameterMenuView* previous;
};

// Counts the notifications a parameter sends towards the host.
struct SendCounter : YTrackedObject {
  // The comma operator counts the call and then returns 0, whatever the count is.
  std::int32_t OnSend(YParameterRecord&) { return ++sent, 0; }
  std::int32_t sent = 0;
};

// Joins caption, help, tag and icon with bars, so one string comparison covers the whole item.
std::string ItemText(const YParameterMenuItem& item) {
  return Printable(item.caption) + "|" + Printable(item.help) + "|" + std::to_string(item.tag) + "|" +
         std::to_string(item.icon);
}

class ParameterMenuTest : public ::testing::Test {
 protected:
  // Rows A, B, C, D: values 0.9, 0.1, 0.4 (its default), 0.8; defaults 0.2, 0.7, 0.4, 0.5. B has no help.
  ParameterMenuTest() {
    // The callback fills in the four rows while the plug-in is being bound.
    bound = std::make_unique<BoundEditPlugin>(module, [](EditPlugin& plugin) {
      const char* names[] = {"A", "B", "C", "D"};
      const double values[] = {0.9, 0.1, 0.4, 0.8};
      const double defaults[] = {0.2, 0.7, 0.4, 0.5};
      for (std::size_t i = 0; i < 4; ++i) {
        YFormattedParameter& parameter = plugin.AddContinuous(names[i]);
        plugin.values[i] = values[i];
        parameter.Value.Default = defaults[i];
        if (i != 1) parameter.HelpText = YTinyString("<name>Knob</name> turns.");
      }
    });
    // Added after binding, so notifications sent during set-up are not counted.
    for (std::int32_t row = 0; row < 4; ++row) Parameter(row).SendEvent.AddHandler(&counters[row], &SendCounter::OnSend);
  }
  EditPlugin& Plugin() { return *bound->plugin; }
  YParameter& Parameter(std::int32_t row) { return *Plugin().GetRow(row)->parameter; }
  std::vector<std::string> Items(std::int32_t row) {
    std::vector<YParameterMenuItem> items;
    Plugin().GetParameterMenuItems(row, items);
    std::vector<std::string> texts;
    for (const YParameterMenuItem& item : items) texts.push_back(ItemText(item));
    return texts;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  FakeClock clock;
  std::unique_ptr<BoundEditPlugin> bound;
  SendCounter counters[4];
};

TEST_F(ParameterMenuTest, HelpIsOfferedForAParameterWithHelpAndForARowOutsideTheTable) {
  const std::string reset = "Default value|Resets the parameter to its default value.|1|116";
  const std::string help = "Help|Displays information about the parameter.|4|30";
  struct Case {
    std::int32_t row;
    std::vector<std::string> items;
  };
  // Row 1 has no help text and gets the reset item alone. Rows -1 and 4 lie just outside the
  // four-row table and are still offered both items.
  const Case cases[] = {{0, {reset, help}}, {1, {reset}}, {-1, {reset, help}}, {4, {reset, help}}};
  for (const Case& c : cases) EXPECT_EQ(Items(c.row), c.items) << c.row;
}

TEST_F(ParameterMenuTest, ResetGivesEveryParameterOfTheRingItsOwnDefaultAndAlwaysNotifies) {
  // A -> B -> C -> A; D stays out.
  Parameter(0).LinkedNext = &Parameter(1);
  // Links are followed one way, so the last parameter has to point back at the first to close the
  // ring.
  Parameter(1).LinkedNext = &Parameter(2);
  Parameter(2).LinkedNext = &Parameter(0);
  Plugin().ExecuteParameterMenuItem(0, YParameterMenu::kDefaultValueTag, 0);
  // The first three are the parameters' own defaults, not the default of the one clicked. D keeps
  // 0.8 although its default is 0.5.
  const double expected[] = {0.2, 0.7, 0.4, 0.8};
  for (std::int32_t row = 0; row < 4; ++row) {
    EXPECT_DOUBLE_EQ(Plugin().values[std::size_t(row)], expected[row]) << row;
    // C was at its default already and is notified all the same.
    EXPECT_EQ(counters[row].sent, row < 3 ? 1 : 0) << row;
  }
}

TEST_F(ParameterMenuTest, ARingThatNeverComesBackEndsAndARowOutsideTheTableResetsNothing) {
  // A -> B -> C -> B: the walk from A never meets A again.
  Parameter(0).LinkedNext = &Parameter(1);
  Parameter(1).LinkedNext = &Parameter(2);
  Parameter(2).LinkedNext = &Parameter(1);
  // Coming back from this call is itself part of the check: a walk that waited to see A again
  // would go round B and C forever.
  Plugin().ExecuteParameterMenuItem(0, YParameterMenu::kDefaultValueTag, 0);
  EXPECT_DOUBLE_EQ(Plugin().values[0], 0.2);
  EXPECT_DOUBLE_EQ(Plugin().values[1], 0.7);

  for (const std::int32_t row : {-1, 4}) Plugin().ExecuteParameterMenuItem(row, YParameterMenu::kDefaultValueTag, 0);
  // Other commands do nothing either.
  Plugin().ExecuteParameterMenuItem(3, 2, 0);
  // D is at 0.8 with a default of 0.5, so a reset caused by a wrong row or by the unknown tag 2
  // would show here.
  EXPECT_DOUBLE_EQ(Plugin().values[3], 0.8);
  EXPECT_EQ(counters[3].sent, 0);
}

TEST_F(ParameterMenuTest, HelpShowsTheTagSetsThenTheParameterHelp) {
  EXPECT_EQ(Printable(HelpTagSetPrelude()),
            "<tagset name=\"name\"><l1><cred></tagset><tagset name=\"shortcut\"><p><cgreen></tagset>"
            "<tagset name=\"shortcutnop\"><cgreen></tagset><tagset name=\"control\"><cgreen></tagset>"
            "<tagset name=\"value\"><cgreen></tagset><tagset name=\"reference\"><cred><i></tagset>"
            "<tagset name=\"symbol\"><cgreen></tagset><tagset name=\"example\"><i></tagset>"
            "<tagset name=\"range\"><cgreen></tagset><tagset name=\"module\"><b><cred></tagset>");
  const std::string prelude = Printable(HelpTagSetPrelude());
  {
    // The view lives only in this block; once it is gone, the same command must take the dialog
    // path below.
    RecordingView view;
    Plugin().ExecuteParameterMenuItem(0, YParameterMenu::kHelpTag, 0);
    // Row 7 is outside the table, so the prelude is followed by the fallback sentence.
    Plugin().ExecuteParameterMenuItem(7, YParameterMenu::kHelpTag, 0);
    EXPECT_EQ(view.help, (std::vector<std::string>{prelude + "<name>Knob</name> turns.",
                                                   prelude + "There is no help for this control."}));
    // No editor is open: the box has no root.
    EXPECT_EQ(view.helpRoots, (std::vector<YPluginEditorRoot*>{nullptr, nullptr}));
  }
  // Without a view the text goes to the plug-in's dialogs.
  Plugin().ExecuteParameterMenuItem(0, YParameterMenu::kHelpTag, 0);
  EXPECT_EQ(dialogs.Get().back(), "Help: " + prelude + "<name>Knob</name> turns.");
}

TEST_F(ParameterMenuTest, TheMenuRunsTheChosenCommandAndClosingItRunsNone) {
  // Only the address matters: it is passed through to the view as the control, and nothing reads
  // the value.
  int control = 0;
  EXPECT_FALSE(Plugin().ShowParameterMenu(0, &control)) << "no view installed";
  RecordingView view;
  EXPECT_FALSE(Plugin().ShowParameterMenu(0, nullptr)) << "no control to show it at";
  struct Case {
    std::int32_t answer;
    double value;
  };
  // Closed without a choice, then "Default value".
  const Case cases[] = {{-1, 0.9}, {YParameterMenu::kDefaultValueTag, 0.2}};
  // The order matters: the closed menu has to find 0.9 untouched, and the second case then resets
  // it to 0.2.
  for (const Case& c : cases) {
    view.answer = c.answer;
    EXPECT_TRUE(Plugin().ShowParameterMenu(0, &control));
    EXPECT_DOUBLE_EQ(Plugin().values[0], c.value) << c.answer;
  }
  EXPECT_EQ(view.controls, (std::vector<void*>{&control, &control}));
  // Two items each time, because row 0 has help besides the reset.
  EXPECT_EQ(view.shown, (std::vector<std::size_t>{2, 2}));
}

TEST_F(ParameterMenuTest, ARightReleaseOnTheControlOpensTheMenuOnlyWithTheModifiersTheOptionAsks) {
  RecordingView view;
  int control = 0;
  struct Case {
    bool modifiedOption;
    std::uint8_t modifiers;
    std::int32_t type;
    bool opens;
  };
  // With the option off, a plain right release opens the menu and one with Ctrl does not. With it
  // on, a modifier is required, and Shift will do. Pressing the button does not open it.
  const Case cases[] = {
      {false, 0, YParameterTouch::RightUp, true},
      {false, YParameterTouch::Ctrl, YParameterTouch::RightUp, false},
      {true, YParameterTouch::Shift, YParameterTouch::RightUp, true},
      {true, 0, YParameterTouch::RightUp, false},
      {false, 0, YParameterTouch::RightDown, false},
  };
  for (const Case& c : cases) {
    // The option is global to the process, so it is set for each case and put back to false at the
    // end; otherwise later tests would inherit it.
    GetGlobalOptions().modifiedRightClick = c.modifiedOption;
    YParameterTouch touch;
    touch.type = c.type;
    touch.modifiers = c.modifiers;
    touch.control = &control;
    YParameterGestureRecord record;
    record.parameter = &Parameter(2);
    record.touch = &touch;
    // The view collects across all cases, so each one is judged by the growth of the list.
    const std::size_t before = view.shown.size();
    Parameter(2).FireGesture(record);
    EXPECT_EQ(view.shown.size() - before, c.opens ? 1u : 0u) << int(c.modifiers);
    // Opening the menu overwrites the touch's type with Consumed, which is why the touch is built
    // anew for each case.
    EXPECT_EQ(touch.type == YParameterTouch::Consumed, c.opens) << int(c.modifiers);
  }
  GetGlobalOptions().modifiedRightClick = false;
  // A touch is no gesture: the host heard of none.
  EXPECT_TRUE(bound->host.log.empty());
}

}  // namespace
