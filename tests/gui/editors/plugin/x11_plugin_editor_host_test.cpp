#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorGoldenScene.h"
#include "foundation/system/MessageBox.h"
#include "foundation/system/YGUIRunLoop.h"
#include "gui/binding/BindParameterToControl.h"
#include "gui/controls/dialogs/YMessageBox.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YTextViewer.h"
#include "gui/windows/YTimer.h"
#include "host/vst2/VSTTestHost.h"
#include "host/vst3/RecordingRunLoop.h"
#include "host/vst3/RecordingVST3Adapter.h"
#include "host/vst3/VST3TestHost.h"
#include "platform/vst3/VST3View.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "plugin/base/YFrameworkGUIThread.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "support/X11HostWindow.h"
#include "tests/gui/controls/X11HelpBoxCloser.h"
#include "tests/gui/styles/StyleTestSupport.h"

// The product editor as a host sees it on a real X server: opened through the VST 3 view and the
// VST 2.4 editor calls into a window the test makes, found by its _XEMBED_INFO from the host's own
// connection, painted, clicked and dragged with XTest, resized, closed and opened again; the
// editor is pumped only by the host's loop or idle calls.
namespace {

constexpr int kParentX = 40, kParentY = 40;

class ScenePlugin : public VSTTestPlugin {
 public:
  ScenePlugin(const YPluginCreationInfo& info, std::filesystem::path background)
      : VSTTestPlugin(info), background(std::move(background)) {
    offersEditor = true;
  }
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    editor = BuildScene(new SceneEditor(nullptr, name, *this), background);
    return editor;
  }

  std::filesystem::path background;
  SceneEditor* editor = nullptr;
};

class X11PluginEditorHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
    saved = GetGPUSettings();
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    folder.Write("GPU.xml", "<GPU Enable=\"0\"/>");
    background = std::filesystem::path(folder.Native()) / "scene.png";
    WriteSceneBackground(background);
    std::string error;
    host = std::make_unique<platform::X11WindowBackend>(error);
    ASSERT_TRUE(host->IsConnected()) << error;
    parent = x11_host::MakeParent(*host, kParentX, kParentY, kParentX + 479, kParentY + 319);
    ASSERT_NE(parent, 0u);
  }
  void TearDown() override {
    host.reset();
    GetGPUSettings() = saved;
    YWindows::SetGPUSettingsPath("");
  }
  void DrainHost() { x11_host::Drain(host.get()); }
  void* ParentHandle() const { return reinterpret_cast<void*>(std::uintptr_t(parent)); }
  ScenePlugin* MakePlugin() { return new ScenePlugin(CreationInfoFor(module), background); }
  // As Ardour pumps a VST 2.4 editor: an idle call every 20 ms or so from its GUI thread.
  static std::function<void()> IdleCalls(RecordingVSTAdapter* adapter) {
    return [adapter] {
      Dispatch(adapter, vst2::kEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
  }
  // Pumps the way the host does until the condition holds; false after about two seconds.
  bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done) {
    return x11_host::PumpUntil(host.get(), pump, done, 200);
  }
  // The host finds the editor's window as its child with _XEMBED_INFO and XEMBED_MAPPED.
  void ExpectEmbeddedAndMapped(SceneEditor& editor) {
    std::uint32_t version = 9, flags = 0;
    const unsigned long child = input.FindEmbeddedChild(parent, version, flags);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(child, YWindowSystem::GetWindowRecord(editor)->window.id);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(flags & 1u, 1u) << "XEMBED_MAPPED";
  }
  // What the server shows of the editor equals the software drawer's golden.
  void ExpectServerShowsGolden(SceneEditor& editor, const char* golden) {
    auto& backend = static_cast<platform::X11WindowBackend&>(editor.GetWindowSystem()->GetBackend());
    const YSize size = editor.GetSize();
    YBitmap shot(size);
    ASSERT_TRUE(backend.ReadWindowPixels(YWindowSystem::GetWindowRecord(editor)->window.id,
                                         YBitmapWriter(shot).Pixels(), size.width, size.height));
    shot.SetAlpha(255);
    GoldenImages::ExpectMatchesGolden(shot, golden);
  }
  // A click, then a drag of 30 pixels to the right, on the editor's control; screen coordinates of
  // a parent the server placed without a window manager.
  void ClickAndDrag(SceneEditor& editor, const std::function<void()>& pump) {
    CountingControl& pad = *editor.pad;
    const std::int32_t x = kParentX + pad.GetPosition().x + 10, y = kParentY + pad.GetPosition().y + 10;
    input.MovePointer(x, y);
    input.Click(1);
    ASSERT_TRUE(PumpUntil(pump, [&] { return pad.releases == 1; }));
    EXPECT_EQ(pad.presses, 1);
    input.MovePointer(x, y);
    input.Button(1, true);
    // However the drag ends, the button goes up: the next test starts with none held.
    struct Release {
      platform::X11TestInput& input;
      ~Release() { input.Button(1, false); }
    } release{input};
    ASSERT_TRUE(PumpUntil(pump, [&] { return pad.presses == 2; }));
    input.MovePointer(x + 30, y + 5);
    ASSERT_TRUE(PumpUntil(pump, [&] { return pad.lastDrag.x - pad.pressedAt.x == 30; }))
        << "the press's control follows the drag; last at " << pad.lastDrag.x << "," << pad.lastDrag.y << " after "
        << pad.drags << " moves, pressed at " << pad.pressedAt.x;
    EXPECT_EQ(pad.lastDrag.y - pad.pressedAt.y, 5);
    input.Button(1, false);
    ASSERT_TRUE(PumpUntil(pump, [&] { return pad.releases == 2; }));
  }

  // A view of the editor on the frame, and the size the host asks for before it attaches it.
  vst3::IPlugView* CreateSizedView(RecordingVST3Adapter* adapter, vst3::IPlugFrame& frame, vst3::ViewRect& size) {
    vst3::IPlugView* view = adapter->createView("editor");
    if (view == nullptr) return nullptr;
    view->setFrame(&frame);
    EXPECT_EQ(view->getSize(&size), vst3::kResultOk);
    return view;
  }
  // After removed(): the window went with the view, which the host then lets go.
  void ExpectWindowGoneAndLetViewGo(vst3::IPlugView* view, SceneEditor& editor) {
    EXPECT_FALSE(editor.HasNativeWindow());
    std::uint32_t version = 0, flags = 0;
    EXPECT_EQ(input.FindEmbeddedChild(parent, version, flags), 0u) << "the window went with the view";
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
  }
  // No X call came from a thread other than the editor's GUI thread; the host ends the plug-in.
  void ExpectNoForeignCallsAndEnd(ScenePlugin& plugin, RecordingVST3Adapter* adapter) {
    EXPECT_EQ(static_cast<platform::X11WindowBackend&>(plugin.editor->GetWindowSystem()->GetBackend())
                  .GetForeignThreadCalls(),
              0);
    adapter->terminate();
    EXPECT_EQ(adapter->release(), 0u);
  }

  TemporaryFolder folder;
  YGPUSettings saved;
  std::filesystem::path background;
  platform::X11TestInput input;
  DialogSink dialogs;
  ManualTimers timers;
  FakeModule module;
  std::unique_ptr<platform::X11WindowBackend> host;
  platform::NativeWindowId parent = 0;
};

