/*
 * Checks that a window's hover, capture and focus pointers never outlast the controls they refer
 * to. Synthetic input goes through the window, and clicks wait in the GUI queue until it is
 * drained, so controls can die between or during dispatches. Two tests stage one deletion each;
 * the third makes random tree changes and compares the tree with its own list after every round.
 */
#include <random>

#include "ControlTestSupport.h"

namespace {

using LifetimeTest = ControlTest;

TEST_F(LifetimeTest, AHoveredChildDeletedInItsOwnPostedClickHandler) {
  // A second handler on the same click must not run for the deleted control, however it joined.
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "AddMethodHandler" : "AddHandler");
    LogControl* window = MakeWindow({200, 100});
    auto* panel = Add(window, "P", {0, 0}, {200, 100});
    auto* a = Add(panel, "A", {0, 0}, {40, 20});
    struct Second : YTrackedObject {
      std::int32_t Clicked(YControlEventArgs&) { return ++runs, 0; }
      int runs = 0;
    } second;
    if (once) {
      a->Events().Click.AddMethodHandler(&second, &Second::Clicked);
    } else {
      a->Events().Click.AddHandler(&second, &Second::Clicked);
    }
    // The control dies while its own click is being dispatched, with the handler of `second` still
    // registered on that event.
    a->onClick = [](YControlEventArgs& args) { delete args.GetControl(); };
    a->logged = {0, 3};
    Send(window, MakeInput(9, 5, 5));
    Send(window, MakeInput(0, 5, 5));
    Send(window, MakeInput(3, 5, 5));
    // The click is still queued, so `a` is alive here. After the drain it dangles, and the checks
    // go through `panel` and `window` only.
    ASSERT_EQ(panel->GetHoverChild(), a);
    DrainGuiQueue();
    EXPECT_EQ(Log(), "A:0 A:3 A:click");
    EXPECT_EQ(second.runs, 0);
    EXPECT_TRUE(panel->GetChildren().empty());
    EXPECT_EQ(panel->GetHoverChild(), nullptr);
    EXPECT_EQ(window->GetFocusedControl(), nullptr);
    EXPECT_TRUE(window->InputPointersAreValid());
    // The tree still routes.
    Send(window, MakeInput(9, 6, 6));
    Send(window, MakeInput(0, 6, 6));
    Send(window, MakeInput(3, 6, 6));
    DrainGuiQueue();
    EXPECT_EQ(log.back(), "P:click");
    // The next pass compares the whole log, so it needs a fresh window and an empty log.
    windows.clear();
    log.clear();
  }
}

TEST_F(LifetimeTest, ACapturingControlDeletedMidDrag) {
  LogControl* window = MakeWindow({200, 100});
  auto* panel = Add(window, "P", {0, 0}, {200, 100});
  auto* a = Add(panel, "A", {0, 0}, {40, 20});
  Send(window, MakeInput(0, 5, 5));
  ASSERT_EQ(panel->GetCaptureChild(), a);
  ASSERT_NE(backend->GetCaptureWindow(), 0u);
  delete a;
  EXPECT_EQ(window->GetCaptureChild(), nullptr);
  EXPECT_EQ(backend->GetCaptureWindow(), 0u);
  log.clear();
  // (50, 50) lies outside A's 40 by 20 area but over the panel, so a leftover capture or a click
  // on the panel would show in the log.
  Send(window, MakeInput(9, 50, 50));
  Send(window, MakeInput(3, 50, 50));
  DrainGuiQueue();
  EXPECT_EQ(Log(), "") << "the release found no held button anywhere";
  EXPECT_TRUE(window->InputPointersAreValid());
}

TEST_F(LifetimeTest, SeededRoundsOfCreateDeleteReparentHideAndDispatch) {
  // The fixed seed makes a failing round repeatable. Adding or removing a draw changes every later
  // round.
  std::mt19937 random(20261219);
  LogControl* window = MakeWindow({400, 300});
  // Mirrors the live tree. The window is never removed from it, so `pick` never divides by zero.
  std::vector<YControl*> controls{window};
  auto pick = [&]() -> YControl* { return controls[random() % controls.size()]; };
  auto forget = [&](YControl* removed) {
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [&](YControl* control) {
                                    // Matches the removed control and everything below it. This
                                    // reads parent pointers, so it has to run before the delete.
                                    for (YControl* up = control; up != nullptr; up = up->GetParent())
                                      if (up == removed) return true;
                                    return false;
                                  }),
                   controls.end());
  };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    switch (random() % 7) {
      case 0:
      case 1: {
        YControl* parent = pick();
        auto* control = Add(parent, "R", {std::int32_t(random() % 300), std::int32_t(random() % 200)},
                            {std::int32_t(10 + random() % 100), std::int32_t(10 + random() % 100)}, nullptr);
        controls.push_back(control);
        break;
      }
      case 2: {
        YControl* victim = pick();
        if (victim == window) break;
        forget(victim);
        delete victim;
        break;
      }
      case 3: {
        YControl* moved = pick();
        YControl* target = pick();
        if (moved == window || target->GetWindow() != window) break;
        bool inside = false;
        // The walk starts at `target` itself, so moving a control under itself or its own
        // descendant is skipped; either would make a cycle.
        for (YControl* up = target; up != nullptr; up = up->GetParent()) inside |= up == moved;
        if (!inside) moved->Reparent(target);
        break;
      }
      case 4:
        pick()->SetVisible(random() % 2 == 0);
        break;
      case 5:
        window->DeleteChildren(std::int32_t(random() % 3));
        // The old pointers may dangle now, so the list is rebuilt from what the window still
        // holds.
        controls.assign(1, window);
        for (YControl* child : window->GetChildren()) {
          std::vector<YControl*> stack{child};
          while (!stack.empty()) {
            YControl* next = stack.back();
            stack.pop_back();
            controls.push_back(next);
            for (YControl* grandchild : next->GetChildren()) stack.push_back(grandchild);
          }
        }
        break;
      default:
        break;
    }
    window->LayoutWindow();
    const std::int32_t x = std::int32_t(random() % 400), y = std::int32_t(random() % 300);
    // With x = 100, type 9 arrives at 103 and the other types at 100.
    for (std::int32_t type : {9, 0, 9, 3, 13})
      Send(window, MakeInput(type, x + (type == 9 ? 3 : 0), y, 0, type == 13 ? 9 : 0));
    // Draining in about one round of five leaves queued work to meet a tree that later rounds have
    // changed.
    if (random() % 5 == 0) DrainGuiQueue();
    ASSERT_TRUE(window->InputPointersAreValid());
    // The list counts the window too: three descendants make four entries.
    ASSERT_EQ(window->CountDescendants() + 1, std::int32_t(controls.size()));
  }
  DrainGuiQueue();
}

}  // namespace
