/*
 * Tests the single YWindows manager that all YWindowsModule objects share and that goes away with
 * the last of them. A test usually makes a module first, takes the manager from YWindows::Get(),
 * registers clients, windows or styles, and calls OnTimer by hand or lets the window system
 * deliver the tick. Clients and windows are locals that the manager refers to by pointer, so they
 * are removed before they go out of scope. TickLog objects write to one static list, which is
 * cleared before each tick that is checked.
 */
#include <cstdlib>
#include <thread>

#include "WindowTestSupport.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YTimerService.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YRegisteredStyle.h"
#include "gui/windows/YWindows.h"
#include "platform/PlatformDenormals.h"
#include "storage/tree/YXMLItem.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

// Each test reads no user's "GPU.xml".
class WindowsManagerTest : public ::testing::Test {
 protected:
  // The path and the settings are shared by the whole process. The path leads into a temporary
  // folder with no such file, and TearDown puts both back for later tests.
  void SetUp() override {
    ResetGPUSettings();
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
  }
  void TearDown() override {
    YWindows::SetGPUSettingsPath("");
    ResetGPUSettings();
  }
  TemporaryFolder folder;
};

TEST_F(WindowsManagerTest, ModulesShareOneManager) {
  EXPECT_EQ(YWindows::Get(), nullptr);
  auto first = std::make_unique<YWindowsModule>();
  YWindows* manager = YWindows::Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->ReferenceCount().load(), 1);
  auto second = std::make_unique<YWindowsModule>();
  EXPECT_EQ(YWindows::Get(), manager);
  EXPECT_EQ(manager->ReferenceCount().load(), 2);
  first.reset();
  // Each module holds one reference. The manager survives the first module because the second
  // still counts, and is gone at zero, so the raw pointer may not be used after that.
  EXPECT_EQ(manager->ReferenceCount().load(), 1);
  second.reset();
  EXPECT_EQ(YWindows::Get(), nullptr);
}

// Writes what the tick did, in order.
struct TickLog : YTimerClient, FakeWindowClient {
  void OnTimer() override {
    // Records whether denormals are flushed to zero on this thread at the moment the client is
    // called.
    entries.push_back(platform::AreDenormalsFlushed() ? "clients (flushed)" : "clients");
  }
  void Invalidate() override { entries.push_back("invalidate " + name); }
  void FlushInvalidation() override { entries.push_back("flush " + name); }
  std::string name;
  // Static, so that the entries of several objects land in one list and their order can be
  // compared.
  static std::vector<std::string> entries;
};
std::vector<std::string> TickLog::entries;

TEST_F(WindowsManagerTest, TickRunsClientsThenPendingControlsThenWindows) {
  YWindowsModule module;
  YWindows& manager = *YWindows::Get();
  TickLog clients, pending, gone, window;
  pending.name = "pending";
  gone.name = "gone";
  window.name = "window";
  TickLog::entries.clear();
  manager.AddTimerClient(&clients);
  manager.AddPendingControl(&pending);
  manager.AddPendingControl(&gone);
  // Removed before the tick, so "invalidate gone" must not appear.
  manager.RemovePendingControl(&gone);
  manager.AddTopLevelWindow(&window);
  manager.OnTimer();
  EXPECT_EQ(TickLog::entries, (std::vector<std::string>{"clients (flushed)", "invalidate pending", "flush window"}));
  // Pending controls are invalidated once.
  TickLog::entries.clear();
  manager.OnTimer();
  EXPECT_EQ(TickLog::entries, (std::vector<std::string>{"clients (flushed)", "flush window"}));
  // Flushing holds only during the tick; afterwards the thread's floating point mode is as before.
  EXPECT_FALSE(platform::AreDenormalsFlushed());
  manager.RemoveTimerClient(&clients);
  manager.RemoveTopLevelWindow(&window);
}

