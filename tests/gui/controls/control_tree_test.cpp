/*
 * Checks the control tree itself: what a new control takes over from its window, how attachments
 * are stored, and what happens when controls are deleted, moved to another window or raise
 * exceptions. Parents own their children, so tests create children with new and delete only what
 * has no parent left. Input and change events are sent by hand, and DrainGuiQueue runs what was
 * posted. Several tests therefore act between posting and draining, or compare the queue's length,
 * to tell immediate work from posted work.
 */
#include "ControlTestSupport.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "tests/support/StringPrinting.h"

namespace {

using ControlTreeTest = ControlTest;

// The desktop is given as parent, yet the window reports none and the desktop does not list it.
TEST_F(ControlTreeTest, AControlUnderTheDesktopIsItsOwnWindowAndChildrenTakeTheDefaults) {
  LogControl* window = MakeWindow({100, 100}, false);
  EXPECT_TRUE(window->IsWindow());
  EXPECT_EQ(window->GetParent(), nullptr);
  EXPECT_TRUE(desktop->GetChildren().empty());
  EXPECT_EQ(window->GetModule(), module.get());
  // Set before the child is created, because the child takes the colour over when it is
  // constructed.
  window->SetColorize(0x80112233);
  auto* child = new YControl(window, YString("IDNotDefined"));
  EXPECT_EQ(child->GetWindow(), window);
  EXPECT_EQ(child->GetColorize(), 0x80112233u);
  EXPECT_TRUE(child->HasFlag(flags::kVisible));
  EXPECT_TRUE(child->HasFlag(flags::kEnabled));
  EXPECT_TRUE(child->HasFlag(flags::kTabStop));
  EXPECT_EQ(child->GetControlType(), 4);
  EXPECT_EQ(child->GetResizeBorderWidth(), 24);
  EXPECT_EQ(child->GetMaximalSize(), (YSize{2147483647, 2147483647}));
  // Pins all flag bytes of a new child, so a changed default fails with the number of its byte.
  const std::uint8_t expected[12] = {0x0E, 0x12, 0xC0, 0xC0, 0x01, 0x46, 0xD4, 0x02, 0x06, 0xF0, 0xA3, 0x1E};
  for (int byte = 0; byte < 12; ++byte) EXPECT_EQ(child->GetFlagByte(byte), expected[byte]) << "byte " << byte;
  // The process-wide switch gives new controls byte 10 bit 0x10.
  YControl::SetEndOnDeactivationDefault(true);
  YControl switched(window, YString("S"));
  EXPECT_TRUE(switched.HasFlag(flags::kEndOnDeactivation));
  // The default counts for the whole process and would otherwise reach the controls of later
  // tests.
  YControl::SetEndOnDeactivationDefault(false);
}

// Each name is cut to the given length and the parts are joined from the window down: Editor, Main
// and Knob with 3 give Edi_Mai_Kno. An empty name adds no part and no separator. The count takes
// in main, knob and the unnamed control, but not the window itself.
TEST_F(ControlTreeTest, PathNamesCountDescendantsAndPlasticSize) {
  windows.push_back(std::make_unique<LogControl>(desktop, "Editor", &log));
  LogControl* window = windows.back().get();
  auto* main = new LogControl(window, "Main", &log);
  auto* knob = new LogControl(main, "Knob", &log);
  auto* unnamed = new YControl(knob, YString(""));
  EXPECT_TRUE(knob->GetPathName(3) == YString("Edi_Mai_Kno"));
  EXPECT_TRUE(unnamed->GetPathName(3) == YString("Edi_Mai_Kno"));
  EXPECT_TRUE(window->GetPathName(10) == YString("Editor"));
  EXPECT_EQ(window->CountDescendants(), 3);
  try {
    knob->ComputePlasticSize(0, 100);
    FAIL() << "the base raises";
  } catch (const YException& failure) {
    EXPECT_EQ(failure.GetCode(), 1);
    EXPECT_TRUE(failure.GetMessage() == YString("Service \"compute plastic control size\" is not implemented."));
  }
}

// Counts the live objects of its kind.
struct CountedObject : YOwnedObjectSlot::Object {
  CountedObject() { ++Live(); }
  ~CountedObject() override { --Live(); }
  // A counter inside a function needs no definition outside the struct. Construction and
  // destruction are its only changes, so a leak or a double delete shows in the number.
  static int& Live() {
    static int live = 0;
    return live;
  }
};

// The table has 16 entries, and a tag's home is found by XOR over its four bytes. For CCBI the two
// C cancel out and 0x42 ^ 0x49 = 11. A taken entry sends the tag to the next one, and after 15
// comes 0: with 15 and 0 both taken, a third tag with home 15 lands in 1.
TEST_F(ControlTreeTest, AttachmentTableProbesUpwardFromTheHomeEntryAndWraps) {
  const std::uint32_t ccbi = YControl::Tag("CCBI");
  LogControl* window = MakeWindow({100, 100}, false);
  // Four-character tags by the home entry their bytes give.
  auto tagWithHome = [](int home, int variant) {
    // The two middle bytes cancel each other, and the last byte cancels the first and leaves home.
    // So variant changes the tag but not its home entry.
    return std::uint32_t('A' + variant) | std::uint32_t('A') << 8 | std::uint32_t('A') << 16 |
           std::uint32_t(('A' + variant) ^ home) << 24;
  };
  struct Case {
    std::vector<std::uint32_t> before;
    std::uint32_t tag;
    std::int32_t entry;
  };
  const Case cases[] = {
      {{}, ccbi, 11},
      {{ccbi}, tagWithHome(11, 1), 12},
      {{tagWithHome(15, 1)}, tagWithHome(15, 2), 0},
      {{tagWithHome(15, 1), tagWithHome(0, 1)}, tagWithHome(15, 3), 1},
  };
  for (const Case& test : cases) {
    // Each row gets a control of its own, so entries taken by one row cannot shift the next.
    YControl control(window, YString("T"));
    int dummy = 0;
    // Borrowed, because dummy lives on the stack and must not be deleted by the table.
    for (std::uint32_t tag : test.before) control.SetAttachment(tag, &dummy, YControl::kBorrowed, false);
    control.SetAttachment(test.tag, &dummy, YControl::kBorrowed, false);
    EXPECT_EQ(control.FindAttachmentEntry(test.tag), test.entry) << std::hex << test.tag;
    EXPECT_EQ(control.GetAttachment(test.tag), &dummy);
  }
  // Replacing an owned object deletes it once; the table deletes the last one with the control.
  {
    YControl control(window, YString("T"));
    control.SetAttachment(ccbi, new CountedObject, YControl::kOwned, true);
    control.SetAttachment(ccbi, new CountedObject, YControl::kOwned, true);
    EXPECT_EQ(CountedObject::Live(), 1);
    EXPECT_EQ(control.FindAttachmentEntry(ccbi), 11);
    EXPECT_EQ(control.FindAttachmentEntry(YControl::Tag("PARA")), -1);
  }
  EXPECT_EQ(CountedObject::Live(), 0);
  // A full table refuses another tag.
  YControl full(window, YString("T"));
  int dummy = 0;
  // Sixteen tags with sixteen different homes take every entry, so there is no free one for CCBI
  // to move on to.
  for (int variant = 0; variant < 16; ++variant)
    full.SetAttachment(tagWithHome(variant, 1), &dummy, YControl::kBorrowed, false);
  EXPECT_THROW(full.SetAttachment(ccbi, &dummy, YControl::kBorrowed, false), YException);
}

TEST_F(ControlTreeTest, DestructionFiresDestroyedFirstAndNoPostedHandlerOfADeletedControlRuns) {
  LogControl* window = MakeWindow({200, 100});
  auto* panel = Add(window, "P", {0, 0}, {200, 100});
  auto* a = Add(panel, "A", {0, 0}, {40, 20});
  auto* b = Add(panel, "B", {50, 0}, {40, 20});
  struct Watcher : YTrackedObject {
    std::int32_t Destroyed(YControlEventArgs& args) {
      // Only the control base is left of the control by now.
      names.push_back(Printable(args.GetControl()->GetName()));
      // Records how many children the parent still has at that moment, or -1 without a parent.
      parentsChildren.push_back(args.GetControl()->GetParent() != nullptr
                                    ? std::int32_t(args.GetControl()->GetParent()->GetChildren().size())
                                    : -1);
      return 0;
    }
    std::vector<std::string> names;
    std::vector<std::int32_t> parentsChildren;
  } watcher;
  // The casts give the list a single element type, which the compiler could not deduce from the
  // mixed use otherwise, and they reach the events through the base.
  for (YControl* control : {static_cast<YControl*>(panel), static_cast<YControl*>(a), static_cast<YControl*>(b)})
    control->Events().Destroyed.AddHandler(&watcher, &Watcher::Destroyed);
  // A click posted for A, then A goes before the queue is drained.
  Send(window, MakeInput(0, 5, 5));
  Send(window, MakeInput(3, 5, 5));
  // The click is already posted but has not run, so draining afterwards must find its target gone
  // and skip it.
  delete panel;
  DrainGuiQueue();
  EXPECT_EQ(Log().find("click"), std::string::npos);
  // The panel heard its end first, while its children were still there; then each child.
  EXPECT_EQ(watcher.names, (std::vector<std::string>{"P", "A", "B"}));
  // The window still lists the panel, giving 1. The panel still lists A and B when A goes, giving
  // 2, and only B after that, giving 1.
  EXPECT_EQ(watcher.parentsChildren, (std::vector<std::int32_t>{1, 2, 1}));
  EXPECT_TRUE(window->GetChildren().empty());
  EXPECT_EQ(window->GetFocusedControl(), nullptr);
  EXPECT_TRUE(window->InputPointersAreValid());
}

// The argument is the index of the first child to go. From 1, A stays as the first child and F
// because of its flag, while B and C are deleted. From 0 the flag does not help and F goes too.
TEST_F(ControlTreeTest, DeleteChildrenFromOneKeepsTheFirstAndFrameParts) {
  LogControl* window = MakeWindow({200, 100});
  auto* first = Add(window, "A", {0, 0}, {20, 20});
  auto* frame = Add(window, "F", {30, 0}, {20, 20});
  frame->SetFlag(flags::kKeptOnDeleteChildren, true);
  Add(window, "B", {60, 0}, {20, 20});
  Add(window, "C", {90, 0}, {20, 20});
  window->LayoutWindow();
  first->SetFocus();
  // The result tells whether the focus sat on a deleted child. Here it sat on A, which stays, so
  // the answer is false although the focus is cleared.
  EXPECT_FALSE(window->DeleteChildren(1));
  EXPECT_EQ(window->GetChildren(), (std::vector<YControl*>{first, frame}));
  EXPECT_EQ(window->GetFocusedControl(), nullptr) << "cleared even when it sat on the kept child";
  auto* d = Add(window, "D", {60, 0}, {20, 20});
  window->LayoutWindow();
  d->SetFocus();
  ASSERT_EQ(window->GetFocusedControl(), d);
  EXPECT_TRUE(window->DeleteChildren(0)) << "the focus sat on the last child";
  EXPECT_TRUE(window->GetChildren().empty());
}

TEST_F(ControlTreeTest, ReparentMovesTheSubtreeAndClearsTheInputStateOfBothWindows) {
  LogControl* first = MakeWindow({200, 100});
  LogControl* second = MakeWindow({200, 100});
  auto* panel = Add(first, "P", {0, 0}, {100, 100});
  auto* a = Add(panel, "A", {0, 0}, {40, 20});
  first->LayoutWindow();
  // The press gives A the focus and the mouse capture, the state the old window must drop when the
  // panel leaves.
  Send(first, MakeInput(0, 5, 5));
  EXPECT_EQ(first->GetFocusedControl(), a);
  a->SetFlag(flags::kAcceptsFiles, true);
  panel->Reparent(second);
  EXPECT_EQ(a->GetWindow(), second);
  EXPECT_EQ(panel->GetParent(), second);
  EXPECT_EQ(first->GetFocusedControl(), nullptr);
  EXPECT_EQ(first->GetCaptureChild(), nullptr);
  EXPECT_EQ(backend->GetCaptureWindow(), 0u);
  // Only A has the flag, but the window it arrives in must have it as well for files to be
  // accepted there.
  EXPECT_TRUE(second->HasFlag(flags::kAcceptsFiles));
  EXPECT_TRUE(first->InputPointersAreValid());
  EXPECT_TRUE(second->InputPointersAreValid());
  // Without a parent it becomes a window of its own.
  panel->Reparent(nullptr);
  EXPECT_TRUE(panel->IsWindow());
  EXPECT_EQ(a->GetWindow(), panel);
  // No parent and no fixture list owns the panel any more, so the test deletes it, and A goes with
  // it.
  delete panel;
}

TEST_F(ControlTreeTest, AttachedObjectsTakeTheColourUnlessTheyKeepTheirOwn) {
  LogControl* window = MakeWindow({100, 100}, false);
  window->SetColorize(0x40AABBCC);
  // Shows the other side of the rule: its colour is still 0 after attaching, while the plain
  // object takes the window's.
  struct Own : YAttachedObject {
    bool KeepsOwnColor() const override { return true; }
  };
  window->AttachObject(std::make_unique<YAttachedObject>());
  window->AttachObject(std::make_unique<Own>());
  EXPECT_EQ(window->GetAttachedObjects()[0]->GetColor(), 0x40AABBCCu);
  EXPECT_EQ(window->GetAttachedObjects()[1]->GetColor(), 0u);
  EXPECT_EQ(window->GetAttachedObjects()[0]->GetControl(), window);
}

}  // namespace

