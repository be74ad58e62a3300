/*
 * Drives buttons with simulated mouse and key input and checks their state, captions, saved form,
 * highlight colours and events. The event tests share one path: AddButton wires a button to the
 * fixture's ButtonLog, input enters through the window or Click, DrainGuiQueue delivers what was
 * posted, and the log's text is compared. A log read before the drain is still empty, except for a
 * button with a non-zero modal value, whose action runs inside Click. The repeater test replaces
 * the timer clock, and the last fixture runs the library so that a second thread can change
 * captions.
 */
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/graphics/ContrastingColor.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/controls/standard/ButtonHighlight.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YRepeaterButton.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YTimerSchedule.h"
#include "storage/tree/YXMLItem.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/StringPrinting.h"

namespace button_test {

namespace {

YString Text(const char* text) { return YString::FromLatin1(text); }
YCaptionRef Caption(const char* text) { return YCaptionRef(Text(text), YCaption::kSingleLineCentred); }

// Counts what a button's events deliver, in the order they ran.
struct ButtonLog : YTrackedObject {
  std::int32_t Action(YControlEventArgs& args) {
    entries.push_back(Printable(args.control->GetName()) + ":action");
    return 0;
  }
  std::int32_t Changed(YControlEventArgs& args) {
    entries.push_back(Printable(args.control->GetName()) + ":changed");
    return 0;
  }
  // Joins the entries with single spaces, so one string comparison checks the names, the count and
  // the order at once, as in "T:changed T:action". An empty string means that no handler has run
  // since the entries were last cleared.
  std::string Text() const {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : " ") + entry;
    return text;
  }
  std::vector<std::string> entries;
};

class ButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200});
  }
  // A button of the window at the place, its action and "changed" logged.
  template <class Button = YButton>
  Button* AddButton(const char* name, YPoint at, YSize size = {60, 20}) {
    // The name doubles as the caption, and it is also the prefix of the button's log entries.
    auto* button = new Button(window, Text(name), Caption(name));
    button->AddActionHandler(&events, &ButtonLog::Action);
    button->Events().Changed.AddHandler(&events, &ButtonLog::Changed);
    button->Place(at, size);
    // A button needs a layout before input at window points can find it. A layout also cancels a
    // press in progress, as PressAndReleaseScript shows, so buttons are added between clicks and
    // not during one.
    window->LayoutWindow();
    return button;
  }
  // A left press and release at window points.
  void ClickAt(YPoint press, YPoint release, std::uint8_t modifiers = 0) {
    Send(window, MakeInput(YInputEvent::kLeftDown, press.x, press.y, modifiers));
    Send(window, MakeInput(YInputEvent::kLeftUp, release.x, release.y, modifiers));
  }
  void ClickOn(YButton* button) {
    // Takes the middle of the button in window coordinates: a 60 x 20 button at (10, 10) is
    // clicked at (40, 20). The button must already be placed and laid out.
    const YPoint at = button->GetWindowPosition();
    const YSize size = button->GetSize();
    const YPoint centre{at.x + size.width / 2, at.y + size.height / 2};
    ClickAt(centre, centre);
  }

  ButtonLog events;
  LogControl* window = nullptr;
};

TEST_F(ButtonTest, ClicksToggleSwitchAndPostTheirEvents) {
  // A switchable button that a click toggles: on, then off, one "changed" and one action each.
  YButton* toggle = AddButton("T", {10, 10});
  // The flag is added to the existing ones because a new button already carries kClickToggles.
  // Assigning kSwitchable alone would drop that flag.
  toggle->SetStateFlags(toggle->GetStateFlags() | YButton::kSwitchable);
  ClickOn(toggle);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(events.Text(), "") << "posted: nothing runs before the GUI queue is drained";
  DrainGuiQueue();
  EXPECT_EQ(events.Text(), "T:changed T:action");
  ClickOn(toggle);
  DrainGuiQueue();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(events.Text(), "T:changed T:action T:changed T:action");

  // A plain button clicks without switching.
  YButton* plain = AddButton("P", {10, 40});
  ClickOn(plain);
  DrainGuiQueue();
  EXPECT_FALSE(plain->IsOn());
}