TEST_F(WindowsManagerTest, WatchTicksAddsAndRemovesAClientAndNeedsAManager) {
  TickLog client;
  // No module exists yet, so there is no manager to add the client to.
  EXPECT_FALSE(YWindows::WatchTicks(&client, true));
  YWindowsModule module;
  YWindows& manager = *YWindows::Get();
  struct Step {
    bool on;
    std::vector<std::string> ticked;
  };
  // Switching off twice is harmless: the second call finds nothing to remove and still returns
  // true.
  const Step steps[] = {{true, {"clients (flushed)"}}, {false, {}}, {false, {}}, {true, {"clients (flushed)"}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.on ? "on" : "off");
    EXPECT_TRUE(YWindows::WatchTicks(&client, step.on));
    TickLog::entries.clear();
    manager.OnTimer();
    EXPECT_EQ(TickLog::entries, step.ticked);
  }
  EXPECT_TRUE(YWindows::WatchTicks(&client, false));
}

TEST_F(WindowsManagerTest, TickUnderAnOpenMessageBoxNeverWaitsForTheGUILock) {
  YWindowsModule module;
  TickLog clients;
  YWindows::Get()->AddTimerClient(&clients);
  TickLog::entries.clear();
  std::atomic<int> stage{0};
  // Keeps the GUI lock on another thread until stage 2, which is set only after the message box
  // returns. A tick that waited for the lock would therefore hang this test.
  std::thread holder([&] {
    std::lock_guard<std::recursive_mutex> hold(GUILock());
    stage = 1;
    while (stage.load() != 2) std::this_thread::yield();
  });
  while (stage.load() != 1) std::this_thread::yield();
  // Static, so that the presenter lambda can reach it without a capture.
  static YWindows* target = nullptr;
  target = YWindows::Get();
  YMessageBoxPresenter previous = SetMessageBoxPresenter([](const YString&) { target->OnTimer(); });
  ShowMessageBox("busy");
  SetMessageBoxPresenter(previous);
  stage = 2;
  holder.join();
  // The tick gave up instead of waiting, so no client was called.
  EXPECT_TRUE(TickLog::entries.empty());
  YWindows::Get()->RemoveTimerClient(&clients);
}

TEST_F(WindowsManagerTest, InitializeGUIMakesTheRootOnceAndTicksThroughTheWindowSystem) {
  struct Root : YModuleRootControl {};
  int made = 0;
  YWindowsModule::SetRootControlFactory([&](YWindowsModule&) {
    ++made;
    return std::make_unique<Root>();
  });
  {
    YWindowsModule module;
    HeadlessWindows windows;
    // Taken before the move, because the module owns the window system from then on.
    YWindowSystem* system = windows.system.get();
    module.InitializeGUI(std::move(windows.system));
    // The GUI is already initialized, so this call changes nothing: the factory is not run again
    // and the first window system stays.
    module.InitializeGUI(nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_NE(module.GetRootControl(), nullptr);
    EXPECT_EQ(YWindows::Get()->GetWindowSystem(), system);
    // The tick is the window system's timer message.
    TickLog clients;
    TickLog::entries.clear();
    YWindows::Get()->AddTimerClient(&clients);
    // The number of rounds is limited, so a tick that never comes fails the test instead of
    // blocking it.
    for (int round = 0; round < 400 && TickLog::entries.empty(); ++round) {
      system->ProcessPendingMessages();
      system->GetBackend().WaitForEvents(5);
    }
    EXPECT_FALSE(TickLog::entries.empty());
    YWindows::Get()->RemoveTimerClient(&clients);
  }
  // The factory is static and holds a reference to the local counter, so it is cleared before the
  // test returns.
  YWindowsModule::SetRootControlFactory(nullptr);
}

TEST_F(WindowsManagerTest, NoDisplayFailsInitializationWithTheConnectionText) {
  struct Root : YModuleRootControl {};
  YWindowsModule::SetRootControlFactory([](YWindowsModule&) { return std::make_unique<Root>(); });
  const char* display = std::getenv("DISPLAY");
  // Copied, because the pointer from getenv need not stay valid once the variable is unset.
  std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  {
    MessageBoxRecorder boxes;
    YWindowsModule module;
    // Given no window system, the module tries to connect to the X display itself, which cannot
    // work without DISPLAY. After the exception neither a root control nor a window system may
    // remain.
    EXPECT_THROW(module.InitializeGUI(nullptr), YException);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              YString("Could not initialize the GUI subsystem.\n\nError: Could not connect to the X display \"\"."));
    EXPECT_EQ(module.GetRootControl(), nullptr);
    EXPECT_EQ(YWindows::Get()->GetWindowSystem(), nullptr);
  }
  // Set again only if it was set before, so that an unset variable does not become an empty one.
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  YWindowsModule::SetRootControlFactory(nullptr);
}