namespace {

// Records the controls whose change it heard; with fail it raises after recording.
struct ChangeListener : YTrackedObject {
  // Records before it raises, so a failing call is counted as well.
  std::int32_t Changed(YControlEventArgs& args) {
    seen.push_back(args.GetControl());
    if (fail) throw YException(YString("refused"));
    return 0;
  }
  std::vector<YControl*> seen;
  bool fail = false;
};

// The result is true only if a handler ran to its end. It is false both without a handler and when
// the only one raises, and the exception does not reach the caller.
TEST_F(ControlTreeTest, ChangedEventsFireAtOnceAndHandlerFailuresStayInside) {
  LogControl* window = MakeWindow({100, 100}, false);
  auto* knob = Add(window, "K", {0, 0}, {20, 20});
  EXPECT_FALSE(ExecuteOnChange(*knob)) << "no handler";
  ChangeListener listener;
  knob->Events().Changed.AddHandler(&listener, &ChangeListener::Changed);
  EXPECT_TRUE(ExecuteOnChange(*knob));
  EXPECT_EQ(listener.seen, std::vector<YControl*>{knob});
  listener.fail = true;
  EXPECT_FALSE(ExecuteOnChange(*knob));
  EXPECT_EQ(listener.seen.size(), 2u);
}

// A failing handler keeps the others from nothing, and a forwarded change has run everywhere
// before the call returns.
TEST_F(ControlTreeTest, AChangeReachesEveryHandlerAndForwarderAtOnce) {
  LogControl* window = MakeWindow({100, 100}, false);
  auto* knob = Add(window, "K", {0, 0}, {20, 20});
  ChangeListener failing, second, forwarded;
  // The failing listener is added first, so the two after it show that its exception does not stop
  // the round.
  failing.fail = true;
  YEventOf<YControlEventArgs> relay;
  relay.AddHandler(&forwarded, &ChangeListener::Changed);
  knob->Events().Changed.AddHandler(&failing, &ChangeListener::Changed);
  knob->Events().Changed.AddHandler(&second, &ChangeListener::Changed);
  knob->Events().Changed.AddHandler(&relay, &YEventOf<YControlEventArgs>::Forward);
  // The length is compared before and after, since other work may already be waiting in the queue.
  const std::int32_t queued = GlobalEventQueue().GetCount();
  EXPECT_TRUE(ExecuteOnChange(*knob)) << "the second handler returned";
  EXPECT_EQ(failing.seen, std::vector<YControl*>{knob});
  EXPECT_EQ(second.seen, std::vector<YControl*>{knob});
  EXPECT_EQ(forwarded.seen, std::vector<YControl*>{knob}) << "no queue: forwarded at once";
  EXPECT_EQ(GlobalEventQueue().GetCount(), queued) << "nothing was posted";
}

// An exception of a control's own event handling passes through the dispatch to the window
// procedure, whose guard reports it.
TEST_F(ControlTreeTest, AFailureInOnEventPassesThroughDispatch) {
  struct Failing : LogControl {
    using LogControl::LogControl;
    std::int32_t OnEvent(YInputEvent* event) override {
      if (event->type == YInputEvent::kLeftDown) throw YException(YString("broken"));
      return LogControl::OnEvent(event);
    }
  };
  LogControl* window = MakeWindow({100, 100});
  auto* failing = new Failing(window, "F", &log);
  failing->Place({0, 0}, {50, 50});
  // Send leads to the dispatch without the window procedure, so the exception arrives here.
  EXPECT_THROW(Send(window, MakeInput(0, 5, 5)), YException);
  // Through the window procedure the failure ends as a handled message, and the window lives on.
  YWindowSystem::Message press{YWindowSystem::Message::kLeftDown, YWindowSystem::GetWindowRecord(*window)->window.id,
                               nullptr};
  press.data.x = 5;
  press.data.y = 5;
  system->DispatchMessage(press);
  EXPECT_TRUE(system->IsWindowVisible(*window));
}

TEST_F(ControlTreeTest, ShowHelpPageShowsTheWindowHandsItToTheHelpAndClosesIt) {
  RecordingHelp help;
  LogControl* window = MakeWindow({100, 100});
  // Hidden first, so that being visible during rendering must come from ShowHelpPage.
  system->HideNativeWindow(*window);
  auto* inside = Add(window, "Inside", {0, 0}, {10, 10});
  // Only the address of the export is handed on.
  YHelpExport* const context = reinterpret_cast<YHelpExport*>(&help);
  bool shownWhileRendered = false;
  // Visibility has to be read from inside the rendering, because the window is hidden again by the
  // time the call returns.
  help.whileRendering = [&](YControl& shown) { shownWhileRendered = system->IsWindowVisible(shown); };
  inside->ShowHelpPage(*context, YString("topic"), -1);
  EXPECT_EQ(help.rendered, std::vector<YControl*>{window}) << "the control's window";
  EXPECT_EQ(help.exports, std::vector<YHelpExport*>{context});
  EXPECT_EQ(help.topics, std::vector<YString>{YString("topic")});
  EXPECT_EQ(help.placements, std::vector<std::int32_t>{-1});
  EXPECT_TRUE(shownWhileRendered);
  EXPECT_FALSE(window->HasFlag(flags::kAutoSaveState));
  EXPECT_FALSE(window->HasFlag(flags::kEndOnDeactivation));
  EXPECT_FALSE(system->IsWindowVisible(*window));

  // Again, and an export that fails closes the window all the same.
  help.whileRendering = [&](YControl& shown) {
    shownWhileRendered = system->IsWindowVisible(shown);
    throw YException(YString("Window has been unexpectedly closed."));
  };
  // Put back to false, or the value of the first run would satisfy the check below without the
  // window being shown again.
  shownWhileRendered = false;
  // The caller still gets the exception, but only after the window has been closed.
  EXPECT_THROW(window->ShowHelpPage(*context, YString(), 1), YException);
  EXPECT_TRUE(shownWhileRendered);
  EXPECT_FALSE(system->IsWindowVisible(*window));
}

}  // namespace

namespace {

}  // namespace
