/*
 * Checks monitor layout, DPI, work areas, placement and show states against a real X display. Two
 * test monitors of different DPI are laid over the screen through a separate input connection,
 * then the backend is asked directly or a window is moved across the boundary through the window
 * system. Tests that need the split skip themselves when the server refuses it. The last test uses
 * a backend of its own and calls it from a second thread, where it must answer with neutral
 * values.
 */
#include "X11WindowFixture.h"
#include "gui/windows/GPUSettings.h"
#include "platform/x11/testing/X11TestInput.h"

#include <functional>
#include <thread>

// Monitors, work areas and show states on the X display of the Xvfb stage; skipped without one.
namespace {

class X11GeometryTest : public X11WindowFixture {
 protected:
  // The DPI setting is switched on before the base fixture runs. A skip inside the base returns
  // from the base's SetUp only, so the last line still runs then.
  void SetUp() override {
    GetGPUSettings().highDpi = true;
    X11WindowFixture::SetUp();
    client.system = system.get();
  }
  // Splits the screen into a left half at 96 DPI and a right half at 192 DPI.
  bool SplitScreen() {
    const platform::NativeRect screen = ScreenRect();
    // On an odd width the right half takes the spare pixel: 1281 gives 640 and 641.
    half = screen.width / 2;
    return monitors.SetMonitors({{{0, 0, half, screen.height}, {}, 96.0},
                                 {{half, 0, screen.width - half, screen.height}, {}, 192.0}});
  }
  platform::NativeRect ScreenRect() {
    const std::vector<platform::NativeMonitor> found = backend->ReadMonitors();
    // The origin stays at 0,0 and the size grows to the furthest right and bottom edges, so
    // monitors at 0..640 and 640..1280 give a width of 1280.
    platform::NativeRect all{0, 0, 0, 0};
    for (const platform::NativeMonitor& monitor : found) {
      all.width = std::max(all.width, monitor.bounds.x + monitor.bounds.width);
      all.height = std::max(all.height, monitor.bounds.y + monitor.bounds.height);
    }
    return all;
  }