TEST_F(WindowsManagerTest, BusyCursorAndVisibleWindows) {
  YWindowsModule module;
  HeadlessWindows windows;
  YWindowSystem* system = windows.system.get();
  module.InitializeGUI(std::move(windows.system));
  YWindows& manager = *YWindows::Get();
  // -1 means that no busy cursor is active.
  EXPECT_EQ(manager.GetBusyCursor(), -1);
  manager.BeginBusyCursor();
  EXPECT_EQ(manager.GetBusyCursor(), 1);
  manager.EndBusyCursor();
  EXPECT_EQ(manager.GetBusyCursor(), -1);
  FakeWindowClient window;
  ASSERT_NE(system->CreateNativeWindow(window, {0, 0, 99, 99}, false, true), nullptr);
  manager.AddTopLevelWindow(&window);
  // Being registered is not enough: a window is created hidden and counts only after it has been
  // shown.
  EXPECT_FALSE(manager.IsAnyWindowVisible());
  system->ShowNativeWindow(window);
  EXPECT_TRUE(manager.IsAnyWindowVisible());
  manager.RemoveTopLevelWindow(&window);
  system->DestroyNativeWindow(window);
}

}  // namespace

namespace {

// Reports its own deletion through a flag outside the object, which can still be read when the
// style is gone. The flag must outlive the style.
class CountedStyle : public YRegisteredStyle {
 public:
  explicit CountedStyle(bool* deleted, bool matches = true) : deleted(deleted), matches(matches) {}
  ~CountedStyle() override { *deleted = true; }
  // The answer is fixed by the constructor, whatever the settings say.
  bool MatchesSettings(YXMLItem&) override { return matches; }

 private:
  bool* deleted;
  bool matches;
};

TEST_F(WindowsManagerTest, StyleRegisteredTwiceIsDeletedAfterTheSecondRelease) {
  YWindowsModule module;
  YWindows& manager = *YWindows::Get();
  bool deleted = false;
  // Not deleted here: the manager does that on the last release, so the pointer is dead after the
  // second one.
  auto* style = new CountedStyle(&deleted);
  manager.RegisterStyle(style);
  manager.RegisterStyle(style);
  EXPECT_EQ(style->GetReferenceCount(), 2);
  manager.ReleaseStyle(style);
  EXPECT_FALSE(deleted);
  manager.ReleaseStyle(style);
  EXPECT_TRUE(deleted);
}

TEST_F(WindowsManagerTest, SharedStyleSearchTakesTheFirstMatch) {
  YWindowsModule module;
  YWindows& manager = *YWindows::Get();
  bool firstDeleted = false;
  bool secondDeleted = false;
  // Registered first but never matching, so the search has to go past it.
  auto* other = new CountedStyle(&firstDeleted, false);
  auto* match = new CountedStyle(&secondDeleted, true);
  manager.RegisterStyle(other);
  manager.RegisterStyle(match);
  YXMLItem settings("Style");
  EXPECT_EQ(manager.FindSharedStyle(settings), match);
  // A successful search adds a reference for the caller. Hence two releases for the match, one for
  // its registration and one for the search, but a single one for the other style.
  EXPECT_EQ(match->GetReferenceCount(), 2);
  manager.ReleaseStyle(match);
  manager.ReleaseStyle(match);
  manager.ReleaseStyle(other);
  EXPECT_TRUE(firstDeleted && secondDeleted);
}

}  // namespace
