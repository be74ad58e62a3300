/*
 * Runs controls in a real X11 window and drives them with synthetic pointer and key input, then
 * checks the controls' log, the pointer position and the geometry the server reports. Input and
 * window changes take effect with a delay, so the tests pump messages until a condition holds or
 * settle for a fixed time before they check. Each test builds its own window at the same screen
 * position, and a recording back end between the window system and X11 notes captures and cursor
 * shapes on the way through. The window has to go before the back end does.
 */
#include <cstdlib>

#include "X11TestModule.h"
#include "gui/controls/standard/YValueControl.h"
#include "gui/windows/YWindows.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "support/ForwardingWindowBackend.h"

// The routing fixture in a real X11 window, driven by XTest on the display of the Xvfb stage (no
// window manager there, so windows sit where they are put); skipped without a display.
namespace {

using namespace platform;

// Hands every call to the X11 back end and keeps the cursor shapes the windows were given.
class CursorRecordingBackend final : public ForwardingWindowBackend<X11WindowBackend> {
 public:
  using ForwardingWindowBackend::ForwardingWindowBackend;
  void SetCapture(NativeWindowId window) override {
    // Window 0 means the capture is released, so a grab is kept as true and a release as false.
    // The call is still passed on, as the real grab is part of what is tested.
    captures.push_back(window != 0);
    inner->SetCapture(window);
  }
  void SetCursor(NativeWindowId window, NativeCursorShape shape) override {
    shapes.push_back(shape);
    inner->SetCursor(window, shape);
  }

  std::vector<NativeCursorShape> shapes;
  std::vector<bool> captures;
};

// Screen position of the window's top left corner. MoveTo adds it, so the tests can give points
// relative to the window.
constexpr int kLeft = 120;
constexpr int kTop = 90;

class X11ControlsTest : public X11StyledTest<TestStyle> {
 protected:
  std::unique_ptr<NativeWindowBackend> WrapBackend(std::unique_ptr<X11WindowBackend> made) override {
    auto wrapped = std::make_unique<CursorRecordingBackend>(std::move(made));
    // The raw pointer is taken before ownership moves to the caller; it stays usable as long as
    // the returned back end lives.
    recording = wrapped.get();
    return wrapped;
  }
  void TearDown() override {
    // The window goes first, while the window system is still up, and the queue is drained next so
    // that no event of this test is left when the base class tears down.
    window.reset();
    DrainGuiQueue();
    X11StyledTest::TearDown();
  }
  template <class Done>
  bool PumpUntil(Done done, int milliseconds = 2000) {
    return PumpMessagesUntil(*system, done, milliseconds);
  }
  void MoveTo(int x, int y) {
    input.MovePointer(kLeft + x, kTop + y);
    Settle(60);
  }