TEST_F(X11PluginEditorHost, VST3ViewEmbedsPaintsTakesInputResizesAndReopens) {
  FakeHostContext context;
  ScenePlugin* plugin = MakePlugin();
  RecordingVST3Adapter* adapter = MakeRecordingVST3Adapter(plugin);
  ASSERT_EQ(adapter->initialize(context.AsUnknown()), vst3::kResultOk);
  RecordingRunLoop loop;
  LoopFrame frame(&loop);
  const auto pump = [&] { loop.Turn(10); };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // The size the user gave it in the second round stays for the rounds after.
    vst3::ViewRect size{};
    vst3::IPlugView* view = CreateSizedView(adapter, frame, size);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size.right - size.left, round < 2 ? 200 : 400);
    EXPECT_EQ(size.bottom - size.top, round < 2 ? 120 : 240);
    ASSERT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
    SceneEditor& editor = *plugin->editor;
    const std::int32_t painted = editor.paints;
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > painted; })) << "only the host's loop pumps";
    ExpectEmbeddedAndMapped(editor);
    if (round == 0) {
      // Long enough for the paint to reach the server.
      PumpUntil(pump, [] { return false; });
      ExpectServerShowsGolden(editor, "plugin_editor_scene");
      ClickAndDrag(editor, pump);
      const std::int32_t updates = plugin->updates;
      ASSERT_TRUE(PumpUntil(pump, [&] { return plugin->updates > updates; })) << "the editor's tick runs updates";
    }
    if (round == 1) {
      vst3::ViewRect wide{0, 0, 400, 240};
      view->onSize(&wide);
      int x = 0, y = 0, width = 0, height = 0;
      ASSERT_TRUE(PumpUntil(pump, [&] {
        return input.GetGeometry(YWindowSystem::GetWindowRecord(editor)->window.id, x, y, width, height) &&
               width == 400;
      }));
      EXPECT_EQ(height, 240);
      EXPECT_EQ(PlacedText(editor.pad), "40,40 120x80");
      PumpUntil(pump, [] { return false; });
      ExpectServerShowsGolden(editor, "plugin_editor_scene_wide");
      EXPECT_EQ(SizeText({plugin->GetEditorWidth(), plugin->GetEditorHeight()}), "400x240") << "remembered for the next open";
    }
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_TRUE(loop.IsEmpty()) << "nothing of the view stays on the host's loop";
    ExpectWindowGoneAndLetViewGo(view, editor);
  }
  ExpectNoForeignCallsAndEnd(*plugin, adapter);
  EXPECT_EQ(YEditorGUIModule::GetUserCount(), 0) << "the editor GUI module went with the plug-in";
}

