/*
 * Drives a drag from one control to another through the window's input and reads the outcome from
 * a shared log. The source starts the drag, the release goes to the window, and the drop question
 * climbs from the target through its parents until one answers; the source then logs that answer.
 * Two further cases must log nothing: a release with no drag under way, and a source deleted
 * during its drag.
 */
#include "ControlTestSupport.h"
#include "tests/support/StringPrinting.h"

namespace {

// A control that answers drops as told: -1 leaves the question to its parent.
class DropControl : public LogControl {
 public:
  using LogControl::LogControl;
  std::int32_t AcceptDrop(YControl* source, const YString& data, YPoint point) override {
    // Handing the question to the base class writes no entry of its own, so a control that passes
    // it on is absent from the log.
    if (answer < 0) return LogControl::AcceptDrop(source, data, point);
    Write("drop " + Printable(data) + " at " + std::to_string(point.x) + "," + std::to_string(point.y));
    return answer;
  }
  std::int32_t answer = -1;
};

// Window W (400 x 300) { panel P at (10, 10), 200 x 100 { S (0, 0) 40 x 20, T (100, 20) 40 x 20 } }.
class DragDropTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300});
    panel = Make(window, "P", {10, 10}, {200, 100});
    source = Make(panel, "S", {0, 0}, {40, 20});
    target = Make(panel, "T", {100, 20}, {40, 20});
    window->LayoutWindow();
  }
  DropControl* Make(YControl* parent, const char* label, YPoint at, YSize size) {
    auto* control = new DropControl(parent, label, &log);
    control->Place(at, size);
    control->logged = {};
    return control;
  }
  // Presses the source, starts its drag and releases over the target.
  void DragSourceToTarget() {
    Send(window, MakeInput(YInputEvent::kLeftDown, 15, 15));
    // The window's capture names its direct child, the panel, although the press landed on the
    // source inside it.
    ASSERT_EQ(window->GetCaptureChild(), panel);
    YControl::StartDragDrop(source, YString("row 3"));
    EXPECT_EQ(window->GetCaptureChild(), nullptr) << "the control under the pointer gets the events";
    EXPECT_TRUE(YControlDrag::Get().IsRunning());
    // Window point (115, 35) less the panel's (10, 10) and the target's (100, 20) is (5, 5), the
    // point in the expected logs.
    Send(window, MakeInput(YInputEvent::kLeftUp, 115, 35));
  }

  LogControl* window = nullptr;
  DropControl* panel = nullptr;
  DropControl* source = nullptr;
  DropControl* target = nullptr;
};

TEST_F(DragDropTest, TheDropGoesUpTheParentChainAndTheSourceHearsTheAnswer) {
  struct Case {
    const char* name;
    std::int32_t targetAnswer;
    std::int32_t panelAnswer;
    const char* expected;
  };
  // Points are the target's own; a parent asked for it gets the same point.
  const Case cases[] = {
      {"the target takes it", 1, -1, "T:drop row 3 at 5,5 S:drag accepted"},
      {"the target refuses", 0, 1, "T:drop row 3 at 5,5 S:drag refused"},
      {"the parent takes it", -1, 1, "P:drop row 3 at 5,5 S:drag accepted"},
      {"nobody handles it: the top answers no", -1, -1, "S:drag refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, so each must start from an empty log.
    log.clear();
    target->answer = c.targetAnswer;
    panel->answer = c.panelAnswer;
    DragSourceToTarget();
    EXPECT_EQ(Log(), c.expected);
    EXPECT_FALSE(YControlDrag::Get().IsRunning());
    // The release happened over the target, so the end of the drag has to clear the source's
    // pressed state.
    EXPECT_FALSE(source->HasFlag(flags::kLeftHeld));
    EXPECT_FALSE(target->HasFlag(flags::kLeftHeld));
    EXPECT_EQ(window->GetCaptureChild(), nullptr);
    EXPECT_EQ(backend->GetCaptureWindow(), 0u);
  }
}

TEST_F(DragDropTest, AReleaseWithoutADragOnlyClearsTheTargetsPressedAndCaptureState) {
  target->answer = 1;
  // Sets by hand the state a press would leave. With the answer at 1, a target that was asked
  // would show up in the log.
  target->SetFlag(flags::kLeftHeld, true);
  target->SetCapture();
  YControl::FinishDragDrop(target, MakeInput(YInputEvent::kLeftUp, 115, 35));
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(target->HasFlag(flags::kLeftHeld));
  EXPECT_EQ(window->GetCaptureChild(), nullptr);
  EXPECT_EQ(panel->GetCaptureChild(), nullptr);
}

TEST_F(DragDropTest, ASourceDestroyedDuringItsDragEndsIt) {
  YControl::StartDragDrop(source, YString("row 3"));
  // From here on the source pointer dangles, so only the target and the window are used.
  delete source;
  EXPECT_FALSE(YControlDrag::Get().IsRunning());
  target->answer = 1;
  Send(window, MakeInput(YInputEvent::kLeftUp, 115, 35));
  EXPECT_EQ(Log(), "");
}

}  // namespace