  FakeWindowClient client;
  platform::X11TestInput monitors;
  std::int32_t half = 0;
};

TEST_F(X11GeometryTest, MonitorsGiveTheirOwnWorkAreaAndDpi) {
  ASSERT_FALSE(backend->ReadMonitors().empty());
  if (!SplitScreen()) GTEST_SKIP() << "no RandR 1.5";
  const std::vector<platform::NativeMonitor> found = backend->ReadMonitors();
  ASSERT_EQ(found.size(), 2u);
  const platform::NativeRect left = backend->GetWorkAreaAt({10, 10});
  const platform::NativeRect right = backend->GetWorkAreaAt({half + 10, 10});
  EXPECT_EQ(left.x, 0);
  // A work area may be smaller than its monitor, so the edges are bounded rather than compared for
  // equality.
  EXPECT_LE(left.x + left.width, half);
  EXPECT_GE(right.x, half);
  // The millimetres round the DPI a little.
  EXPECT_NEAR(backend->GetDpiAt({10, 10}), 96.0, 1.0);
  EXPECT_NEAR(backend->GetDpiAt({half + 10, 10}), 192.0, 2.0);
  // Beyond the screen the nearest monitor answers.
  EXPECT_EQ(backend->GetWorkAreaAt({-400, 10}), left);
}

TEST_F(X11GeometryTest, WindowScaleAndMaximizeFollowTheMonitorUnderTheCentre) {
  if (!SplitScreen()) GTEST_SKIP() << "no RandR 1.5";
  // The scales expected below are the monitors' DPI over 96, so 1.0 and 2.0; a DPI from the
  // resources would be a second source.
  if (backend->ReadResourceDpi() > 0.0) GTEST_SKIP() << "Xft.dpi set on this display";
  // Window rectangles include their last pixel: 20..219 is 200 wide, which puts the centre near x
  // 120, in the left half.
  ASSERT_NE(system->CreateNativeWindow(client, {20, 20, 219, 119}, false, true), nullptr);
  system->ShowNativeWindow(client);
  EXPECT_DOUBLE_EQ(system->GetWindowScale(client, true), 1.0);
  // The centre moves to about half + 120, on the 192 DPI monitor. The pixel size stays 200 by 100,
  // as the rectangle after the restore shows.
  system->SetWindowPosition(client, {half + 20, 20});
  EXPECT_NEAR(system->GetWindowScale(client, true), 2.0, 0.02);
  ASSERT_EQ(client.scaleChanges.size(), 1u);

  system->MaximizeWindow(client);
  EXPECT_TRUE(system->IsWindowMaximized(client));
  const YRect area = system->GetWindowWorkArea(client);
  EXPECT_GE(area.left, half);
  EXPECT_EQ(system->GetWindowRect(client), area);
  system->RestoreWindow(client);
  // Restoring goes back to the place held before maximizing, not to where the window was created.
  EXPECT_EQ(system->GetWindowRect(client), (YRect{half + 20, 20, half + 219, 119}));
}

TEST_F(X11GeometryTest, OnlyTheLastOfTwoQuickPlacementsIsReported) {
  ASSERT_NE(system->CreateNativeWindow(client, {30, 30, 129, 129}, false, true), nullptr);
  system->ShowNativeWindow(client);
  const platform::NativeWindowId window = YWindowSystem::GetNativeHandle(client);
  // Drain what showing it reported.
  platform::NativeEvent event;
  for (int round = 0; round < 20; ++round) {
    while (backend->NextEvent(event)) {
    }
    backend->WaitForEvents(10);
  }
  // Both placements go out before any event is read. They share a position and differ in size, so
  // the size tells which one was reported.
  backend->MoveWindow(window, {140, 120, 16, 16});
  backend->MoveWindow(window, {140, 120, 40, 38});
  std::vector<platform::NativeRect> reported;
  // All rounds are run even after a first report, so that a late second one would be seen.
  for (int round = 0; round < 30; ++round) {
    backend->WaitForEvents(10);
    while (backend->NextEvent(event))
      if (event.kind == platform::NativeEvent::kConfigure && event.window == window) reported.push_back(event.rect);
  }
  EXPECT_EQ(reported, (std::vector<platform::NativeRect>{{140, 120, 40, 38}}));
  EXPECT_EQ(backend->GetWindowRect(window), (platform::NativeRect{140, 120, 40, 38}));
  system->DestroyNativeWindow(client);
}

TEST_F(X11GeometryTest, MinimizeRestoreAndForegroundOnARealDisplay) {
  ASSERT_NE(system->CreateNativeWindow(client, {30, 30, 129, 129}, false, true), nullptr);
  system->ShowNativeWindow(client);
  // Bounded, so a window that never paints fails the later checks instead of hanging the run.
  for (int round = 0; round < 50 && client.paintCount == 0; ++round) {
    system->ProcessPendingMessages();
    backend->WaitForEvents(10);
  }
  system->ActivateNativeWindow(client);
  system->ProcessPendingMessages();
  EXPECT_EQ(system->GetForegroundControl(), &client);

  system->MinimizeWindow(client);
  EXPECT_TRUE(system->IsWindowMinimized(client));
  system->RestoreWindow(client);
  EXPECT_FALSE(system->IsWindowMinimized(client));
  EXPECT_TRUE(system->IsWindowVisible(client));
  system->DestroyNativeWindow(client);
  EXPECT_EQ(system->GetForegroundControl(), nullptr);
}

// A geometry query from another thread (a host's helper, a timer thread) is refused there: its
// request and reply would share the connection with the GUI thread's own, which then could wait
// for a reply forever.
TEST(X11GeometryFromAnotherThread, QueriesFromAnotherThreadMakeNoXCall) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  std::string error;
  platform::X11WindowBackend backend(error);
  ASSERT_TRUE(backend.IsConnected()) << error;
  // Read first on the owning thread and required to be non-empty, or an empty answer from the
  // other thread would prove nothing.
  const platform::NativeRect onOwnThread = backend.GetWorkArea();
  ASSERT_FALSE(onOwnThread.IsEmpty());
  // Each query returns true when the backend gave its neutral answer: an empty area, no monitors
  // or the point 0,0.
  const std::pair<const char*, std::function<bool()>> queries[] = {
      {"work area", [&] { return backend.GetWorkArea().IsEmpty(); }},
      {"work area at a point", [&] { return backend.GetWorkAreaAt({10, 10}).IsEmpty(); }},
      {"monitors", [&] { return backend.ReadMonitors().empty(); }},
      {"pointer", [&] { const platform::NativePoint at = backend.GetPointerPosition(); return at.x == 0 && at.y == 0; }},
  };
  for (const auto& [name, refused] : queries) {
    SCOPED_TRACE(name);
    const std::int32_t before = backend.GetForeignThreadCalls();
    bool neutral = false;
    // Joined before the result is read, so a plain bool is enough.
    std::thread([&] { neutral = refused(); }).join();
    EXPECT_TRUE(neutral);
    EXPECT_GT(backend.GetForeignThreadCalls(), before);
  }
  EXPECT_EQ(backend.GetWorkArea(), onOwnThread);
}

}  // namespace
