#include <cstdlib>

#include "X11TestModule.h"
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

constexpr int kLeft = 120;
constexpr int kTop = 90;

class X11ControlsTest : public X11StyledTest<TestStyle> {
 protected:
  std::unique_ptr<NativeWindowBackend> WrapBackend(std::unique_ptr<X11WindowBackend> made) override {
    auto wrapped = std::make_unique<CursorRecordingBackend>(std::move(made));
    recording = wrapped.get();
    return wrapped;
  }
  void TearDown() override {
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
  ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
  window->ShowNativeWindow();
  window->SetFlag(flags::kActive, true);
  BuildFixtureTree(window.get(), &log);
  ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
  MoveTo(200, 200);
  Settle(100);
  log.clear();

  MoveTo(30, 20);
  input.Click(1);
  Settle(700);
  MoveTo(65, 20);
  input.Button(1, true);
  Settle(60);
  EXPECT_EQ(recording->captures.empty() ? false : bool(recording->captures.back()), true) << "grabbed while held";
  MoveTo(80, 25);
  input.Button(1, false);
  Settle(60);
  EXPECT_FALSE(recording->captures.back()) << "let go on release";
  input.Key("Tab", true);
  input.Key("Tab", false);
  Settle(100);
  PumpUntil([&] { return SplitScriptLog(log).clicks.size() >= kScriptClicks.size(); }, 1000);
  DrainGuiQueue();
  const ScriptLog split = SplitScriptLog(log);
  EXPECT_EQ(split.routing, kScriptRouting);
  EXPECT_EQ(split.clicks, kScriptClicks);

  // Nothing paints yet, but the corner of the window already shows the resize cursor.
  recording->shapes.clear();
  MoveTo(398, 298);
  EXPECT_NE(std::find(recording->shapes.begin(), recording->shapes.end(), NativeCursorShape::kSizeNWSE),
            recording->shapes.end());
}

}  // namespace