TEST_F(ButtonTest, GroupButtonsShareOneValue) {
  struct Case {
    const char* name;
    bool unswitchable;
    std::int32_t afterSecondClick;
  };
  // The last number is the group value after the current button is clicked again. An ordinary
  // group stays at 1, the value of that button; with kUnswitchable it becomes -1, which matches
  // none of the values 0 to 2, so no button is on.
  const Case cases[] = {{"a click on the current button keeps it", false, 1},
                        {"an unswitchable current button switches off", true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t group = 0;
    std::vector<YButton*> buttons;
    for (std::int32_t i = 0; i < 3; ++i) {
      YButton* button = AddButton("G", {10 + 70 * i, 10});
      const std::uint8_t unswitchable = c.unswitchable ? YButton::kUnswitchable : 0;
      button->SetStateFlags(button->GetStateFlags() | YButton::kSwitchable | unswitchable);
      button->SetGroupValue(&group);
      button->SetSwitchedValue(i);
      buttons.push_back(button);
    }
    // The shared value starts at 0, so the button whose switched value is 0 is on before any
    // click. The state is derived from the group value, which is why switching buttons[1] on also
    // turns buttons[0] off.
    EXPECT_TRUE(buttons[0]->IsOn());
    ClickOn(buttons[1]);
    EXPECT_EQ(group, 1);
    EXPECT_TRUE(buttons[1]->IsOn());
    EXPECT_FALSE(buttons[0]->IsOn());
    ClickOn(buttons[1]);
    EXPECT_EQ(group, c.afterSecondClick);
    DrainGuiQueue();
    // The buttons point at group, a local of this loop turn, so they go before it does. It also
    // clears the places where the next case puts its own three buttons.
    for (YButton* button : buttons) delete button;
  }
}

TEST_F(ButtonTest, SetSwitchedInAGroupMakesTheButtonCurrentAndNeverSwitchesAnOrdinaryOneOff) {
  std::int32_t group = 0;
  auto* first = new YButton(window, Text("A"), Caption("A"));
  auto* second = new YButton(window, Text("B"), Caption("B"));
  first->SetGroupValue(&group);
  second->SetGroupValue(&group);
  second->SetSwitchedValue(1);
  // Passing false to the current button is the telling case: without a group it would switch the
  // button off, but here the group value must stay at 0. The same false passed to the second
  // button then makes that one current.
  first->SetSwitched(false);
  EXPECT_EQ(group, 0) << "the current button of an ordinary group stays current";
  second->SetSwitched(false);
  EXPECT_EQ(group, 1) << "the argument plays no part in a group";
  // Without a group the argument decides.
  auto* alone = new YButton(window, Text("C"), Caption("C"));
  alone->SetSwitched(true);
  EXPECT_EQ(alone->GetSwitchedByte(), 1);
  alone->SetSwitched(false);
  EXPECT_EQ(alone->GetSwitchedByte(), 0);
}

// Runs the window modally and clicks the button from the modal loop's first timer tick.
struct ModalClick : YTimer {
  std::function<void()> run;
  void Fire() override {
    // Stops first, so that one start gives one click even if run takes long or keeps the event
    // loop turning.
    Stop();
    run();
  }
};

TEST_F(ButtonTest, AModalValueRunsTheActionAtOnceAndThenEndsTheDialog) {
  auto* dialog = new LogControl(desktop, "D", &log);
  windows.emplace_back(dialog);
  dialog->CreateTopLevelWindow(window, Text("Dialog"), false, {150, 150}, {200, 100}, false);
  auto* ok = new YButton(dialog, Text("Ok"), Caption("Ok"));
  ok->AddActionHandler(&events, &ButtonLog::Action);
  ok->SetModalValue(1);
  ok->Place({10, 10}, {60, 20});
  dialog->LayoutWindow();

  // The log is copied inside the loop, straight after Click. Reading it only after ShowModal
  // returned could not tell an action run at once from one delivered by the queue on the way out.
  std::string seenInLoop;
  ModalClick click;
  click.run = [&] {
    ok->Click({0, 0});
    seenInLoop = events.Text();
  };
  // The timer has to be started before ShowModal, which returns only when the dialog ends. The
  // click from the tick is what ends it, with the button's modal value 1 as the result.
  click.Start(1);
  EXPECT_EQ(dialog->ShowModal(), 1);
  EXPECT_EQ(seenInLoop, "Ok:action") << "the action ran before the loop ended, not from the queue";

  // Modal value 0: the action waits for the queue.
  ok->SetModalValue(0);
  events.entries.clear();
  ok->Click({0, 0});
  EXPECT_EQ(events.Text(), "");
  DrainGuiQueue();
  EXPECT_EQ(events.Text(), "Ok:action");
}

TEST_F(ButtonTest, AnActionThatDeletesItsButtonEndsNothingAfterIt) {
  YButton* button = AddButton("X", {10, 10});
  // The non-zero modal value makes the action run inside Click, so the button is destroyed while
  // its own method is still on the stack. After the handlers return, Click must neither touch the
  // button nor pass its modal value on, hence the window's result stays 0.
  button->SetModalValue(1);
  struct Deleter : YTrackedObject {
    YControl* target = nullptr;
    std::int32_t Delete(YControlEventArgs&) {
      delete target;
      return 0;
    }
  } deleter;
  deleter.target = button;
  button->AddActionHandler(&deleter, &Deleter::Delete);
  button->Click({0, 0});
  EXPECT_EQ(window->GetModalResult(), 0);
}

TEST_F(ButtonTest, PressAndReleaseScript) {
  struct Case {
    const char* name;
    std::uint8_t modifiers;
    YPoint press;
    YPoint release;
    bool round;
    bool relayout;
    bool clicks;
  };
  // The button lies at (100, 50), 40 x 40.
  const std::uint8_t ctrlAlt = YInputEvent::kControl | YInputEvent::kAlt;
  // The button covers columns 100 to 139 and rows 50 to 89, so (139, 89) is still inside. For the
  // round cases the circle has its centre near (120, 70) and radius 20: (102, 52) is about 25 px
  // away and misses, while (105, 70) is 15 px away and hits.
  const Case cases[] = {
      {"inside", 0, {120, 70}, {120, 70}, false, false, true},
      {"Ctrl and Alt held: ignored", ctrlAlt, {120, 70}, {120, 70}, false, false, false},
      {"Ctrl, Alt and Shift held: a normal press", ctrlAlt | YInputEvent::kShift, {120, 70}, {120, 70}, false, false,
       true},
      {"released off the button", 0, {120, 70}, {200, 70}, false, false, false},
      {"released on the last pixel", 0, {120, 70}, {139, 89}, false, false, true},
      {"round, released in a corner of its square", 0, {120, 70}, {102, 52}, true, false, false},
      {"round, released inside its circle", 0, {120, 70}, {105, 70}, true, false, true},
      {"a relayout between press and release cancels", 0, {120, 70}, {120, 70}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.entries.clear();
    YButton* button = AddButton("B", {100, 50}, {40, 40});
    button->SetFlag(flags::kRound, c.round);
    Send(window, MakeInput(YInputEvent::kLeftDown, c.press.x, c.press.y, c.modifiers));
    const bool looksDown = (button->GetDrawState() & YControl::kDrawPressed) != 0;
    // Only Ctrl and Alt without Shift keep the button from going down. Every other row shows it
    // pressed at first, including those whose release later gives no click.
    EXPECT_EQ(looksDown, c.modifiers != ctrlAlt);
    if (c.relayout) window->LayoutWindow();
    Send(window, MakeInput(YInputEvent::kLeftUp, c.release.x, c.release.y, c.modifiers));
    // The pressed look must be gone after the release in every case, whether or not a click came
    // of it.
    EXPECT_EQ((button->GetDrawState() & YControl::kDrawPressed) != 0, false);
    DrainGuiQueue();
    // A click posts "changed" before the action even though this button is not switchable.
    EXPECT_EQ(events.Text(), c.clicks ? "B:changed B:action" : "");
    delete button;
  }
}

TEST_F(ButtonTest, EnterPressesTheDefaultButtonFromAControlThatDoesNotUseIt) {
  YButton* ok = AddButton("Ok", {10, 10});
  ok->MakeDefault();
  EXPECT_EQ(ok->GetFontIndex(), 1) << "bold";
  LogControl* field = Add(window, "F", {10, 50}, {60, 20});
  // The focus sits on a control that leaves Enter unused, so the key travels on to the window's
  // default button. With a button focused, as further down, the focused one takes the key instead.
  field->SetFocus();
  const std::int32_t enter = 13;
  Send(window, MakeInput(YInputEvent::kKeyDown, 0, 0, 0, enter));
  EXPECT_NE(ok->GetDrawState() & YControl::kDrawPressed, 0) << "down while the key is held";
  DrainGuiQueue();
  // The key-down alone posts nothing; the click belongs to the key-up, just as a mouse click
  // belongs to the release.
  EXPECT_EQ(events.Text(), "");
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, enter));
  EXPECT_EQ(ok->GetDrawState() & YControl::kDrawPressed, 0);
  DrainGuiQueue();
  EXPECT_EQ(events.Text(), "Ok:changed Ok:action");

  // The focused button itself takes Enter the same way.
  events.entries.clear();
  YButton* other = AddButton("Other", {10, 80});
  other->SetFocus();
  Send(window, MakeInput(YInputEvent::kKeyDown, 0, 0, 0, enter));
  EXPECT_NE(other->GetDrawState() & YControl::kDrawPressed, 0);
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, enter));
  DrainGuiQueue();
  EXPECT_EQ(events.Text(), "Other:changed Other:action");
}

