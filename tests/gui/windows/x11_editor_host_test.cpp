#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "foundation/system/YException.h"
#include "foundation/system/YGUIRunLoop.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "host/vst2/VSTTestHost.h"
#include "host/vst3/RecordingRunLoop.h"
#include "host/vst3/RecordingVST3Adapter.h"
#include "host/vst3/VST3TestHost.h"
#include "platform/vst3/VST3View.h"
#include "platform/x11/X11WindowBackend.h"
#include "plugin/base/YFrameworkGUIThread.h"
#include "support/TemporaryFolder.h"

// The editor as a host sees it, over the X11 window system: an editor root stub that is a window of
// one colour, embedded by the VST 3 view and the VST 2.4 editor calls into a parent window the test
// makes, and pumped by the host's run loop or idle calls only.
namespace {

constexpr std::uint32_t kColour = 0xFF3060A0;

// The least editor root with a real window: the GUI module's window system, one window of one
// colour. Made by the plug-in's editor creation, which fails as a product's does without a display.
class WindowEditorRoot final : public YPluginEditorRoot, public FakeWindowClient {
 public:
  WindowEditorRoot() {
    module.InitializeGUI();
    system = YWindows::Get()->GetWindowSystem();
    color = kColour;
    width = 200;
    height = 120;
  }
  ~WindowEditorRoot() override { WindowEditorRoot::DestroyNativeWindow(); }

  void Invalidate() override { FakeWindowClient::Invalidate(); }
  void RefreshLayout() override {}
  void ComputeMinimalSizes() override {}
  std::int32_t GetWidth() const override { return width; }
  std::int32_t GetHeight() const override { return height; }
  void CreateNativeWindow(bool topLevel) override {
    if (!HasNativeWindow()) system->CreateNativeWindow(*this, {0, 0, width - 1, height - 1}, !topLevel, false);
  }
  bool HasNativeWindow() const override { return YWindowSystem::GetWindowRecord(*this) != nullptr; }
  void SetHostWindow(void* parent, std::int32_t) override {
    system->SetHostWindow(*this, platform::NativeWindowId(reinterpret_cast<std::uintptr_t>(parent)));
  }
  void ShowWindow() override {
    system->ShowNativeWindow(*this);
    system->InvalidateNativeRect(*this, {0, 0, width - 1, height - 1});
  }
  void DestroyNativeWindow() override { system->DestroyNativeWindow(*this); }

  platform::X11WindowBackend& Backend() { return static_cast<platform::X11WindowBackend&>(system->GetBackend()); }
  platform::NativeWindowId Window() { return YWindowSystem::GetWindowRecord(*this)->window.id; }

 private:
  YWindowsModule module;
};

class WindowEditorPlugin final : public VSTTestPlugin {
 public:
  using VSTTestPlugin::VSTTestPlugin;

  YPluginEditorRoot* CreateEditorRoot(void*, const YString&) override {
    try {
      windowRoot = new WindowEditorRoot;
    } catch (const YException&) {
      windowRoot = nullptr;
    }
    return windowRoot;
  }

  WindowEditorRoot* windowRoot = nullptr;
};

// The window manager reads its settings from a file of the test's own, drawing in software (what is
// tested here is who pumps, not the drawer).
class SoftwareDrawing {
 public:
  SoftwareDrawing() {
    folder.Write("GPU.xml", "<GPU Enable=\"0\"/>");
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
  }
  ~SoftwareDrawing() {
    YWindows::SetGPUSettingsPath("");
    ResetGPUSettings();
  }

