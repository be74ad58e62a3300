#include <cstdlib>

#include "ControlTestSupport.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/MessagePumping.h"
#include "support/ForwardingWindowBackend.h"
#include "support/TemporaryFolder.h"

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

class X11ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    YDesktopControl::InstallAsRootControlFactory();
    module = std::make_unique<YWindowsModule>();
    std::string error;
    auto x11 = std::make_unique<X11WindowBackend>(error);
    ASSERT_TRUE(x11->IsConnected()) << error;
    auto recording = std::make_unique<CursorRecordingBackend>(std::move(x11));
    backend = recording.get();
    module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(recording)));
    system = YWindows::Get()->GetWindowSystem();
    YDesktopControl::Of(module.get())->SetDefaultStyle(&style);
  }
  void TearDown() override {
    window.reset();
    DrainGuiQueue();
    if (backend != nullptr) {
      EXPECT_EQ(backend->inner->GetErrorCount(), 0);
    }
    module.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    YWindows::SetGPUSettingsPath("");
  }
  template <class Done>
  bool PumpUntil(Done done, int milliseconds = 2000) {
    return PumpMessagesUntil(*system, done, milliseconds);
  }
  void Pump(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
  }
  void MoveTo(int x, int y) {
    input.MovePointer(kLeft + x, kTop + y);
    Pump(60);
  }

  platform::X11TestInput input;
  TemporaryFolder folder;
  TestStyle style;
  std::unique_ptr<YWindowsModule> module;
  CursorRecordingBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
  std::unique_ptr<LogControl> window;
  std::vector<std::string> log;
};

TEST_F(X11ControlsTest, TheFixtureTreeRoutesRealClicksADragAndTabAsHeadless) {
  window = std::make_unique<LogControl>(YDesktopControl::Of(module.get()), "W", &log);
  ASSERT_TRUE(window->CreateNativeWindow({kLeft, kTop, kLeft + 399, kTop + 299}, false));
  window->ShowNativeWindow();
  window->SetFlag(flags::kActive, true);
  BuildFixtureTree(window.get(), &log);
  ASSERT_TRUE(PumpUntil([&] { return system->IsWindowVisible(*window); }));
  MoveTo(200, 200);
  Pump(100);
  log.clear();

  MoveTo(30, 20);
  input.Click(1);
  Pump(700);
  MoveTo(65, 20);
  input.Button(1, true);
  Pump(60);
  EXPECT_EQ(backend->captures.empty() ? false : bool(backend->captures.back()), true) << "grabbed while held";
  MoveTo(80, 25);
  input.Button(1, false);
  Pump(60);
  EXPECT_FALSE(backend->captures.back()) << "let go on release";
  input.Key("Tab", true);
  input.Key("Tab", false);
  Pump(100);
  PumpUntil([&] { return SplitScriptLog(log).clicks.size() >= kScriptClicks.size(); }, 1000);
  DrainGuiQueue();
  const ScriptLog split = SplitScriptLog(log);
  EXPECT_EQ(split.routing, kScriptRouting);
  EXPECT_EQ(split.clicks, kScriptClicks);

  // Nothing paints yet, but the corner of the window already shows the resize cursor.
  backend->shapes.clear();
  MoveTo(398, 298);
  EXPECT_NE(std::find(backend->shapes.begin(), backend->shapes.end(), NativeCursorShape::kSizeNWSE),
            backend->shapes.end());
}

}  // namespace