TEST_F(ButtonTest, ADeletedDefaultButtonIsPressedByNoEnter) {
  // The first default button is a child of the panel and dies with it, while the second is deleted
  // directly. Both ways must take the button out of the window's list, or the Enter at the end
  // would reach a deleted object.
  LogControl* panel = Add(window, "P", {0, 0}, {200, 100});
  auto* inPanel = new YButton(panel, Text("Ok"), Caption("Ok"));
  inPanel->MakeDefault();
  YButton* own = AddButton("Own", {10, 120});
  own->MakeDefault();
  delete panel;
  ASSERT_EQ(window->DefaultButtons().size(), 1u);
  delete own;
  EXPECT_TRUE(window->DefaultButtons().empty());
  Send(window, MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 13));
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, 13));
  DrainGuiQueue();
  EXPECT_EQ(events.Text(), "");
}

TEST_F(ButtonTest, AStrayEnterKeyUpClicksNoButton) {
  // The key-down went to a dialog that closed on it; only its key-up reaches this window.
  YButton* ok = AddButton("Ok", {10, 10});
  ok->MakeDefault();
  YButton* focused = AddButton("F", {10, 40});
  const std::int32_t enter = 13;
  // Sent twice to cover both routes: first with no button focused, where the default button would
  // answer, then with the focus on a button that handles Enter itself. Without a key-down before
  // it, neither may click.
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, enter));
  focused->SetFocus();
  Send(window, MakeInput(YInputEvent::kKeyUp, 0, 0, 0, enter));
  DrainGuiQueue();
  EXPECT_EQ(events.Text(), "");
}