 private:
  TemporaryFolder folder;
};

// $DISPLAY as the test sets it, restored afterwards.
class DisplayVariable {
 public:
  DisplayVariable() {
    if (const char* value = std::getenv("DISPLAY")) saved = value;
  }
  ~DisplayVariable() {
    if (saved)
      setenv("DISPLAY", saved->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  void Unset() { unsetenv("DISPLAY"); }

 private:
  std::optional<std::string> saved;
};

// The plug-in with its editor, and the host's parent window on a connection of the test's own.
class EditorHostFixture : public ::testing::Test {
 protected:
  void MakeParent() {
    std::string error;
    host = std::make_unique<platform::X11WindowBackend>(error);
    ASSERT_TRUE(host->IsConnected()) << error;
    platform::NativeWindowAttributes attributes;
    attributes.rect = {40, 40, 320, 240};
    attributes.topmost = false;
    parent = host->CreateWindow(attributes);
    ASSERT_NE(parent, 0u);
    host->ShowWindow(parent, true);
    platform::NativeEvent event;
    while (host->NextEvent(event)) {
    }
  }
  void* ParentHandle() const { return reinterpret_cast<void*>(std::uintptr_t(parent)); }
  WindowEditorPlugin* MakePlugin() {
    auto* made = new WindowEditorPlugin(CreationInfoFor(module));
    made->offersEditor = true;
    return made;
  }
  // The editor showed its colour after it was pumped: a paint reached the embedded window.
  void ExpectShown(WindowEditorRoot& root) {
    std::uint32_t version = 9;
    std::uint32_t flags = 0;
    ASSERT_TRUE(root.Backend().ReadEmbedInfo(root.Window(), version, flags));
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(flags & 1u, 1u) << "XEMBED_MAPPED";
    std::vector<std::uint32_t> pixels(std::size_t(root.width * root.height));
    ASSERT_TRUE(root.Backend().ReadWindowPixels(root.Window(), pixels.data(), root.width, root.height));
    const auto wrong = std::count_if(pixels.begin(), pixels.end(),
                                     [](std::uint32_t pixel) { return (pixel | 0xFF000000) != kColour; });
    EXPECT_EQ(wrong, 0);
  }

  SoftwareDrawing drawing;
  DialogSink dialogs;
  ManualTimers timers;
  FakeModule module;
  std::unique_ptr<platform::X11WindowBackend> host;
  platform::NativeWindowId parent = 0;
};

class X11EditorHost : public EditorHostFixture {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    MakeParent();
  }
};

TEST_F(X11EditorHost, VST3ViewIsPumpedByTheFramesRunLoopAndLeavesItEmpty) {
  FakeHostContext context;
  WindowEditorPlugin* plugin = MakePlugin();
  RecordingVST3Adapter* adapter = MakeRecordingVST3Adapter(plugin);
  ASSERT_EQ(adapter->initialize(context.AsUnknown()), vst3::kResultOk);
  RecordingRunLoop loop;
  LoopFrame frame(&loop);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
    // The display connection and the wake-up handle, and the tick's timer at its period.
    ASSERT_EQ(loop.handlers.size(), 2u);
    ASSERT_EQ(loop.timers.size(), 1u);
    EXPECT_EQ(loop.timers.begin()->second, YWindows::Get()->GetTimerPeriod());
    EXPECT_GT(loop.references, 1) << "kept while attached";
    WindowEditorRoot& root = *plugin->windowRoot;
    const std::int32_t painted = root.paintCount;
    for (int turn = 0; turn < 200 && root.paintCount == painted; ++turn) loop.Turn(10);
    ASSERT_GT(root.paintCount, painted) << "only the host's loop pumps";
    if (round == 0) ExpectShown(root);
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_TRUE(loop.IsEmpty()) << "nothing of the view stays on the host's loop";
    EXPECT_EQ(loop.references, 1);
    EXPECT_FALSE(root.HasNativeWindow());
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
  }
  EXPECT_EQ(plugin->windowRoot->Backend().GetForeignThreadCalls(), 0);
  EXPECT_TRUE(context.timers.empty()) << "the frame's loop comes first";
  adapter->terminate();
  EXPECT_EQ(adapter->release(), 0u);
}

TEST_F(X11EditorHost, VST3ViewFallsBackToTheContextsLoopAndRefusesWithoutTimers) {
  RecordingRunLoop contextLoop;
  struct Context final : vst3::FUnknown {
    explicit Context(RecordingRunLoop& loop) : loop(loop) {}
    vst3::tresult queryInterface(const char* iid, void** object) override { return loop.queryInterface(iid, object); }
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }
    RecordingRunLoop& loop;
  } context(contextLoop);
  WindowEditorPlugin* plugin = MakePlugin();
  RecordingVST3Adapter* adapter = MakeRecordingVST3Adapter(plugin);
  ASSERT_EQ(adapter->initialize(&context), vst3::kResultOk);
  LoopFrame frame(nullptr);
  vst3::IPlugView* view = adapter->createView("editor");
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
  EXPECT_EQ(contextLoop.timers.size(), 1u);
  EXPECT_EQ(view->removed(), vst3::kResultOk);
  EXPECT_TRUE(contextLoop.IsEmpty());
  // A loop that takes no timer cannot drive the editor: the view is refused and nothing stays.
  contextLoop.refuseTimers = true;
  EXPECT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultFalse);
  EXPECT_TRUE(contextLoop.IsEmpty());
  EXPECT_EQ(contextLoop.references, 1);
  EXPECT_FALSE(plugin->IsEditorOpen());
  EXPECT_FALSE(plugin->windowRoot->HasNativeWindow());
  EXPECT_EQ(view->removed(), vst3::kResultFalse);
  EXPECT_EQ(view->release(), 0u);
  adapter->terminate();
  EXPECT_EQ(adapter->release(), 0u);
}

