#include <thread>

#include "WindowTestSupport.h"
#include "gui/windows/GPUSettings.h"
#include "platform/windows/NativeMonitor.h"

namespace {

// Two monitors side by side: a 1920 x 1080 one at 96 DPI with a panel at the top, and a
// 2560 x 1440 one at 144 DPI to its right.
const std::vector<platform::NativeMonitor> kTwoMonitors = {
    {{0, 0, 1920, 1080}, {0, 30, 1920, 1050}, 96.0},
    {{1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 144.0},
};

class WindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.system = windows.system.get();
    GetGPUSettings().highDpi = true;
  }
  void TearDown() override { GetGPUSettings().highDpi = true; }
  YWindowSystem& System() { return *windows.system; }
  platform::HeadlessWindowBackend& Backend() { return *windows.backend; }
  YWindowDrawer& Open(const YRect& rect = {100, 100, 499, 399}) {
    EXPECT_NE(System().CreateNativeWindow(client, rect, false, true), nullptr);
    return *System().GetWindowRecord(client);
  }

  FakeWindowClient client;
  HeadlessWindows windows;
};

TEST(NearestMonitorTest, PointsInsideAndOutsideFindTheClosestMonitor) {
  struct Row {
    platform::NativePoint point;
    std::int32_t monitor;
  };
  for (Row row : {Row{{0, 0}, 0}, Row{{1919, 1079}, 0}, Row{{1920, 0}, 1}, Row{{-500, 200}, 0},
                  Row{{5000, 200}, 1}, Row{{1000, 1300}, 0}, Row{{1950, 1300}, 1}, Row{{2000, -40}, 1}})
    EXPECT_EQ(platform::FindNearestMonitor(kTwoMonitors, row.point), row.monitor)
        << row.point.x << "," << row.point.y;
  EXPECT_EQ(platform::FindNearestMonitor({}, {0, 0}), -1);
}

TEST_F(WindowGeometryTest, WorkAreasComeFromTheMonitorNearestToThePointOrWindow) {
  // One desktop: every point and every window gets the desktop's work area.
  EXPECT_EQ(System().GetWorkAreaAt(nullptr), (YRect{0, 0, 1919, 1079}));
  const YPoint far{9000, 9000};
  EXPECT_EQ(System().GetWorkAreaAt(&far), (YRect{0, 0, 1919, 1079}));
  EXPECT_EQ(System().GetWindowWorkArea(client), (YRect{0, 0, 1919, 1079}));

  Backend().SetMonitors(kTwoMonitors);
  EXPECT_EQ(System().GetWorkAreaAt(&far), (YRect{1920, 0, 4479, 1399}));
  // A window goes by its centre: this one lies mostly on the right monitor.
  Open({1700, 100, 2299, 499});
  EXPECT_EQ(System().GetWindowWorkArea(client), (YRect{1920, 0, 4479, 1399}));
  System().SetWindowPosition(client, {100, 100});
  EXPECT_EQ(System().GetWindowWorkArea(client), (YRect{0, 30, 1919, 1079}));
}

TEST_F(WindowGeometryTest, MaximizeFillsTheWorkAreaAndRestoreGoesBack) {
  Backend().SetMonitors(kTwoMonitors);
  YWindowDrawer& record = Open({2000, 200, 2399, 499});
  EXPECT_FALSE(System().IsWindowMaximized(client));
  // Restoring a window that was never maximised nor minimised moves nothing.
  Backend().ClearLog();
  System().RestoreWindow(client);
  EXPECT_TRUE(Backend().GetLog().empty());

  System().MaximizeWindow(client);
  EXPECT_TRUE(System().IsWindowMaximized(client));
  EXPECT_EQ(System().GetWindowRect(client), (YRect{1920, 0, 4479, 1399}));
  EXPECT_EQ(record.restoreRect, (YRect{2000, 200, 2399, 499}));
  // A second maximise keeps the first restore rectangle.
  System().MaximizeWindow(client);
  EXPECT_EQ(record.restoreRect, (YRect{2000, 200, 2399, 499}));

  System().RestoreWindow(client);
  EXPECT_FALSE(System().IsWindowMaximized(client));
  EXPECT_EQ(System().GetWindowRect(client), (YRect{2000, 200, 2399, 499}));

  // The desktop's own request to maximise fills the same work area but leaves the state alone.
  YWindowSystem::Message request{YWindowSystem::Message::kSize, record.window.id, nullptr};
  request.maximized = true;
  System().DispatchMessage(request);
  EXPECT_EQ(System().GetWindowRect(client), (YRect{1920, 0, 4479, 1399}));
  EXPECT_FALSE(System().IsWindowMaximized(client));
  EXPECT_EQ(record.restoreRect, (YRect{2000, 200, 2399, 499}));
}

TEST_F(WindowGeometryTest, MinimizedWindowIsRestoredBeforeAnyMaximizedRectangle) {
  Open();
  System().ShowNativeWindow(client);
  System().MaximizeWindow(client);
  System().MinimizeWindow(client);
  EXPECT_TRUE(System().IsWindowMinimized(client));
  // Restoring an iconic window only shows it again: it stays where it was, and is no longer
  // counted as maximised.
  System().RestoreWindow(client);
  EXPECT_FALSE(System().IsWindowMinimized(client));
  EXPECT_FALSE(System().IsWindowMaximized(client));
  EXPECT_EQ(System().GetWindowRect(client), (YRect{0, 0, 1919, 1079}));
  EXPECT_TRUE(System().IsWindowVisible(client));
  // Showing a minimised window also ends the minimised state.
  System().MinimizeWindow(client);
  System().ShowNativeWindow(client);
  EXPECT_FALSE(System().IsWindowMinimized(client));
}

