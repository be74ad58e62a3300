/*
 * Drives the text-entry dialogs in three ways: as YEditorDialog objects built directly, through
 * the blocking Show functions, and through modeless dialogs that report back by an event or a
 * callback. A Show function returns after its dialog has ended, so a WhileModal script is set up
 * before the call. The script finds the newest window, edits it and presses a button or closes it,
 * and the results are compared once the call has returned. Modeless tests press the buttons
 * themselves and read what a log object or a vector collected.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/dialogs/EditDialogs.h"
#include "gui/controls/dialogs/YEditorDialog.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YOnScreenKeyboard.h"
#include "gui/controls/standard/YTextEntryService.h"
#include "tests/gui/controls/dialogs/DialogTestSupport.h"
#include "tests/gui/controls/standard/TextStyle.h"

namespace {

using namespace dialog_test;

class EditDialogTest : public StyledDialogTest<TextStyle> {
 protected:
  // The editors of the dialog, in tree order.
  static std::vector<YEdit*> Editors(YControl* dialog) {
    // Looks at direct children only. Where a dialog has two editors, the tests rely on this order:
    // index 0 is the text and index 1 the information.
    std::vector<YEdit*> editors;
    for (YControl* child : dialog->GetChildren())
      if (auto* edit = dynamic_cast<YEdit*>(child)) editors.push_back(edit);
    return editors;
  }
  // The fatal assertion returns from this helper alone, so after a missing button the calling test
  // or script carries on with its next statement. Such assertions also need a function returning
  // void.
  static void Press(YControl* dialog, const char* name) {
    auto* button = dynamic_cast<YButton*>(FindNamed(dialog, name));
    ASSERT_NE(button, nullptr) << name;
    button->Click({0, 0});
  }

};

TEST_F(EditDialogTest, EachModeHasItsEditorsKeyboardAndButtons) {
  // The mode, readOnly and hasCancel are passed to the constructor, and the rest is expected of
  // the result. Cancel follows its argument even in a read-only dialog, as the last mode 2 row
  // shows, while the keyboard is there just for editable text.
  const struct {
    std::int32_t mode;
    bool readOnly, hasCancel;
    // The length is checked too: {false, true} stands for two editors, a single-line text followed
    // by a multi-line information.
    std::vector<bool> multiLine;  // per editor
    bool keyboard;
  } cases[] = {
      {0, false, true, {false}, true},
      {1, false, true, {true}, true},
      {1, true, false, {true}, false},
      {2, false, true, {false, true}, true},
      {2, true, true, {false, true}, false},
      {7, false, false, {false}, true},  // an unknown mode is the text entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.readOnly ? " read-only" : ""));
    YEditorDialog dialog(desktop, Latin("EditDialog"), Latin("Name"), Latin("Band 1"), c.hasCancel, nullptr, false,
                         c.mode, c.readOnly);
    const std::vector<YEdit*> editors = Editors(&dialog);
    // Fatal on purpose: the loop indexes multiLine by editor, and front() below needs at least one
    // editor.
    ASSERT_EQ(editors.size(), c.multiLine.size());
    for (std::size_t i = 0; i < editors.size(); ++i) {
      EXPECT_EQ(Printable(editors[i]->GetName()), "Editor");
      EXPECT_EQ(editors[i]->IsMultiLine(), c.multiLine[i]);
    }
    EXPECT_EQ(dialog.GetEditor(), editors.front());
    EXPECT_EQ(dialog.GetInformationEditor(), editors.size() == 2 ? editors.back() : nullptr);
    EXPECT_EQ(dialog.GetKeyboard() != nullptr, c.keyboard);
    if (c.keyboard) {
      EXPECT_EQ(Printable(dialog.GetKeyboard()->GetName()), "Keyboard");
      // With two editors the keyboard must still write into the text, not into the information.
      EXPECT_EQ(dialog.GetKeyboard()->GetReceivingEdit(), dialog.GetEditor());
    }
    EXPECT_EQ(dialog.GetOkButton()->GetModalValue(), 1);
    EXPECT_NE(dialog.GetOkButton()->GetStyleFlags() & YButton::kDefaultButton, 0);
    EXPECT_EQ(dialog.GetCancelButton() != nullptr, c.hasCancel);
    if (c.hasCancel) {
      EXPECT_EQ(dialog.GetCancelButton()->GetModalValue(), 2);
    }
    EXPECT_TRUE(dialog.GetEditor()->HasFocus());
    // Editable text comes selected whole, ready to be typed over.
    std::int32_t first = -1, last = -1;
    // The range is inclusive: "Band 1" has six characters, so a whole selection runs from 0 to 5.
    // For read-only text the call answers false and the range is not looked at.
    EXPECT_EQ(dialog.GetEditor()->GetSelectionRange(first, last), !c.readOnly);
    if (!c.readOnly) {
      EXPECT_EQ(first, 0);
      EXPECT_EQ(last, 5);
    }
    EXPECT_EQ(Printable(dialog.GetEditor()->GetText()), "Band 1");
  }
}

TEST_F(EditDialogTest, TheModalRunnersCopyTheTextsBackOnlyOnOk) {
  for (const char* pressed : {"Ok", "Cancel"}) {
    SCOPED_TRACE(pressed);
    const bool ok = std::string(pressed) == "Ok";
    {
      // The text goes in and comes out through the same variable. Ok must turn "Pads" into
      // "Leads"; Cancel must leave "Pads" although the editor already held "Leads".
      YString text = Latin("Pads");
      std::string name;
      // Starts as the opposite of what is expected, so the check below also fails if the script
      // never ran.
      bool multiLine = true;
      WhileModal script([&] {
        YControl* dialog = NewestWindow();
        name = Printable(dialog->GetName());
        multiLine = Editors(dialog)[0]->IsMultiLine();
        Editors(dialog)[0]->SetText(Latin("Leads"));
        Press(dialog, pressed);
      });
      EXPECT_EQ(ShowEditDialog(desktop, Latin("Create new preset folder"), text, true, nullptr, false), ok);
      EXPECT_EQ(name, "EditDialog");
      EXPECT_FALSE(multiLine);
      EXPECT_EQ(Printable(text), ok ? "Leads" : "Pads");
    }
    {
      YString text = Latin("Low shelf");
      std::string name;
      WhileModal script([&] {
        YControl* dialog = NewestWindow();
        name = Printable(dialog->GetName());
        Editors(dialog)[0]->SetText(Latin("High shelf"));
        Press(dialog, pressed);
      });
      EXPECT_EQ(ShowEditDialogMultiLine(desktop, Latin("Band name"), text, true, nullptr, false), ok);
      EXPECT_EQ(name, "EditDialogMultiLine");
      EXPECT_EQ(Printable(text), ok ? "High shelf" : "Low shelf");
    }
    {
      // Two texts travel through this dialog, and one button decides for both: after Ok both are
      // replaced, after Cancel both keep their old value.
      YString text = Latin("Vocals");
      YString information = Latin("De-essing");
      std::string name, informationCaption;
      WhileModal script([&] {
        YControl* dialog = NewestWindow();
        name = Printable(dialog->GetName());
        const std::vector<YEdit*> editors = Editors(dialog);
        informationCaption = Printable(editors[1]->GetCaptionText());
        EXPECT_EQ(Printable(editors[1]->GetText()), "De-essing");
        editors[0]->SetText(Latin("Drums"));
        editors[1]->SetText(Latin("Tame the snare"));
        Press(dialog, pressed);
      });
      EXPECT_EQ(ShowEditDialogWithInfo(desktop, Latin("Preset"), text, Latin("Comment"), information, true, nullptr,
                                       false),
                ok);
      EXPECT_EQ(name, "EditDialogWithInfo");
      EXPECT_EQ(informationCaption, "Comment");
      EXPECT_EQ(Printable(text), ok ? "Drums" : "Vocals");
      EXPECT_EQ(Printable(information), ok ? "Tame the snare" : "De-essing");
    }
  }
  // Closed by the window's own close, not by a button: a refusal.
  YString text = Latin("Kick");
  // The editor is changed before the close, so that a text copied back without confirmation would
  // show up as "Snare".
  WhileModal script([&] {
    Editors(NewestWindow())[0]->SetText(Latin("Snare"));
    NewestWindow()->CloseWindow();
  });
  EXPECT_FALSE(ShowEditDialogMultiLine(desktop, Latin("Band name"), text, true, nullptr, false));
  EXPECT_EQ(Printable(text), "Kick");
}

TEST_F(EditDialogTest, AReadOnlyTextIsAQuarterOfTheWorkAreaWideWithOkOnly) {
  // The start values make a script that did not run visible: quarter would stay 0 and cancel would
  // stay true. Without the check that quarter is above 0, the two widths would agree as 0 and 0.
  std::int32_t minimalWidth = 0, quarter = 0;
  bool cancel = true;
  WhileModal script([&] {
    YControl* dialog = NewestWindow();
    minimalWidth = dialog->GetMinimalClientSize().width;
    // Integer division, so the expected width is rounded down: a work area 1280 wide gives 320,
    // and one 1366 wide gives 341.
    quarter = dialog->GetScreenWorkAreaSize().width / 4;
    cancel = FindNamed(dialog, "Cancel") != nullptr;
    Press(dialog, "Ok");
  });
  ShowTextDialogMultiLine(desktop, Latin("Licence"), Latin("Kelvory is free of charge."));
  EXPECT_GT(quarter, 0);
  EXPECT_EQ(minimalWidth, quarter);
  EXPECT_FALSE(cancel);
}

// Receives the confirmation event. Each call adds one entry to both lists, so their size counts
// the events; the dialog pointers are kept for comparison and are not owned.
struct TextLog : YTrackedObject {
  void Confirmed(YEditorDialogText& record) {
    texts.push_back(Printable(record.text));
    dialogs.push_back(record.dialog);
  }
  std::vector<std::string> texts;
  std::vector<YEditorDialog*> dialogs;
};

TEST_F(EditDialogTest, TheModelessDialogsTextEventFiresOnceOnOkAndNeverOtherwise) {
  // Declared before the dialogs, so it is destroyed after them and the handler object outlives
  // each dialog that refers to it.
  TextLog log;
  std::unique_ptr<YEditorDialog> confirmed(
      OpenEditDialog(desktop, Latin("Gain"), Latin("0 dB"), &log, &TextLog::Confirmed, true, nullptr, false));
  EXPECT_EQ(Printable(confirmed->GetName()), "EditDialog");
  EXPECT_TRUE(confirmed->IsWindowShown());
  confirmed->GetEditor()->SetText(Latin("-3 dB"));
  Press(confirmed.get(), "Ok");
  EXPECT_FALSE(confirmed->IsWindowShown());
  // Hiding and closing a dialog that Ok has already ended must not confirm a second time; the list
  // compared below would then hold "-3 dB" twice.
  confirmed->HideWindow();
  confirmed->CloseWindow();
  EXPECT_EQ(log.texts, (std::vector<std::string>{"-3 dB"}));
  EXPECT_EQ(log.dialogs, (std::vector<YEditorDialog*>{confirmed.get()}));

  std::unique_ptr<YEditorDialog> cancelled(
      OpenEditDialog(desktop, Latin("Gain"), Latin("0 dB"), &log, &TextLog::Confirmed, true, nullptr, false));
  // Neither Cancel nor a plain close may add to the log, so its size stays at the 1 left by the
  // confirmed dialog.
  Press(cancelled.get(), "Cancel");
  std::unique_ptr<YEditorDialog> closed(
      OpenEditDialog(desktop, Latin("Gain"), Latin("0 dB"), &log, &TextLog::Confirmed, true, nullptr, false));
  closed->CloseWindow();
  EXPECT_EQ(log.texts.size(), 1u);
}

// Keeps the controls named by the change events in order of arrival, so a test can tell both which
// editor changed and which came first.
struct ChangeLog : YTrackedObject {
  void Changed(YControlEventArgs& args) { controls.push_back(args.control); }
  std::vector<YControl*> controls;
};

// Types one unit into the edit as the window system delivers it.
void TypeInto(YEdit& edit, char16_t unit) {
  // The event is handed straight to the edit, without a key press before it and without passing
  // through the queue.
  YInputEvent event = MakeInput(YInputEvent::kCharacter);
  event.key = unit;
  event.character = unit;
  event.target = &edit;
  edit.OnEvent(&event);
}

TEST_F(EditDialogTest, HiddenTextShowsAsHashesReadOnlyTextStaysAndEditorChangesReachTheDialog) {
  const struct {
    std::int32_t mode;
    bool hideText, readOnly;
    const char* shown;
  } cases[] = {
      {0, true, false, "####"},
      {2, true, false, "####"},
      {0, false, false, "1234"},
      {1, false, true, "1234"},
      {2, false, true, "1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.hideText ? " hidden" : "")
                                    << (c.readOnly ? " read-only" : ""));
    YEditorDialog dialog(desktop, Latin("EditDialog"), Latin("Code"), Latin("1234"), true, nullptr, c.hideText,
                         c.mode, c.readOnly);
    ChangeLog log;
    // The handler sits on the dialog's event, not on the editors', yet the control in the
    // arguments must be the editor that changed.
    dialog.Events().Changed.AddHandler(&log, &ChangeLog::Changed);
    YEdit* editor = dialog.GetEditor();
    EXPECT_EQ(dialog.HidesText(), c.hideText);
    EXPECT_EQ(Printable(editor->GetDisplayText()), c.shown);
    EXPECT_EQ(editor->IsReadOnly(), c.readOnly);

    // Filled along with the typing: an editable mode 0 dialog gives the text editor alone, mode 2
    // gives the text editor and then the information, and a read-only one gives an empty list
    // although a unit was sent to it.
    std::vector<YControl*> expected;
    TypeInto(*editor, u'9');
    if (!c.readOnly) expected.push_back(editor);
    if (YEdit* information = dialog.GetInformationEditor(); information != nullptr && !c.readOnly) {
      TypeInto(*information, u'!');
      expected.push_back(information);
    }
    // The editor posts its change; the dialog's event posts it again.
    DrainGuiQueue();
    DrainGuiQueue();
    // The whole text was selected, so the typed unit replaced it.
    EXPECT_EQ(Printable(editor->GetText()), c.readOnly ? "1234" : "9");
    EXPECT_EQ(log.controls, expected);
  }
}

TEST_F(EditDialogTest, HiddenTextComesBackAsTypedOnOk) {
  TextLog log;
  std::unique_ptr<YEditorDialog> dialog(
      OpenEditDialog(desktop, Latin("Password"), YString(), &log, &TextLog::Confirmed, true, nullptr, true));
  // The text starts without characters and the units are added one after another: three units show
  // as "###", while the event must deliver "k3y" and not the hashes.
  for (char16_t unit : {u'k', u'3', u'y'}) TypeInto(*dialog->GetEditor(), unit);
  EXPECT_EQ(Printable(dialog->GetEditor()->GetDisplayText()), "###");
  Press(dialog.get(), "Ok");
  EXPECT_EQ(log.texts, (std::vector<std::string>{"k3y"}));
}

TEST_F(EditDialogTest, TheValueEditorsTextEntryConfirmsThroughItsHandler) {
  // The callback captures this list by reference, so it has to be declared before the entry and
  // outlive it.
  std::vector<std::string> confirmed;
  YTextEntryRequest request;
  request.owner = desktop;
  request.windowName = Latin("ValueByText");
  request.prompt = Latin("Enter new value");
  request.text = Latin("440 Hz");
  request.filter = &YIntegerFilter;
  request.onConfirm = [&](const YString& text) { confirmed.push_back(Printable(text)); };
  std::unique_ptr<YTextEntryDialog> entry = CreateEditDialogEntry(desktop, request);
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry->GetEntryAids(), nullptr);
  // Show returns while the dialog is still open, unlike the modal functions, so the test can go on
  // and press the button itself, without a script.
  entry->Show();
  YControl* dialog = NewestWindow();
  EXPECT_EQ(Printable(dialog->GetName()), "ValueByText");
  EXPECT_EQ(Printable(dialog->GetCaptionText()), "Enter new value");
  Editors(dialog)[0]->SetText(Latin("880"));
  Press(dialog, "Ok");
  EXPECT_EQ(confirmed, (std::vector<std::string>{"880"}));
  entry.reset();  // closes and destroys the dialog
  // The dialog is gone by now, so its pointer may be compared with another one but no longer
  // followed.
  EXPECT_NE(NewestWindow(), dialog);
}

}  // namespace