TEST_F(X11EditorHost, VST2EditorIsPumpedByTheIdleCallsOnly) {
  FakeHost vstHost;
  WindowEditorPlugin* plugin = MakePlugin();
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    vst2::Rect* rect = nullptr;
    ASSERT_EQ(Dispatch(adapter, vst2::kEditGetRect, 0, 0, &rect), 1);
    ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, ParentHandle()), 1);
    WindowEditorRoot& root = *plugin->windowRoot;
    EXPECT_EQ(rect->right, root.width);
    const std::int32_t painted = root.paintCount;
    // As Ardour does: an idle call every 50 ms from its GUI thread.
    for (int idle = 0; idle < 40 && root.paintCount == painted; ++idle) {
      Dispatch(adapter, vst2::kEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(root.paintCount, painted);
    if (round == 0) ExpectShown(root);
    Dispatch(adapter, vst2::kEditClose);
    EXPECT_FALSE(root.HasNativeWindow());
  }
  EXPECT_EQ(plugin->windowRoot->Backend().GetForeignThreadCalls(), 0);
  Dispatch(adapter, vst2::kClose);
  EXPECT_EQ(GetGUIRunLoop(), nullptr) << "the window system went with the last GUI module";
}

// Without a display the editor cannot be made: both kinds of host see no editor, the reason is
// shown, and nothing is left over (the sanitizer's leak check covers the rest).
TEST(X11EditorHostNoDisplay, AttachAndOpenAreRefusedWithTheReason) {
  DisplayVariable display;
  display.Unset();
  SoftwareDrawing drawing;
  DialogSink dialogs;
  ManualTimers timers;
  FakeModule module;
  // As the dialog sink prints it: line breaks as \u000A.
  const std::string expected =
      "Could not initialize the GUI subsystem.\\u000A\\u000AError: Could not connect to the X display \"\".";
  // With the host's loop and without one: on the framework's GUI thread the failure is the same,
  // and the thread does not stay.
  for (const bool offersRunLoop : {true, false}) {
    SCOPED_TRACE(offersRunLoop);
    auto* plugin = new WindowEditorPlugin(CreationInfoFor(module));
    plugin->offersEditor = true;
    FakeHostContext context;
    context.offersRunLoop = offersRunLoop;
    RecordingVST3Adapter* adapter = MakeRecordingVST3Adapter(plugin);
    adapter->initialize(context.AsUnknown());
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_NE(view, nullptr);
    int parentWindow = 0;
    EXPECT_EQ(view->attached(&parentWindow, vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultFalse);
    EXPECT_FALSE(YFrameworkGUIThread::IsRunning());
    EXPECT_EQ(view->removed(), vst3::kResultFalse);
    EXPECT_TRUE(context.timers.empty());
    EXPECT_EQ(view->release(), 0u);
    adapter->terminate();
    adapter->release();
  }
  {
    FakeHost vstHost;
    auto* plugin = new WindowEditorPlugin(CreationInfoFor(module));
    plugin->offersEditor = true;
    RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
    int parentWindow = 0;
    EXPECT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, &parentWindow), 0);
    Dispatch(adapter, vst2::kEditIdle);
    Dispatch(adapter, vst2::kClose);
  }
  EXPECT_EQ(YWindows::Get(), nullptr);
  EXPECT_EQ(GetGUIRunLoop(), nullptr);
  const std::vector<std::string> shown = dialogs.Get();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), expected);
}

}  // namespace