// A host that lends no run loop (neither frame nor context has one): the framework's own GUI thread
// owns the editor's connection and pumps it, the view's calls run there, and the thread ends with
// the view, handing the window system back to the host's thread.
TEST_F(X11PluginEditorHost, VST3ViewWithoutAHostLoopRunsOnTheFrameworksGUIThread) {
  FakeHostContext context;
  context.offersRunLoop = false;
  ScenePlugin* plugin = MakePlugin();
  RecordingVST3Adapter* adapter = MakeRecordingVST3Adapter(plugin);
  ASSERT_EQ(adapter->initialize(context.AsUnknown()), vst3::kResultOk);
  LoopFrame frame(nullptr);
  // The host only waits; each turn ends with a call through the GUI thread, so what the editor
  // counted is seen here.
  const auto pump = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    YFrameworkGUIThread::Call([] {});
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Asked before attached: the window system is made on the host's thread and taken over later.
    vst3::ViewRect size{};
    vst3::IPlugView* view = CreateSizedView(adapter, frame, size);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size.right - size.left, 200);
    // The root lives on from the size query; nothing paints it before it is attached.
    SceneEditor& editor = *plugin->editor;
    const std::int32_t painted = editor.paints;
    ASSERT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
    ASSERT_TRUE(YFrameworkGUIThread::IsRunning());
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > painted; })) << "the framework's thread pumps";
    ExpectEmbeddedAndMapped(editor);
    if (round == 0) {
      PumpUntil(pump, [] { return false; });
      YFrameworkGUIThread::Call([&] { ExpectServerShowsGolden(editor, "plugin_editor_scene"); });
      ClickAndDrag(editor, pump);
      const std::int32_t updates = plugin->updates;
      ASSERT_TRUE(PumpUntil(pump, [&] { return plugin->updates > updates; })) << "the editor's tick runs updates";
    }
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    EXPECT_FALSE(YFrameworkGUIThread::IsRunning()) << "the thread ends with the last editor";
    ExpectWindowGoneAndLetViewGo(view, editor);
  }
  ExpectNoForeignCallsAndEnd(*plugin, adapter);
  EXPECT_EQ(YEditorGUIModule::GetUserCount(), 0);
  EXPECT_EQ(GetGUIRunLoop(), nullptr);
}

TEST_F(X11PluginEditorHost, VST2EditorEmbedsPaintsTakesInputAndReopensOnIdleCalls) {
  FakeHost vstHost;
  ScenePlugin* plugin = MakePlugin();
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  const auto pump = IdleCalls(adapter);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    vst2::Rect* rect = nullptr;
    ASSERT_EQ(Dispatch(adapter, vst2::kEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 200);
    EXPECT_EQ(rect->bottom, 120);
    ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, ParentHandle()), 1);
    SceneEditor& editor = *plugin->editor;
    const std::int32_t painted = editor.paints;
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > painted; }));
    ExpectEmbeddedAndMapped(editor);
    if (round == 0) {
      PumpUntil(pump, [] { return false; });
      ExpectServerShowsGolden(editor, "plugin_editor_scene");
      ClickAndDrag(editor, pump);
    }
    Dispatch(adapter, vst2::kEditClose);
    EXPECT_FALSE(editor.HasNativeWindow());
  }
  Dispatch(adapter, vst2::kClose);
  EXPECT_EQ(GetGUIRunLoop(), nullptr) << "the window system went with the last GUI module";
}