TEST_F(WindowGeometryTest, ControlWithoutAWindowGetsNeutralAnswers) {
  FakeWindowClient other;
  System().MaximizeWindow(other);
  System().RestoreWindow(other);
  System().MinimizeWindow(other);
  System().SetWindowPosition(other, {5, 5});
  System().SetParentWindow(other, &client, true);
  EXPECT_FALSE(System().IsWindowMaximized(other));
  EXPECT_FALSE(System().IsWindowMinimized(other));
  EXPECT_EQ(YWindowSystem::GetNativeHandle(other), 0u);
  EXPECT_EQ(System().GetWindowWorkArea(other), System().GetWorkAreaAt(nullptr));
  EXPECT_TRUE(Backend().GetLog().empty());
}

TEST_F(WindowGeometryTest, ForegroundControlIsOursOnlyForOurWindows) {
  EXPECT_EQ(System().GetForegroundControl(), nullptr);
  YWindowDrawer& record = Open();
  System().ActivateNativeWindow(client);
  EXPECT_EQ(System().GetForegroundControl(), &client);
  // The host's window in front: not one of ours.
  Backend().SetForegroundWindow(Backend().AddForeignWindow());
  EXPECT_EQ(System().GetForegroundControl(), nullptr);
  Backend().SetForegroundWindow(record.window.id);
  System().DestroyNativeWindow(client);
  EXPECT_EQ(System().GetForegroundControl(), nullptr);
}

TEST_F(WindowGeometryTest, ParentWindowIsTheParentsNativeWindowOrNone) {
  FakeWindowClient parent;
  ASSERT_NE(System().CreateNativeWindow(parent, {0, 0, 99, 99}, false, true), nullptr);
  YWindowDrawer& record = Open();
  const platform::NativeWindowId parentWindow = YWindowSystem::GetNativeHandle(parent);
  EXPECT_EQ(YWindowSystem::GetNativeHandle(client), record.window.id);

  System().SetParentWindow(client, &parent, false);
  EXPECT_EQ(Backend().Find(record.window.id)->parent, 0u);
  System().SetParentWindow(client, &parent, true);
  EXPECT_EQ(Backend().Find(record.window.id)->parent, parentWindow);
  // A parent without a native window leaves ours top-level.
  FakeWindowClient windowless;
  System().SetParentWindow(client, &windowless, true);
  EXPECT_EQ(Backend().Find(record.window.id)->parent, 0u);
  System().SetParentWindow(client, &parent, true);
  System().SetParentWindow(client, nullptr, true);
  EXPECT_EQ(Backend().Find(record.window.id)->parent, 0u);
  System().DestroyNativeWindow(parent);
}

TEST_F(WindowGeometryTest, ScaleFollowsTheMonitorUnderTheWindowCentre) {
  Backend().SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 96.0},
                         {{1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}, 144.0},
                         {{3840, 0, 1920, 1080}, {3840, 0, 1920, 1080}, 72.0}});
  YWindowDrawer& record = Open({100, 100, 499, 399});
  EXPECT_DOUBLE_EQ(System().GetWindowScale(client, true), 1.0);
  // Moves and resizes bring the scale up to date; the control hears of each change once.
  System().SetWindowPosition(client, {2000, 100});
  EXPECT_DOUBLE_EQ(record.scale, 1.5);
  System().RefreshWindowScale(client, true);
  System().SetWindowRect(client, {3000, 100, 3099, 199});
  // The 72 DPI monitor counts as 1.0: scales never drop below it.
  System().SetWindowRect(client, {4000, 100, 4399, 399});
  EXPECT_DOUBLE_EQ(System().GetWindowScale(client, true), 1.0);
  ASSERT_EQ(client.scaleChanges.size(), 2u);
  EXPECT_EQ(client.scaleChanges[0], std::make_pair(1.0, 1.5));
  EXPECT_EQ(client.scaleChanges[1], std::make_pair(1.5, 1.0));

  // With high-DPI off the system scale holds, and the control hears of nothing.
  System().SetWindowPosition(client, {2000, 100});
  client.scaleChanges.clear();
  GetGPUSettings().highDpi = false;
  System().SetWindowPosition(client, {100, 100});
  EXPECT_TRUE(client.scaleChanges.empty());
  EXPECT_DOUBLE_EQ(System().GetWindowScale(client, false), 1.0);
}

TEST_F(WindowGeometryTest, DescriptionNamesTheDesktopAndRegisteringTakesTheCallingThread) {
  const YWindowSystem::Description description = System().GetDescription();
  EXPECT_EQ(description.reserved, 0);
  EXPECT_EQ(description.name, YString("Headless native window-system"));
  EXPECT_FALSE(description.attribution.IsEmpty());

  std::thread([&] { EXPECT_NE(System().RegisterWindowClass(nullptr), 0u); }).join();
  EXPECT_FALSE(System().IsGUIThread());
  EXPECT_NE(System().RegisterWindowClass(nullptr), 0u);
  EXPECT_TRUE(System().IsGUIThread());
}

}  // namespace
