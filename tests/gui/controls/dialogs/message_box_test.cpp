/*
 * Checks the message boxes, the help viewer and the framework's dialogs for their layout, buttons,
 * answers and effect on the busy cursor. Boxes built directly are inspected without a modal run.
 * The functions that show a box block until it ends, so a WhileModal script is prepared first; it
 * copies what the box shows into local variables and then ends the run with a button or a close.
 * FrameworkDialogsTest adds a YFrameworkDialogs object and a diagnostic sink, and reaches the
 * boxes through the functions and the service that lower layers call.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/system/Diagnostics.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/controls/dialogs/MessageBoxes.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/dialogs/YFrameworkDialogs.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/dialogs/YModalRun.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YStatic.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "values/editing/YDialogService.h"

namespace {

using namespace dialog_test;

class MessageBoxTest : public StyledDialogTest<TextStyle> {
 protected:
  // Presses the named button of the newest window from inside the modal run.
  static void Press(const std::string& name) {
    // The newest window is looked up anew at each call, so the box meant has to be the last one
    // opened. If the button is missing, the assertion leaves this helper alone and the script goes
    // on.
    auto* button = dynamic_cast<YButton*>(FindNamed(NewestWindow(), name));
    ASSERT_NE(button, nullptr) << name;
    button->Click({0, 0});
  }

};

TEST_F(MessageBoxTest, ALongMessageWrapsWithinEightHundredUnitsAndAShortOneKeepsItsWidth) {
  std::string longText;
  // 40 sentences of 42 characters make 1680 characters, too many for a single line within
  // kMaxWidth.
  for (int i = 0; i < 40; ++i) longText += "The band's threshold is above the signal. ";
  YMessageBox wide(desktop, Latin("Info"), YCaptionRef(Latin(longText.c_str()), YCaption::kSingleLineCentred), {}, 1, 0);
  YMessageBox narrow(desktop, Latin("Info"), YCaptionRef("Saved.", YCaption::kSingleLineCentred), {}, 1, 0);
  YMessageBox line(desktop, Latin("Info"), YCaptionRef("The preset was saved to the user folder.", 24), {}, 1, 0);
  // These boxes are not shown, so the layout is asked for here, before their sizes are read.
  for (YMessageBox* box : {&wide, &narrow, &line}) box->LayoutWindow();
  YStatic* info = wide.GetInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Printable(info->GetName()), "Info");
  EXPECT_EQ(info->GetCaptionRef()->GetAlignment(), 0x08) << "single line centred became wrapping";
  EXPECT_EQ(info->GetCaptionRef()->Get().ContentPlacement, 0) << "centred both ways";
  // Wrapped within the limit into many lines, and no wider than those lines: a unit less would
  // take another line.
  const std::int32_t lineHeight = line.GetInfo()->GetSize().height;
  const std::int32_t textWidth = info->GetSize().width;
  EXPECT_LE(textWidth, YMessageBox::kMaxWidth);
  // The window adds a margin of 10 on either side of the text: a text 600 wide makes a window 620
  // wide.
  EXPECT_EQ(wide.GetSize().width, textWidth + 2 * 10);
  EXPECT_GT(info->GetSize().height, 5 * lineHeight);
  {
    // Shows that the width is the smallest one for its number of lines. The variable lines holds a
    // height, not a count: it must be the same at kMaxWidth and at the chosen width, and grow as
    // soon as the width is one less.
    YMeasuringDrawer measuring(wide);
    const YCaptionRef& wrapped = *info->GetCaptionRef();
    const std::int32_t lines = YCaption::GetHeightForWidth(wrapped, measuring.Get(), YMessageBox::kMaxWidth);
    EXPECT_EQ(YCaption::GetHeightForWidth(wrapped, measuring.Get(), textWidth), lines);
    EXPECT_GT(YCaption::GetHeightForWidth(wrapped, measuring.Get(), textWidth - 1), lines);
  }
  // A shorter message is one line as wide as itself; a very short one gets the least width.
  EXPECT_LT(line.GetInfo()->GetSize().width, YMessageBox::kMaxWidth);
  // Being above the least width of 150 shows that this width comes from the text and not from the
  // minimum that the box with "Saved." gets.
  EXPECT_GT(line.GetInfo()->GetSize().width, 150);
  EXPECT_EQ(line.GetSize().width, line.GetInfo()->GetSize().width + 2 * 10);
  EXPECT_EQ(narrow.GetInfo()->GetSize().width, 150);
  EXPECT_EQ(narrow.GetInfo()->GetSize().height, lineHeight);
}

TEST_F(MessageBoxTest, ButtonsAreNamedInOrderAndOnlyADefaultIndexInsideMakesADefault) {
  // The count is brought into the range 1 to 8: 12 gives 8 buttons and 0 gives 1. The default
  // index is not adjusted: with 3 buttons the valid ones are 0 to 2, so 3 makes no default, and
  // neither does -1.
  const struct {
    std::int32_t count, defaultIndex, buttons, expectedDefault;
  } cases[] = {{1, 0, 1, 0}, {3, 2, 3, 2}, {3, 3, 3, -1}, {2, -1, 2, -1}, {12, 0, 8, 0}, {0, 0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " default " << c.defaultIndex);
    YMessageBox box(desktop, Latin("Question"), YCaptionRef("?", YCaption::kSingleLineCentred), {}, c.count,
                    c.defaultIndex);
    // Fatal, because the loop below follows the pointer of each expected button.
    ASSERT_EQ(box.GetButtonCount(), c.buttons);
    EXPECT_EQ(box.GetButton(c.buttons), nullptr);
    for (std::int32_t i = 0; i < c.buttons; ++i) {
      YButton* button = box.GetButton(i);
      EXPECT_EQ(Printable(button->GetName()), "Button" + std::to_string(i));
      // A box built directly gives each button the value 1, so this value alone does not tell
      // which one was pressed. The question with Yes and No further down has 3 and 4 instead.
      EXPECT_EQ(button->GetModalValue(), 1);
      const bool isDefault = (button->GetStyleFlags() & YButton::kDefaultButton) != 0;
      // No index equals -1, so in the rows without a default each button must lack both the
      // default style and the focus.
      EXPECT_EQ(isDefault, i == c.expectedDefault);
      EXPECT_EQ(button->HasFocus(), i == c.expectedDefault);
    }
  }
}

TEST_F(MessageBoxTest, TheThreeButtonQuestionAnswersTheButtonPressed) {
  for (std::int32_t pressed = 0; pressed < 3; ++pressed) {
    std::string title;
    WhileModal script([&] {
      title = Printable(NewestWindow()->GetCaptionText());
      Press("Button" + std::to_string(pressed));
    });
    // The answer counts from 1: pressing Button0 gives 1 and pressing Button2 gives 3.
    const std::int32_t answer =
        ShowQuestionWithThreeButtons(desktop, YCaptionRef("Keep the changes?", YCaption::kSingleLineCentred),
                                     Latin("Yes"), Latin("No"), Latin("Later"), 0, YString());
    EXPECT_EQ(answer, pressed + 1);
    EXPECT_EQ(title, "Question");
  }
  // Closing gives 2, the same number that pressing the second button gave above, so a caller
  // cannot tell the two apart.
  WhileModal closed([] { NewestWindow()->CloseWindow(); });
  EXPECT_EQ(ShowQuestionWithThreeButtons(desktop, YCaptionRef("?", YCaption::kSingleLineCentred), Latin("A"),
                                         Latin("B"), Latin("C"), 1, Latin("Bands")),
            2)
      << "closing the window answers what the modal run returned";
}

// What each box shows and answers, read from inside its modal run: title, symbol, buttons with
// their captions and modal values, the default, Escape, and the busy cursor around it.
TEST_F(MessageBoxTest, EachBoxHasItsTitleSymbolButtonsAndAnswer) {
  enum Kind { kError, kInformation, kQuestionYes, kQuestionNo };
  // The values are the modal values of the buttons in order: 1 for a lone Close, 3 for Yes and 4
  // for No. The two questions differ in their default, which the script presses, so the first must
  // answer true and the second false.
  const struct {
    Kind kind;
    const char* title;
    const char* shownTitle;
    std::uint32_t symbol;
    std::vector<std::string> captions;
    std::vector<std::int32_t> values;
    std::int32_t defaultIndex;
    bool closesOnEscape;
    bool closeIcon;
  } cases[] = {
      {kError, "", "Error", 4, {"Close"}, {1}, 0, true, true},
      {kError, "Preset", "Preset", 4, {"Close"}, {1}, 0, true, true},
      {kInformation, "", "Information", 2, {"Close"}, {1}, 0, true, false},
      {kQuestionYes, "", "Question", 3, {"Yes", "No"}, {3, 4}, 0, false, false},
      {kQuestionNo, "Replace", "Replace", 3, {"Yes", "No"}, {3, 4}, 1, false, false},
  };
  YWindows* manager = YWindows::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shownTitle);
    // Begun before each box so that there is a busy cursor to suspend: the script must see -1 and
    // the code after the call 1. The matching end at the bottom of the loop lets the next case
    // start from the same state.
    manager->BeginBusyCursor();
    std::string title;
    std::uint32_t symbol = 0;
    std::vector<std::string> captions;
    std::vector<std::int32_t> values;
    // The start values match no expected result: a defaultIndex of -1 remains if no button has
    // both the default style and the focus, and a cursor of 0 remains if the script did not get
    // that far.
    std::int32_t defaultIndex = -1, cursor = 0;
    bool closesOnEscape = true, closeIcon = false;
    WhileModal script([&] {
      auto* box = dynamic_cast<YMessageBox*>(NewestWindow());
      // Leaves the script, not the test, so the comparisons after the call still run and report
      // what was not read.
      ASSERT_NE(box, nullptr);
      title = Printable(box->GetCaptionText());
      symbol = box->GetSymbol().Get().IconId;
      closesOnEscape = box->HasFlag(flags::kCloseOnEscape);
      cursor = manager->GetBusyCursor();
      for (std::int32_t i = 0; i < box->GetButtonCount(); ++i) {
        YButton* button = box->GetButton(i);
        captions.push_back(Printable(YCaption::GetText(*button->GetCaptionRef())));
        values.push_back(button->GetModalValue());
        if ((button->GetStyleFlags() & YButton::kDefaultButton) != 0 && button->HasFocus()) defaultIndex = i;
      }
      const YCaption& first = box->GetButton(0)->GetCaptionRef()->Get();
      // All three must hold for the first button: a standard icon, the id 26 and a place to the
      // left of the caption. The error boxes have it; the information box, though its button is
      // also a Close, does not.
      closeIcon = first.IconKind == YCaption::kStdIcon && first.IconId == 26 && first.IconPlacement == YCaption::kIconLeft;
      // Comes last because the click ends the run; what the test needs has been copied out by
      // then.
      box->GetButton(c.defaultIndex)->Click({0, 0});
    });
    const YCaptionRef message("The file could not be written.", YCaption::kSingleLineCentred);
    // Stays false for the error and information boxes, which return no answer, so one comparison
    // below serves each kind of box.
    bool answer = false;
    switch (c.kind) {
      case kError: ShowErrorBox(desktop, message, Latin(c.title)); break;
      case kInformation: ShowInformation(desktop, message, Latin(c.title)); break;
      case kQuestionYes: answer = AskQuestion(desktop, message, true, Latin(c.title)); break;
      case kQuestionNo: answer = AskQuestion(desktop, message, false, Latin(c.title)); break;
    }
    EXPECT_EQ(title, c.shownTitle);
    EXPECT_EQ(symbol, c.symbol);
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(defaultIndex, c.defaultIndex);
    EXPECT_EQ(closesOnEscape, c.closesOnEscape);
    EXPECT_EQ(closeIcon, c.closeIcon);
    EXPECT_EQ(answer, c.kind == kQuestionYes) << "the default pressed: Yes answers true, No false";
    EXPECT_EQ(cursor, -1) << "the normal cursor while the box is open";
    EXPECT_EQ(manager->GetBusyCursor(), 1) << "the busy cursor back after it";
    manager->EndBusyCursor();
  }
  // Closing a question by its window answers No.
  WhileModal closed([] { NewestWindow()->CloseWindow(); });
  // Yes is the default here, as the argument true asks, so the answer false shows that a close
  // does not fall back on the default button.
  EXPECT_FALSE(AskQuestion(desktop, YCaptionRef("?", YCaption::kSingleLineCentred), true, YString()));
}

TEST_F(MessageBoxTest, TheBusyCursorIsOffDuringAModalRunAndBackAfterItAlsoAfterAThrow) {
  YWindows* manager = YWindows::Get();
  manager->BeginBusyCursor();
  std::int32_t during = 0;
  WhileModal script([&] {
    during = manager->GetBusyCursor();
    Press("Button0");
  });
  ShowMessageWithButton(desktop, Latin("Error"), Latin("Disk full."), YMessageIcon::kExclamation, Latin("Close"));
  EXPECT_EQ(during, -1);
  EXPECT_EQ(manager->GetBusyCursor(), 1);

  // The suspension is a local object, so unwinding destroys it before the exception is caught.
  // That destructor has to bring the cursor back, which is why the value is 1 again right after
  // this statement.
  EXPECT_THROW(
      {
        const YBusyCursorSuspension suspension(nullptr);
        EXPECT_EQ(manager->GetBusyCursor(), -1);
        throw YException(YString::Literal("Error in the modal run."));
      },
      YException);
  EXPECT_EQ(manager->GetBusyCursor(), 1);
  manager->EndBusyCursor();
}

TEST_F(MessageBoxTest, TheHelpViewerIsAtLeastFiveHundredByTwoHundredFiftyAndTellsWhetherOkEndedIt) {
  for (const bool ok : {true, false}) {
    YSize minimal;
    std::string name;
    WhileModal script([&] {
      YControl* viewer = NewestWindow();
      minimal = viewer->GetMinimalClientSize();
      name = Printable(viewer->GetName());
      if (ok) {
        // The Ok button is found by its modal value 1, and the return skips the close below. If
        // there is no such button, the viewer is closed instead, so the call still returns and the
        // test fails on the answer.
        for (YControl* child : viewer->GetChildren())
          if (auto* button = dynamic_cast<YButton*>(child); button != nullptr && button->GetModalValue() == 1)
            return button->Click({0, 0});
      }
      viewer->CloseWindow();
    });
    EXPECT_EQ(ShowHelpViewer(desktop, YCaptionRef("Band 1 follows the side chain.", YCaption::kSingleLineCentred),
                             Latin("Help"), true, YCaptionRef(), YCaptionRef()),
              ok);
    EXPECT_EQ(name, "help");
    EXPECT_EQ(minimal, (YSize{500, 250}));
  }
}

// The framework's boxes behind the lower layers' seams: the foundation's ownerless box with "Ok",
// the control base's error box and question.
class FrameworkDialogsTest : public MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    // Takes the fixture's module by reference, so it is created after the base set-up and
    // destroyed before the base tear-down.
    dialogs = std::make_unique<YFrameworkDialogs>(*module);
    SetDiagnosticSink(&Logged);
    // The list is static and would otherwise still hold the messages of the test before.
    logged.clear();
  }
  void TearDown() override {
    // Taken down in the reverse order of the set-up: first the sink, then the dialogs, then the
    // base.
    SetDiagnosticSink(nullptr);
    dialogs.reset();
    MessageBoxTest::TearDown();
  }
  // Static because the sink is given as a plain function address with no object to go with it; the
  // list it fills has to be static for the same reason.
  static void Logged(const YString& text) { logged.push_back(Printable(text)); }

  static inline std::vector<std::string> logged;
  std::unique_ptr<YFrameworkDialogs> dialogs;
};

TEST_F(FrameworkDialogsTest, TheOwnerlessBoxShowsWithOkAndIsOpenWhileShown) {
  bool openMeanwhile = false;
  std::string button, text;
  WhileModal script([&] {
    // Read inside the run, since the state is true just while the box is shown; after the call it
    // must be false again.
    openMeanwhile = IsMessageBoxOpen();
    YControl* box = NewestWindow();
    button = Printable(YCaption::GetText(*dynamic_cast<YButton*>(FindNamed(box, "Button0"))->GetCaptionRef()));
    text = Printable(YCaption::GetText(*dynamic_cast<YStatic*>(FindNamed(box, "Info"))->GetCaptionRef()));
    Press("Button0");
  });
  ShowMessageBox(Latin("Module not found: Kelvory"));
  EXPECT_TRUE(openMeanwhile);
  EXPECT_FALSE(IsMessageBoxOpen());
  EXPECT_EQ(button, "Ok");
  EXPECT_EQ(text, "Module not found: Kelvory");
}

TEST_F(FrameworkDialogsTest, AWorkerThreadsBoxIsLoggedAndWaitsForTheGUIThread) {
  std::thread worker([] { ShowMessageBox(Latin("Preset file is damaged.")); });
  // The join also orders the threads: what the worker wrote to the log is complete before it is
  // compared here.
  worker.join();  // returned at once: no box waited for a user on the worker
  EXPECT_EQ(logged, (std::vector<std::string>{"Preset file is damaged."}));
  EXPECT_FALSE(IsMessageBoxOpen());
  std::string shown;
  // Has to be in place before the queue is drained, because draining is what opens the waiting
  // box, and the box then needs someone to press its button.
  WhileModal script([&] {
    shown = Printable(YCaption::GetText(*dynamic_cast<YStatic*>(FindNamed(NewestWindow(), "Info"))->GetCaptionRef()));
    Press("Button0");
  });
  DrainGuiQueue();
  EXPECT_EQ(shown, "Preset file is damaged.");
}

TEST_F(FrameworkDialogsTest, ErrorBoxesCloseAndQuestionsAnswerYesOrNo) {
  std::string title, button;
  WhileModal error([&] {
    title = Printable(NewestWindow()->GetCaptionText());
    button = Printable(YCaption::GetText(*dynamic_cast<YButton*>(FindNamed(NewestWindow(), "Button0"))->GetCaptionRef()));
    Press("Button0");
  });
  ::ShowErrorBox(desktop, Latin("Could not write the file."));
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(button, "Close");
  // This form of the question answers a number, 1 for the first button and 2 for the second, not
  // the bool of the form with a default and a title.
  for (const char* pressed : {"Button0", "Button1"}) {
    WhileModal answer([&] { Press(pressed); });
    EXPECT_EQ(::AskQuestion(desktop, YCaptionRef("Are you sure?", YCaption::kSingleLineCentred)),
              std::string(pressed) == "Button0" ? 1 : 2);
  }
}

// The plug-in base's dialogs: information in a viewer titled "Information" with "Close", and the
// multi-line edit that hands the text back only when confirmed.
TEST_F(FrameworkDialogsTest, ThePluginBasesDialogsAreFrameworkWindows) {
  std::string title, button;
  WhileModal information([&] {
    title = Printable(NewestWindow()->GetCaptionText());
    // Without a break the last button among the children is kept; the caption compared below
    // confirms that it is the Close button.
    YButton* close = nullptr;
    for (YControl* child : NewestWindow()->GetChildren())
      if (auto* found = dynamic_cast<YButton*>(child)) close = found;
    ASSERT_NE(close, nullptr);
    button = Printable(YCaption::GetText(*close->GetCaptionRef()));
    close->Click({0, 0});
  });
  GetDialogService().ShowInformation(YString(), Latin("Version 1.0"));
  EXPECT_EQ(title, "Information");
  EXPECT_EQ(button, "Close");

  for (const char* pressed : {"Ok", "Cancel"}) {
    // Passed in and handed back through the same variable: Ok turns "Band 1" into "Kick", while
    // Cancel must leave it although the editor was already changed.
    YString text = Latin("Band 1");
    WhileModal edit([&] {
      YControl* dialog = NewestWindow();
      dynamic_cast<YEditorDialog*>(dialog)->GetEditor()->SetText(Latin("Kick"));
      dynamic_cast<YButton*>(FindNamed(dialog, pressed))->Click({0, 0});
    });
    const bool ok = std::string(pressed) == "Ok";
    EXPECT_EQ(GetDialogService().ShowEditDialogMultiLine(Latin("Band name"), text), ok);
    EXPECT_EQ(Printable(text), ok ? "Kick" : "Band 1");
  }
}

}  // namespace