  CursorRecordingBackend* recording = nullptr;
  std::unique_ptr<LogControl> window;
  std::vector<std::string> log;
};

TEST_F(X11ControlsTest, TheFixtureTreeRoutesRealClicksADragAndTabAsHeadless) {
  window = std::make_unique<LogControl>(desktop, "W", &log);
  // The corners are inclusive: kLeft to kLeft + 399 is a width of 400, and the height is 300
  // likewise.
  ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
  window->ShowNativeWindow();
  window->SetFlag(flags::kActive, true);
  BuildFixtureTree(window.get(), &log);
  ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
  MoveTo(200, 200);
  Settle(100);
  // Showing the window and moving the pointer onto it may already have logged events; the script
  // comparison has to start from an empty log.
  log.clear();

  MoveTo(30, 20);
  input.Click(1);
  Settle(700);
  MoveTo(65, 20);
  input.Button(1, true);
  Settle(60);
  // Calling back() on an empty vector is undefined, so a missing grab is turned into false and
  // fails the check normally.
  EXPECT_EQ(recording->captures.empty() ? false : bool(recording->captures.back()), true) << "grabbed while held";
  MoveTo(80, 25);
  input.Button(1, false);
  Settle(60);
  EXPECT_FALSE(recording->captures.back()) << "let go on release";
  input.Key("Tab", true);
  input.Key("Tab", false);
  Settle(100);
  // The result is ignored on purpose: after a time-out the comparison of the clicks below fails
  // and shows what arrived.
  PumpUntil([&] { return SplitScriptLog(log).clicks.size() >= kScriptClicks.size(); }, 1000);
  DrainGuiQueue();
  const ScriptLog split = SplitScriptLog(log);
  EXPECT_EQ(split.routing, kScriptRouting);
  EXPECT_EQ(split.clicks, kScriptClicks);

  // Nothing paints yet, but the corner of the window already shows the resize cursor.
  recording->shapes.clear();
  // One pixel inside the last one, which is (399, 299). The shapes were cleared before, so a match
  // must come from this move.
  MoveTo(398, 298);
  EXPECT_NE(std::find(recording->shapes.begin(), recording->shapes.end(), NativeCursorShape::kSizeNWSE),
            recording->shapes.end());
}

// Passes every mouse event over it on to another control, as a caption passes drags to the value
// it names.
class DragForwarder : public YControl {
 public:
  DragForwarder(YControl* parent, YControl* target) : YControl(parent, YString("Forwarder")), target(target) {}
  // Event types above kMouseMove keep their normal handling. The others are passed on as a copy,
  // because the target and the forwarded mark are changed and the caller's event must stay as it
  // was.
  std::int32_t OnEvent(YInputEvent* event) override {
    if (event->type > YInputEvent::kMouseMove) return YControl::OnEvent(event);
    YInputEvent passed = *event;
    passed.forwarded = 1;
    passed.target = target;
    return target->SendEvent(&passed, false);
  }
  YControl* target;
};

TEST_F(X11ControlsTest, AValueDragWarpsThePointerBackButADragPassedOnFromAnotherControlDoesNot) {
  window = std::make_unique<LogControl>(desktop, "W", &log);
  ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
  window->ShowNativeWindow();
  window->SetFlag(flags::kActive, true);
  auto* value = new RecordingDoubleValue();
  auto* control = new YValueControl(window.get(), YString("Gain"), value, true);
  control->Place({20, 20}, {60, 60});
  auto* forwarder = new DragForwarder(window.get(), control);
  forwarder->Place({200, 20}, {60, 60});
  KeepHandPlaced(window.get());
  window->LayoutWindow();
  ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
  // Presses at y 50, moves 10 pixels up and reads the pointer while the button is still held, so
  // the result shows whether the drag itself moved the pointer back. An x of 50 falls on the value
  // control (20 to 79), 230 on the forwarder (200 to 259).
  const auto drag = [&](int x) {
    MoveTo(x, 50);
    input.Button(1, true);
    Settle(60);
    MoveTo(x, 40);
    const platform::NativePoint at = backend->GetPointerPosition();
    input.Button(1, false);
    Settle(60);
    return at;
  };
  EXPECT_EQ(drag(50), (platform::NativePoint{kLeft + 50, kTop + 50})) << "back where the drag began";
  EXPECT_FALSE(value->steps.empty());
  // Emptied so that the last check counts steps of the second drag alone.
  value->steps.clear();
  EXPECT_EQ(drag(230), (platform::NativePoint{kLeft + 230, kTop + 40})) << "left where the user moved it";
  EXPECT_FALSE(value->steps.empty()) << "the passed-on drag still edits the value";
}

TEST_F(X11ControlsTest, APressActivatesAnInactiveWindowOnlyWhenItIsActivatedByClicks) {
  // Each pass makes its own window and destroys it at the end, so activation from the first pass
  // cannot carry over into the second.
  for (const bool activates : {true, false}) {
    SCOPED_TRACE(activates ? "activated by clicks" : "not activated by clicks");
    window = std::make_unique<LogControl>(desktop, "W", &log);
    ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
    window->SetFlag(flags::kActivateOnClick, activates);
    auto* pad = new LogControl(window.get(), "Pad", &log);
    pad->Place({100, 100}, {80, 60});
    KeepHandPlaced(window.get());
    window->LayoutWindow();
    window->ShowNativeWindow();
    ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
    MoveTo(140, 130);
    Settle(100);
    // Guards the check below: a window that was active beforehand would satisfy the first pass
    // without the press doing anything.
    ASSERT_FALSE(window->HasFlag(flags::kActive));
    log.clear();
    input.Button(1, true);
    ASSERT_TRUE(PumpUntil([&] { return std::find(log.begin(), log.end(), "Pad:0") != log.end(); }))
        << "the press reaches the control either way";
    // Activation may come after the press has been logged. The wait lets it arrive in the first
    // pass, and gives a wrong activation time to show in the second.
    Settle(100);
    EXPECT_EQ(window->HasFlag(flags::kActive), activates);
    input.Button(1, false);
    Settle(60);
    window.reset();
    DrainGuiQueue();
  }
}

// Counts the placement passes of a window.
class PlacementCounter : public LogControl {
 public:
  using LogControl::LogControl;
  void UpdatePlacement() override {
    ++count;
    LogControl::UpdatePlacement();
  }
  std::int32_t count = 0;
};

TEST_F(X11ControlsTest, SetSizeLaysTheWindowOutAgainOnTheServerKeepsItOnScreenAndOnTheGrid) {
  auto counted = std::make_unique<PlacementCounter>(desktop, "W", &log);
  // The reference stays valid after the move below, since moving a unique_ptr hands over the
  // pointer and leaves the object in place. It is needed because the fixture's pointer has the
  // base type, which has no count.
  PlacementCounter& placements = *counted;
  window = std::move(counted);
  ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
  KeepHandPlaced(window.get());
  window->LayoutWindow();
  window->ShowNativeWindow();
  ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
  const unsigned long id = YWindowSystem::GetWindowRecord(*window)->window.id;
  const YRect area = system->GetWindowWorkArea(*window);
  // Both corners belong to the area, hence the + 1.
  const YSize areaSize{area.right - area.left + 1, area.bottom - area.top + 1};
  struct Case {
    const char* name;
    std::int32_t grid;
    YSize requested;
    YSize onServer;
  };
  // Sizes beyond the work area are cut to it, and on a grid of 4 they round up to the next
  // multiple: 401 becomes 404 and 301 becomes 304.
  const Case cases[] = {
      {"grown", 1, {600, 450}, {600, 450}},
      {"larger than the screen", 1, {5000, 4000}, areaSize},
      {"shrunk", 1, {300, 200}, {300, 200}},
      {"on a grid of 4", 4, {401, 301}, {404, 304}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YWindows::Get()->SetPixelGrid(c.grid);
    const std::int32_t placedBefore = placements.count;
    window->SetSize(c.requested);
    input.Sync();
    int x = 0, y = 0, width = 0, height = 0;
    // The server applies the size in its own time, so its answer is polled. The last size read
    // goes into the failure message.
    ASSERT_TRUE(PumpUntil([&] {
      return input.GetGeometry(id, x, y, width, height) && width == c.onServer.width && height == c.onServer.height;
    })) << width << " x " << height;
    EXPECT_EQ(window->GetSize(), c.onServer);
    EXPECT_GT(placements.count, placedBefore) << "laid out again";
  }
  // The grid belongs to the shared YWindows object, not to this window, so it is put back for the
  // tests that follow.
  YWindows::Get()->SetPixelGrid(1);
}

TEST_F(X11ControlsTest, TheScreenFitRulesHoldOnTheServer) {
  window = std::make_unique<LogControl>(desktop, "W", &log);
  ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
  window->ShowNativeWindow();
  ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
  const unsigned long id = YWindowSystem::GetWindowRecord(*window)->window.id;
  const YRect area = system->GetWindowWorkArea(*window);
  const std::int32_t areaWidth = area.right - area.left + 1, areaHeight = area.bottom - area.top + 1;
  struct Case {
    const char* name;
    YPoint at;
    YSize size;
    YPoint placed;
    YSize kept;
  };
  // Each axis is judged by itself, and by size rather than position. A width of twice the area
  // moves x to the left edge and is cut, while y 50 and height 300 stay. The last window ends 199
  // pixels past the right edge, but 400 by 300 fits the area, so it is left where it is.
  const Case cases[] = {
      {"twice as wide: pulled in and cut", {100, 50}, {2 * areaWidth, 300}, {area.left, 50}, {areaWidth, 300}},
      {"taller and low: pulled up and cut", {10, area.bottom - 100}, {300, areaHeight + 500}, {10, area.top},
       {300, areaHeight}},
      {"fits but half off the screen: stays", {area.right - 200, area.bottom - 150}, {400, 300},
       {area.right - 200, area.bottom - 150}, {400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->SetScreenPosition(c.at);
    window->ResizeWindow(c.size);
    window->ApplyWindowRect();
    // The window's own record is checked at once; the server's geometry, position included this
    // time, is awaited below.
    EXPECT_EQ(window->GetScreenPosition(), c.placed);
    EXPECT_EQ(window->GetSize(), c.kept);
    input.Sync();
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_TRUE(PumpUntil([&] {
      return input.GetGeometry(id, x, y, width, height) && x == c.placed.x && y == c.placed.y &&
             width == c.kept.width && height == c.kept.height;
    })) << x << ", " << y << " " << width << " x " << height;
  }
}

}  // namespace
