/*
 * Changes controls in small window trees and checks the flags, sizes and counters that result from
 * showing, enabling, grouping, collapsing, captions, styles and window actions. A test carries on
 * from the state its earlier statements left, so their order matters. The fixture supplies the
 * windows, the shared style and the log. Small subclasses record enable calls or make a window
 * grow with its children, which exposes effects that plain getters would not show.
 */
#include "ControlTestSupport.h"
#include "gui/controls/base/YCollapseCheckBoxTarget.h"
#include "gui/controls/base/YControlGroup.h"

namespace {

using VisibilityTest = ControlTest;

TEST_F(VisibilityTest, SetVisibleReportsOnlyChangesAndFollowsMayBeShownAndTheLinkedControl) {
  LogControl* window = MakeWindow({200, 100});
  auto* a = Add(window, "A", {0, 0}, {20, 20});
  auto* twin = Add(window, "T", {30, 0}, {20, 20});
  a->SetLinkedControl(twin);
  EXPECT_TRUE(a->SetVisible(false));
  EXPECT_FALSE(twin->HasFlag(flags::kVisible));
  EXPECT_FALSE(a->SetVisible(false));
  a->SetFlag(flags::kMayBeShown, false);
  // With kMayBeShown off the request is refused: it returns false and kVisible stays clear. The
  // refusal is not remembered either, since after the flag returns it takes another
  // SetVisible(true) to show the control, and that call reports a change.
  EXPECT_FALSE(a->SetVisible(true));
  EXPECT_FALSE(a->HasFlag(flags::kVisible));
  a->SetFlag(flags::kMayBeShown, true);
  EXPECT_TRUE(a->SetVisible(true));
  EXPECT_TRUE(twin->HasFlag(flags::kVisible));
  a->SetEnabled(false);
  EXPECT_FALSE(twin->HasFlag(flags::kEnabled));
}

TEST_F(VisibilityTest, EnabledInTreeFollowsTheLinksToTheParent) {
  LogControl* window = MakeWindow({200, 100}, false);
  auto* panel = Add(window, "P", {0, 0}, {100, 100});
  auto* a = Add(panel, "A", {0, 0}, {20, 20});
  struct Case {
    bool parentEnabled;
    bool parentPassesOn;
    bool inherits;
    bool framePart;
    bool expected;
  };
  // In these rows the control counts as enabled when the parent is enabled and at least one link
  // exists: the parent passes its state on, the control inherits it, or the control is a frame
  // part. Row three has an enabled parent but no link and gives false; the last row has two links
  // but a disabled parent and also gives false.
  const Case cases[] = {
      {true, true, false, false, true},   {false, true, false, false, false}, {true, false, false, false, false},
      {true, false, true, false, true},   {true, false, false, true, true},   {false, false, true, true, false},
  };
  for (const Case& test : cases) {
    panel->SetEnabled(test.parentEnabled);
    panel->SetFlag(flags::kChildrenInherit, test.parentPassesOn);
    a->SetFlag(flags::kInheritsEnabled, test.inherits);
    a->SetFlag(flags::kFramePart, test.framePart);
    EXPECT_EQ(a->IsEnabledInTree(), test.expected)
        << test.parentEnabled << test.parentPassesOn << test.inherits << test.framePart;
    EXPECT_EQ((a->GetDrawState() & YControl::kDrawEnabled) != 0, test.expected);
  }
}

// Notes each switch of its enabled state.
class EnableRecorder : public YControl {
 public:
  EnableRecorder(YControl* parent, const char* name, std::vector<std::string>* order)
      : YControl(parent, YString::FromLatin1(name)), name(name), order(order) {}
  // Logs before calling the base and does not look at the current state, so a repeated call would
  // add another entry. The vector is borrowed and must outlive the calls.
  void SetEnabled(bool enable) override {
    order->push_back(name + (enable ? " on" : " off"));
    YControl::SetEnabled(enable);
  }
  std::string name;
  std::vector<std::string>* order;
};

TEST_F(VisibilityTest, AControlGroupSwitchesItsControlsInTheOrderTheyWereAdded) {
  LogControl* window = MakeWindow({200, 100}, false);
  std::vector<std::string> order;
  auto* a = new EnableRecorder(window, "A", &order);
  auto* b = new EnableRecorder(window, "B", &order);
  auto* outside = new EnableRecorder(window, "C", &order);
  YControlGroup group;
  // B joins before A although A was created first, so the log can tell the order of adding from
  // the order of creation.
  group.Add(b);
  group.Add(a);
  group.SetEnabled(false);
  EXPECT_FALSE(a->HasFlag(flags::kEnabled));
  EXPECT_FALSE(b->HasFlag(flags::kEnabled));
  EXPECT_TRUE(outside->HasFlag(flags::kEnabled));
  group.SetEnabled(true);
  EXPECT_TRUE(a->HasFlag(flags::kEnabled));
  // No entry for C appears, which shows that the group called nothing on a control outside it,
  // even though C has the same parent.
  EXPECT_EQ(order, (std::vector<std::string>{"B off", "A off", "B on", "A on"}));
}

TEST_F(VisibilityTest, CollapseGroupSharesOneByteAndTellsOnlyTheFirst) {
  LogControl* window = MakeWindow({200, 300}, false);
  auto* first = Add(window, "A", {0, 0}, {200, 100});
  auto* second = Add(window, "B", {0, 100}, {200, 100});
  second->JoinCollapseGroup(*first);
  first->SetCollapsed(YCollapseRef::Value(true));
  EXPECT_TRUE(first->IsCollapsed());
  EXPECT_TRUE(second->IsCollapsed());
  // Both controls read as collapsed, yet only the first one's counter moves, so code watching the
  // second gets no notice of the group's change.
  EXPECT_EQ(first->collapseChanges, 1);
  EXPECT_EQ(second->collapseChanges, 0);
  // Assigning what is in force changes nothing.
  first->SetCollapsed(YCollapseRef::Value(true));
  EXPECT_EQ(first->collapseChanges, 1);
  // Going back to its own byte leaves the group's state behind.
  second->SetCollapsed(YCollapseRef::Own());
  // The second control's own byte was never set while it shared the group's, so it reads as
  // expanded although the group is still collapsed. The toggle below then works on that own byte.
  EXPECT_FALSE(second->IsCollapsed());
  second->ToggleCollapsed();
  EXPECT_TRUE(second->IsCollapsed());
  // Restore expands and enables the whole subtree.
  first->SetEnabled(false);
  // The first control is both collapsed and disabled at this point, so one call has to undo both
  // states for the checks below to hold.
  first->Restore();
  EXPECT_FALSE(first->IsCollapsed());
  EXPECT_TRUE(first->IsEnabledInTree());
}

// A window that grows by its controls' heights when laid out, as the layout pass will.
class GrowingWindow : public LogControl {
 public:
  using LogControl::LogControl;
  // Taking the maximum means this layout can raise the window's height but never lower it. Any
  // shrinking seen in the test must therefore come from the collapsing code.
  void LayoutWindow() override {
    std::int32_t height = 0;
    for (YControl* child : GetChildren()) height += child->GetEffectiveSize().height;
    SetSize({GetSize().width, std::max(GetSize().height, height)});
    YControl::LayoutWindow();
  }
};

TEST_F(VisibilityTest, ExpandingRemembersHowMuchTheWindowGrewAndCollapsingGivesItBack) {
  windows.push_back(std::make_unique<GrowingWindow>(desktop, "W", &log));
  LogControl* window = windows.back().get();
  window->SetSize({200, 60});
  KeepHandPlaced(window);
  // The style measures the collapsed section as its caption line.
  style.captionHeight = 60;
  auto* section = Add(window, "S", {0, 0}, {200, 100});
  section->SetCaptionType(style::kCaptionSmall);
  section->SetCollapsed(YCollapseRef::Value(true));
  window->LayoutWindow();
  EXPECT_EQ(window->GetSize().height, 60);
  // Collapsed, the section counted 60, so the window stayed at max(60, 60) = 60. Expanded it
  // counts 100, and the layout raises the window to max(60, 100) = 100. The growth of 40 is in
  // height alone, hence only the height flag is set.
  section->SetCollapsed(YCollapseRef::Value(false));
  EXPECT_EQ(window->GetSize().height, 100);
  EXPECT_TRUE(section->HasFlag(flags::kExpandGrewHeight));
  EXPECT_FALSE(section->HasFlag(flags::kExpandGrewWidth));
  section->SetCollapsed(YCollapseRef::Value(true));
  EXPECT_EQ(window->GetSize().height, 60) << "shrinks by height - collapsed height";
  // A control that resizes its window on collapsing has the style reset the window's height.
  section->SetFlag(flags::kCollapseResizesWindow, true);
  section->SetCollapsed(YCollapseRef::Value(false));
  section->SetCollapsed(YCollapseRef::Value(true));
  // One expansion and one collapse ran with the flag set, and the style was asked for a single
  // reset.
  EXPECT_EQ(style.collapsedWindowResets, 1);
  EXPECT_FALSE(window->HasFlag(flags::kSaveWindowSize));
}

TEST_F(VisibilityTest, CaptionsStylesColourAndBackgroundKind) {
  LogControl* window = MakeWindow({200, 100});
  window->SetCaption(YString("Editor"), 2);
  EXPECT_EQ(backend->Find(YWindowSystem::GetWindowRecord(*window)->window.id)->title, "Editor");
  window->SetCaption(YString("EDITOR"), 2);
  EXPECT_TRUE(window->GetCaptionText() == YString("Editor")) << "the same text in other case changes nothing";
  EXPECT_TRUE(window->GetCaption().GetText() == YString("Editor"));
  EXPECT_EQ(window->GetStyle(), &style);
  TestStyle own(2.0);
  window->SetStyle(&own);
  auto* child = Add(window, "A", {0, 0}, {20, 20});
  EXPECT_EQ(child->GetStyle(), &own);
  // The window refers to a style that lives on this function's stack, so it has to let go before
  // the scope ends. Null puts it and its children back on the shared style.
  window->SetStyle(nullptr);
  EXPECT_EQ(child->GetStyle(), &style);

  auto* panel = Add(window, "P", {0, 0}, {100, 100});
  panel->SetControlType(3);
  auto* inner = Add(panel, "I", {0, 0}, {20, 20});
  inner->SetControlType(8);
  auto* deepest = Add(inner, "D", {0, 0}, {10, 10});
  // Type 8 on the nearer parent is passed over and the search goes on up to the panel's 3.
  EXPECT_EQ(deepest->GetBackgroundKind(), 3);
  window->SetControlType(0);
  // The panel's own type is 3, yet the answer is the fallback 2, so the search starts at the
  // parent and not at the control itself.
  EXPECT_EQ(panel->GetBackgroundKind(), 2) << "no ancestor of a listed kind";

  inner->SetColorize(0xFF102030);
  panel->SetColorize(0xFF102030);
  // The first switch affects the control of type 8 and the second the panel of type 3. A switched
  // control loses the top byte of its colour, 0xFF102030 becoming 0x00102030, while the other
  // keeps all four.
  YControl::SetColorizeSwitches(true, false);
  EXPECT_EQ(inner->GetColorize(), 0x00102030u);
  EXPECT_EQ(panel->GetColorize(), 0xFF102030u);
  YControl::SetColorizeSwitches(false, true);
  EXPECT_EQ(panel->GetColorize(), 0x00102030u);
  // The switches are static and would carry over into later tests. The checks above are EXPECTs,
  // which do not leave the function, so this line is reached even when one fails.
  YControl::SetColorizeSwitches(true, true);
}

TEST_F(VisibilityTest, CaptionBarActions) {
  LogControl* window = MakeWindow({200, 100});
  window->MaximizeWindow();
  EXPECT_TRUE(window->IsWindowMaximized());
  EXPECT_EQ(window->GetSize(), (YSize{1920, 1080}));
  window->ToggleMaximize();
  EXPECT_FALSE(window->IsWindowMaximized());
  EXPECT_EQ(window->GetSize(), (YSize{200, 100}));
  // A dialog whose owner sits in a host's window is not minimised.
  LogControl* dialog = MakeWindow({50, 50});
  dialog->SetFlag(flags::kDialog, true);
  dialog->SetOwnerWindow(window);
  window->SetFlag(flags::kEmbedded, true);
  dialog->MinimizeWindow();
  EXPECT_FALSE(dialog->IsWindowMinimized());
  window->SetFlag(flags::kEmbedded, false);
  dialog->MinimizeWindow();
  EXPECT_TRUE(dialog->IsWindowMinimized());
  EXPECT_TRUE(window->IsWindowMinimized()) << "the owner of a dialog goes with it";
  dialog->SetOwnerWindow(nullptr);
  // A modeless dialog is hidden at once; a modal one only has its loop ended.
  dialog->SetFlag(flags::kModeless, true);
  dialog->CloseFromCaptionBar();
  EXPECT_FALSE(system->IsWindowVisible(*dialog));

  struct Box : LogControl {
    using LogControl::LogControl;
    bool IsSwitchedOn() const override { return on; }
    bool on = true;
  } box(window, "X", &log);
  auto* target = new YCollapseCheckBoxTarget;
  struct Listener : YTrackedObject {
    // The comma expression counts the call and then returns 0 as the handler's result.
    std::int32_t Changed(YControlEventArgs&) { return ++count, 0; }
    int count = 0;
  } listener;
  target->Changed.AddHandler(&listener, &Listener::Changed);
  box.SetAttachment(YControl::Tag("CCBI"), target, YControl::kOwned, true);
  YControlEventArgs args;
  args.control = &box;
  // The call goes to the window, but the target is attached to the box, which is found through
  // args.control. The target takes the box's switched-on state and raises Changed once.
  window->OnCollapseCheckBox(args);
  EXPECT_TRUE(target->value);
  EXPECT_EQ(listener.count, 1);
}

}  // namespace