// While the editor the host opened is up, a worker's message does not wait for anyone: it is posted
// to the GUI thread and shown there as the framework's own box, not by the recording presenter.
TEST_F(X11PluginEditorHost, AWorkersMessageShowsAsTheFrameworksBoxOnTheGUIThread) {
  FakeHost vstHost;
  ScenePlugin* plugin = MakePlugin();
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  const auto pump = IdleCalls(adapter);
  ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, ParentHandle()), 1);
  SceneEditor& editor = *plugin->editor;
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > 0; }));

  // Closes the first framework box it finds, from the box's own modal loop.
  struct BoxCloser : YTimer {
    BoxCloser() { Start(20); }
    void Fire() override {
      for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows()) {
        auto* box = dynamic_cast<YMessageBox*>(window->GetControl());
        if (box == nullptr || !box->IsWindowShown()) continue;
        Stop();
        shown = Printable(YCaption::GetText(*box->GetInfo()->GetCaptionRef()));
        box->GetButton(0)->Click({0, 0});
        return;
      }
    }
    std::string shown;
  } closer;
  std::thread worker([] { ShowMessageBox(YString::Literal("The preset folder is read-only.")); });
  worker.join();
  EXPECT_TRUE(closer.shown.empty()) << "shown before the GUI thread ran";
  ASSERT_TRUE(PumpUntil(pump, [&] { return !closer.shown.empty(); }));
  EXPECT_EQ(closer.shown, "The preset folder is read-only.");
  EXPECT_TRUE(dialogs.Get().empty()) << "the recording presenter saw nothing";

  Dispatch(adapter, vst2::kEditClose);
  Dispatch(adapter, vst2::kClose);
}

// F1 and Ctrl+H over a control with help, sent by XTest to the editor a host embedded: one
// top-level "Help" box owned by the editor's window, painted as the software drawer paints it, and
// closed by its "Close" button from inside its modal loop.
using HelpBoxCloser = X11HelpBoxCloser;

void ExpectHelpKeysOpenTheHelpBox(platform::X11TestInput& input, SceneEditor& editor,
                                  const std::function<void()>& pump,
                                  const std::function<bool(const std::function<void()>&, const std::function<bool()>&)>&
                                      pumpUntil) {
  editor.pad->SetHelpText(YString("<name>Pad</name> counts the presses on it. <shortcut>F1</shortcut> shows this help."));
  const std::int32_t x = kParentX + editor.pad->GetPosition().x + 10, y = kParentY + editor.pad->GetPosition().y + 10;
  for (const bool control : {false, true}) {
    SCOPED_TRACE(control ? "Ctrl+H" : "F1");
    std::string title;
    YControl* owner = nullptr;
    HelpBoxCloser closer([&](YInformationViewer& box) {
      title = Printable(box.GetCaptionText());
      owner = box.GetOwnerWindow();
      auto& backend = static_cast<platform::X11WindowBackend&>(box.GetWindowSystem()->GetBackend());
      const YSize size = box.GetSize();
      YBitmap shot(size);
      ASSERT_TRUE(backend.ReadWindowPixels(YWindowSystem::GetWindowRecord(box)->window.id, YBitmapWriter(shot).Pixels(),
                                           size.width, size.height));
      shot.SetAlpha(255);
      GoldenImages::ExpectMatchesGolden(shot, "help_box_pad");
    });
    input.MovePointer(x, y);
    pumpUntil(pump, [] { return false; });
    // The editor reads the modifiers as they are when it handles the key: Ctrl stays down till then.
    if (control) input.Key("Control_L", true);
    input.Key(control ? "h" : "F1", true);
    const bool closed = pumpUntil(pump, [&] { return closer.closed == 1; });
    input.Key(control ? "h" : "F1", false);
    if (control) input.Key("Control_L", false);
    ASSERT_TRUE(closed) << "no help box";
    EXPECT_EQ(closer.count, 1);
    EXPECT_EQ(title, "Help");
    EXPECT_EQ(owner, &editor);
  }
}