TEST_F(ButtonTest, StandardButtonsHaveTheirCaptionsAndModalValues) {
  struct Case {
    std::uint32_t kind;
    const char* caption;
    std::int32_t modalValue;
  };
  // Cancel and Close share the modal value 2, so a dialog's result does not tell them apart.
  // Process has 0 and therefore ends no dialog. The last row uses a number outside the named
  // kinds, which gives an empty caption and the modal value 0.
  const Case cases[] = {{YButton::kOk, "Ok", 1},  {YButton::kCancel, "Cancel", 2}, {YButton::kClose, "Close", 2},
                        {YButton::kYes, "Yes", 3}, {YButton::kNo, "No", 4},         {YButton::kProcess, "Process", 0},
                        {6, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    YButton button(window, Text("S"), c.kind);
    EXPECT_EQ(Printable(button.GetCaption(nullptr, {}).GetText()), c.caption);
    EXPECT_EQ(button.GetModalValue(), c.modalValue);
    EXPECT_EQ(button.GetMinimalClientSize().height, 24);
    EXPECT_EQ(button.GetCaption(nullptr, {}).Get().ContentPlacement, 0) << "centred";
  }
  YButton process(window, Text("S"), YButton::kProcess);
  const YCaption& shown = process.GetCaption(nullptr, {}).Get();
  EXPECT_EQ(shown.IconKind, YCaption::kStdIcon);
  EXPECT_EQ(shown.IconId, 113u);
  EXPECT_EQ(shown.IconPlacement, YCaption::kIconLeft);
}

TEST_F(ButtonTest, TheShownCaptionPrefersAlternateThenSwitchedThenNormal) {
  YButton button(window, Text("B"), Caption("normal"));
  button.SetStateFlags(button.GetStateFlags() | YButton::kSwitchable);
  button.SetSwitchedCaption(Caption("switched"));
  button.SetAlternateCaption(Caption("alternate"));
  // Reads the caption afresh on each call, because the choice depends on the state at that moment.
  // The switched caption counts only while the button is on, and the alternate one wins over it
  // while SetAlternate is in force.
  const auto shown = [&] { return Printable(button.GetCaption(nullptr, {}).GetText()); };
  EXPECT_EQ(shown(), "normal");
  button.SetSwitched(true);
  EXPECT_EQ(shown(), "switched");
  button.SetAlternate(true);
  EXPECT_EQ(shown(), "alternate");
  button.SetAlternate(false);
  button.ClearSwitchedCaption();
  EXPECT_EQ(shown(), "normal");
  // A caption given to the button is centred in the button's own copy, not in the caller's.
  const YCaptionRef given = Caption("given");
  button.SetAlternateCaption(given);
  EXPECT_EQ(given.Get().ContentPlacement, YCaption::kFillRect);
}

// A button asked to prefer its wide caption but given none shows its own (an empty one fits anywhere).
TEST_F(ButtonTest, AnEmptyWideCaptionNeverReplacesTheCaption) {
  YButton button(window, Text("B"), Caption("normal"));
  button.SetStateFlags(button.GetStateFlags() | YButton::kUseWideCaption);
  YDrawerToYBitmap drawer(&style, &button);
  EXPECT_EQ(Printable(button.GetCaption(&drawer, {400, 40}).GetText()), "normal");
}

TEST_F(ButtonTest, DefinitionAttributes) {
  struct Case {
    const char* xml;
    std::int32_t modalValue;
    std::int32_t controlType;
    std::uint8_t stateFlags;
    std::uint8_t styleFlags;
    bool on;
  };
  const std::uint8_t toggles = YButton::kClickToggles;
  // Modal value names are matched without regard to case, and an unknown name such as 'bogus'
  // gives 0. Hiding the background changes the control type from 8 to 1. kClickToggles appears in
  // every row because reading a definition adds flags and leaves that default in place.
  const Case cases[] = {
      {"<b modalvalue='ok'/>", 1, 8, toggles, 0, false},
      {"<b modalvalue='CANCEL'/>", 2, 8, toggles, 0, false},
      {"<b modalvalue='no'/>", 4, 8, toggles, 0, false},
      {"<b modalvalue='bogus'/>", 0, 8, toggles, 0, false},
      {"<b modalvalue=''/>", 0, 8, toggles, 0, false},
      {"<b showbackground='0'/>", 0, 1, toggles, 0, false},
      {"<b switchable='1' unswitchable='1' buttoncolored='1' switched='1'/>", 0, 8,
       toggles | YButton::kSwitchable | YButton::kUnswitchable, YButton::kColored, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    YButton button(window, Text("B"), Caption("B"));
    button.ReadDefinition(*Description(c.xml));
    EXPECT_EQ(button.GetModalValue(), c.modalValue);
    EXPECT_EQ(button.GetControlType(), c.controlType);
    EXPECT_EQ(button.GetStateFlags(), c.stateFlags);
    EXPECT_EQ(button.GetStyleFlags(), c.styleFlags);
    EXPECT_EQ(button.IsOn(), c.on);
  }
}

TEST_F(ButtonTest, SavedStateRoundTrips) {
  // A plain button writes nothing and loading changes nothing.
  YButton plain(window, Text("P"), Caption("P"));
  YXMLItem plainNode;
  EXPECT_TRUE(plain.SaveState(plainNode));
  EXPECT_FALSE(plainNode.HasAttribute("switched"));

  // A switchable one keeps its state.
  YButton toggle(window, Text("T"), Caption("T"));
  toggle.SetStateFlags(toggle.GetStateFlags() | YButton::kSwitchable);
  toggle.SetSwitched(true);
  YXMLItem toggleNode;
  toggle.SaveState(toggleNode);
  // Switched off between saving and loading, so that the load itself has to bring the state back.
  toggle.SetSwitched(false);
  toggle.LoadState(toggleNode);
  EXPECT_TRUE(toggle.IsOn());
  YXMLItem empty;
  toggle.LoadState(empty);
  EXPECT_TRUE(toggle.IsOn()) << "a missing attribute leaves the state";

  // A group button stored on is current after the load; one stored off changes nothing.
  std::int32_t group = 0;
  YButton second(window, Text("S"), Caption("S"));
  second.SetGroupValue(&group);
  second.SetSwitchedValue(1);
  second.SetStateFlags(second.GetStateFlags() | YButton::kUnswitchable);
  // The state of a group button is whatever the group value says, so writing the value directly is
  // enough to save one node as on (1) and one as off (0).
  group = 1;
  YXMLItem onNode;
  second.SaveState(onNode);
  group = 0;
  YXMLItem offNode;
  second.SaveState(offNode);
  // Loading "off" must leave the group value alone: writing to it could take the selection away
  // from another button of the group.
  second.LoadState(offNode);
  EXPECT_EQ(group, 0);
  second.LoadState(onNode);
  EXPECT_EQ(group, 1);
}

TEST_F(ButtonTest, LoadingTheCurrentUnswitchableGroupButtonKeepsItOn) {
  std::int32_t group = 1;
  YButton button(window, Text("S"), Caption("S"));
  button.SetGroupValue(&group);
  button.SetSwitchedValue(1);
  button.SetStateFlags(button.GetStateFlags() | YButton::kUnswitchable);
  YXMLItem node;
  button.SaveState(node);
  // The button is already current, and a click on it would switch it off and leave -1, as
  // GroupButtonsShareOneValue shows. Loading must therefore set the state and not act like a
  // click.
  button.LoadState(node);
  EXPECT_EQ(group, 1);
}

TEST(ButtonHighlightTest, FillColourTable) {
  struct Case {
    const char* name;
    ButtonHighlight highlight;
    std::uint32_t expected;  // 0: nothing painted
  };
  const std::uint32_t c = 0xC0102030;  // alpha 192
  // Builds one highlight with the common colour, so that each row names only what differs. Level
  // and opacity default to 255, which leaves the alpha unscaled by them.
  const auto make = [c](bool down, bool hot, bool marked, bool explicitAlways, bool fromShape = false,
                        std::uint8_t level = 255, std::uint8_t opacity = 255) {
    ButtonHighlight h;
    h.color = c;
    h.fromShapeColor = fromShape;
    h.explicitAlways = explicitAlways;
    h.down = down;
    h.hot = hot;
    h.marked = marked;
    h.level = level;
    h.opacity = opacity;
    return h;
  };
  // Rows without a contrasting colour change only the alpha. Hot takes 192 to about 30/256 of
  // itself, 22 or 0x16, and an opacity of 128 halves that to 11 or 0x0B. The contrasting row keeps
  // the alpha of a plain down state, 0xAD, and replaces only the colour below it.
  const Case cases[] = {
      {"idle", make(false, false, false, false), 0},
      {"idle, explicit colour always", make(false, false, false, true), 0xC0102030},
      {"hot: about 30/256 of the alpha", make(false, true, false, false), 0x16102030},
      {"hot, explicit colour always", make(false, true, false, true), 0x4B102030},
      {"hot at half opacity", make(false, true, false, false, false, 255, 128), 0x0B102030},
      {"hot at opacity 0", make(false, true, false, false, false, 255, 0), 0},
      {"marked", make(false, false, true, false), 0x07102030},
      {"down", make(true, false, false, false), 0xAD102030},
      {"down, explicit colour always", make(true, false, false, true), 0xC0102030},
      {"down in style colour 1: contrasting", make(true, false, false, false, true), 0xAD55AAFF},
      {"down at level 0", make(true, false, false, false, false, 0), 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::optional<std::uint32_t> fill = k.highlight.Fill();
    // A missing fill is read as 0, so a row that expects 0 accepts either no fill or a fully
    // transparent one.
    EXPECT_EQ(fill.value_or(0), k.expected);
  }
  EXPECT_EQ(ContrastingColor(0x80FFFFFF), 0x80000000u);
  EXPECT_EQ(ContrastingColor(0x80000000), 0x80FFFFFFu);
}

// A drawer whose style colours are fixed.
struct ColouredDrawer : RecordingDrawer {
  // Index 1 is opaque and every other index half transparent, so the painted alpha also shows
  // which index the button asked for.
  std::uint32_t GetStyleColor(std::int32_t index) override { return index == 1 ? 0xFF102030u : 0x80FF0000u; }
};

TEST_F(ButtonTest, ANoBackgroundButtonPaintsOnlyItsHighlight) {
  YButton* button = AddButton("N", {10, 10}, {30, 20});
  button->SetShowBackground(false);
  ColouredDrawer idle;
  EXPECT_TRUE(button->PaintBackground(idle));
  EXPECT_TRUE(std::none_of(idle.calls.begin(), idle.calls.end(),
                           [](const std::string& call) { return call.rfind("FillRectangle", 0) == 0; }));
  button->SetFlag(flags::kHovered, true);
  ColouredDrawer hovered;
  button->PaintBackground(hovered);
  // Hovering scales the opaque alpha 255 to 30, printed as 0x1e. With colour index 3 below, the
  // alpha 128 becomes 15, and 0x0fff0000 is printed without its leading zero.
  EXPECT_EQ(hovered.calls.back(), "FillRectangle (0,0,29,19) 0x1e102030 1");
  button->SetColorIndex(3);
  ColouredDrawer indexed;
  button->PaintBackground(indexed);
  EXPECT_EQ(indexed.calls.back(), "FillRectangle (0,0,29,19) 0xfff0000 1");
  EXPECT_FALSE(button->HasFlag(flags::kHighlighted));
  button->SetSwitched(true);
  button->PaintBackground(indexed);
  EXPECT_TRUE(button->HasFlag(flags::kHighlighted)) << "follows the down state at level 255";
}

TEST_F(ButtonTest, AColouredSwitchableButtonShowsRedWhenOffAndGreenWhenOn) {
  YButton* button = AddButton("C", {10, 10});
  button->SetStateFlags(button->GetStateFlags() | YButton::kSwitchable);
  button->SetStyleFlags(YButton::kColored);
  RecordingDrawer drawer;
  // The tint is read after a paint in both states, because PaintBackground is what brings it in
  // line with the switched state.
  button->PaintBackground(drawer);
  EXPECT_EQ(button->GetColorize(), 0xFFFF0000u);
  button->SetSwitched(true);
  button->PaintBackground(drawer);
  EXPECT_EQ(button->GetColorize(), 0xFF00FF00u);
}

// Kept at namespace scope because the schedule takes a plain function as its clock, which cannot
// capture a test's local. The test and TimedRepeater read the same counter, so the click times are
// exact.
std::uint64_t repeaterNow = 0;
std::uint64_t RepeaterClock() { return repeaterNow; }

// Notes the time of every click.
struct TimedRepeater : YRepeaterButton {
  using YRepeaterButton::YRepeaterButton;
  void Click(YPoint position) override {
    times.push_back(repeaterNow);
    YRepeaterButton::Click(position);
  }
  std::vector<std::uint64_t> times;
};

TEST_F(ButtonTest, TheRepeaterClicksFasterWhileHeldAndStopsOnRelease) {
  repeaterNow = 0;
  YTimerSchedule::SetClock(&RepeaterClock);
  auto* repeater = AddButton<TimedRepeater>("R", {10, 10});
  Send(window, MakeInput(YInputEvent::kLeftDown, 20, 15));
  // Advances one millisecond at a time, so a due timer runs at its exact time. The first click
  // comes from the press at 0; the waits after it are 500, 450, 405, 364 and 327, each nine tenths
  // of the one before, rounded down. The next wait, 294, would end at 2340, beyond this loop.
  for (; repeaterNow < 2100; ++repeaterNow) YTimerSchedule::RunDueTimers();
  EXPECT_EQ(repeater->times, (std::vector<std::uint64_t>{0, 500, 950, 1355, 1719, 2046}));
  Send(window, MakeInput(YInputEvent::kLeftUp, 20, 15));
  EXPECT_FALSE(repeater->IsRepeating());
  for (; repeaterNow < 4000; ++repeaterNow) YTimerSchedule::RunDueTimers();
  EXPECT_EQ(repeater->times.size(), 6u) << "the release clicks no more";
  DrainGuiQueue();
  // Six clicks, each logging a "changed" and an action.
  EXPECT_EQ(events.entries.size(), 12u);

  // The periods run down to the shortest and stay there; a relayout stops the repeat.
  Send(window, MakeInput(YInputEvent::kLeftDown, 20, 15));
  // Waits that start at 500 and shrink by a tenth add up to less than 5000 ms, so 6000 ms are
  // enough to reach the shortest period of 40.
  for (const std::uint64_t end = repeaterNow + 6000; repeaterNow < end; ++repeaterNow) YTimerSchedule::RunDueTimers();
  EXPECT_EQ(repeater->GetCurrentPeriod(), 40);
  repeater->UpdatePlacement();
  EXPECT_FALSE(repeater->IsRepeating());
  // Takes the test clock out again, so that later timers do not run on a counter that no longer
  // moves.
  YTimerSchedule::SetClock(nullptr);
}

}  // namespace

namespace {

// The caption setters run on another thread while the GUI thread shows, presses and repaints the
// button; the repaints they ask for arrive through the GUI queue.
// The framework runs, so the event lists and queues take their lock.
class ButtonCaptionThreads : public ButtonTest {
 protected:
  void SetUp() override {
    // The library starts before the window exists and stops only after the base fixture has torn
    // down, so the whole life of the controls falls within its run.
    YLibraryGlobals::Get().Start();
    ButtonTest::SetUp();
  }
  void TearDown() override {
    ButtonTest::TearDown();
    YLibraryGlobals::Get().Stop();
  }
};

TEST_F(ButtonCaptionThreads, CaptionSettersRunBesideTheGUIThread) {
  YButton* button = AddButton("B", {10, 10});
  button->SetStateFlags(button->GetStateFlags() | YButton::kSwitchable);
  std::atomic<bool> done{false};
  std::thread setter([&] {
    // Alternates two spellings and clears the switched caption on every third turn, so the reader
    // meets replaced captions as well as absent ones.
    for (std::int32_t i = 0; i < 500; ++i) {
      button->SetSwitchedCaption(Caption(i % 2 == 0 ? "on" : "ON"));
      button->SetAlternateCaption(Caption("alternate"));
      button->SetIcon(Caption("wide"));
      if (i % 3 == 0) button->ClearSwitchedCaption();
    }
    done = true;
  });
  while (!done) {
    // Each click flips the state, so the reads below go back and forth between the normal caption
    // and the switched one.
    ClickOn(button);
    // Always one of the captions the button was given, whole.
    const std::string text = Printable(button->GetCaption(nullptr, {}).GetText());
    // "alternate" is not accepted, because nothing here calls SetAlternate. The check has to be a
    // non-fatal EXPECT: an ASSERT would leave the function while the thread is still joinable, and
    // destroying such a thread ends the program.
    EXPECT_TRUE(text == "on" || text == "ON" || text == "B") << text;
    (void)button->GetStateFlags();
    DrainGuiQueue();
  }
  setter.join();
  // Delivers what the setter posted after the loop's last drain. From here on only this thread
  // touches the button.
  DrainGuiQueue();
  button->SetSwitchedCaption(Caption("last"));
  // The number of clicks in the loop depends on timing, so the button may be on or off here. It is
  // switched on explicitly before the last caption is compared.
  button->SetSwitched(true);
  EXPECT_EQ(Printable(button->GetCaption(nullptr, {}).GetText()), "last");
}

}  // namespace

}  // namespace button_test