TEST_F(X11PluginEditorHost, HelpKeysOpenTheHelpBoxThroughBothAdapters) {
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  {
    FakeHostContext context;
    ScenePlugin* plugin = MakePlugin();
    RecordingVST3Adapter* adapter = MakeRecordingVST3Adapter(plugin);
    ASSERT_EQ(adapter->initialize(context.AsUnknown()), vst3::kResultOk);
    RecordingRunLoop loop;
    LoopFrame frame(&loop);
    const std::function<void()> pump = [&] { loop.Turn(10); };
    vst3::ViewRect size{};
    vst3::IPlugView* view = CreateSizedView(adapter, frame, size);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
    SceneEditor& editor = *plugin->editor;
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > 0; }));
    ExpectHelpKeysOpenTheHelpBox(input, editor, pump,
                                 [&](const std::function<void()>& p, const std::function<bool()>& d) { return PumpUntil(p, d); });
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    ExpectWindowGoneAndLetViewGo(view, editor);
    ExpectNoForeignCallsAndEnd(*plugin, adapter);
  }
  {
    FakeHost vstHost;
    ScenePlugin* plugin = MakePlugin();
    RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
    const std::function<void()> pump = IdleCalls(adapter);
    ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, ParentHandle()), 1);
    SceneEditor& editor = *plugin->editor;
    ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > 0; }));
    ExpectHelpKeysOpenTheHelpBox(input, editor, pump,
                                 [&](const std::function<void()>& p, const std::function<bool()>& d) { return PumpUntil(p, d); });
    Dispatch(adapter, vst2::kEditClose);
    Dispatch(adapter, vst2::kClose);
  }
}

// The scene with a parameter of its own, with help, bound to the pad.
class HelpScenePlugin final : public ScenePlugin {
 public:
  HelpScenePlugin(const YPluginCreationInfo& info, std::filesystem::path background)
      : ScenePlugin(info, std::move(background)) {
    gain.SetupContinuousParameter(this, YString("Gain"), YString(),
                                  YString("<name>Gain</name> sets the level of the band. <value>0 dB</value> leaves "
                                          "it as it is.<li>Drag to change it.</li>"));
  }
  YPluginEditorRoot* CreateEditorRoot(void* parent, const YString& name) override {
    YPluginEditorRoot* root = ScenePlugin::CreateEditorRoot(parent, name);
    BindParameterToControl(gain, *editor->pad);
    return root;
  }
  double value = 0.5;
  YFormattedParameter gain{value};
};

// Right-click on the pad, "Help" clicked in the menu the server shows: the parameter's help as
// the formatted Help box.
TEST_F(X11PluginEditorHost, TheParameterMenusHelpShowsTheFormattedHelp) {
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  FakeHost vstHost;
  auto* plugin = new HelpScenePlugin(CreationInfoFor(module), background);
  RecordingVSTAdapter* adapter = MakeRecordingAdapter(plugin);
  const std::function<void()> pump = IdleCalls(adapter);
  ASSERT_EQ(Dispatch(adapter, vst2::kEditOpen, 0, 0, ParentHandle()), 1);
  SceneEditor& editor = *plugin->editor;
  ASSERT_TRUE(PumpUntil(pump, [&] { return editor.paints > 0; }));

  // Clicks the menu's second row once the menu shows.
  struct MenuClicker : YTimer {
    explicit MenuClicker(platform::X11TestInput& input) : input(input) { Start(20); }
    void Fire() override {
      for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows()) {
        auto* menu = dynamic_cast<YPopupMenu*>(window->GetControl());
        if (menu == nullptr || !menu->IsWindowShown()) continue;
        int x = 0, y = 0, width = 0, height = 0;
        if (!input.GetGeometry(YWindowSystem::GetWindowRecord(*menu)->window.id, x, y, width, height)) return;
        if (++waited < 5) return;
        Stop();
        rows = menu->GetItemCount();
        input.MovePointer(x + width / 2, y + height * 3 / 4);
        input.Click(1);
        return;
      }
    }
    platform::X11TestInput& input;
    std::int32_t waited = 0;
    std::int32_t rows = 0;
  } menuClicker(input);
  std::string title;
  HelpBoxCloser closer([&](YInformationViewer& box) {
    title = Printable(box.GetCaptionText());
    auto& backend = static_cast<platform::X11WindowBackend&>(box.GetWindowSystem()->GetBackend());
    const YSize size = box.GetSize();
    YBitmap shot(size);
    ASSERT_TRUE(backend.ReadWindowPixels(YWindowSystem::GetWindowRecord(box)->window.id, YBitmapWriter(shot).Pixels(),
                                         size.width, size.height));
    shot.SetAlpha(255);
    GoldenImages::ExpectMatchesGolden(shot, "help_box_parameter");
  });
  input.MovePointer(kParentX + editor.pad->GetPosition().x + 10, kParentY + editor.pad->GetPosition().y + 10);
  PumpUntil(pump, [] { return false; });
  input.Click(3);
  ASSERT_TRUE(PumpUntil(pump, [&] { return closer.closed == 1; })) << "no help box";
  EXPECT_EQ(menuClicker.rows, 2);
  EXPECT_EQ(title, "Help");
  Dispatch(adapter, vst2::kEditClose);
  Dispatch(adapter, vst2::kClose);
}

}  // namespace
