#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/controls/base/ModalRunner.h"
#include "gui/controls/menus/YMenuItem.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "host/vst2/YAudioPluginVSTAdapter.h"
#include "host/vst2/YVST2Dispatch.h"
#include "host/vst2/YVSTEffect.h"
#include "host/vst3/RecordingRunLoop.h"
#include "platform/vst2/VST2Effect.h"
#include "platform/vst2/VST2Records.h"
#include "platform/vst3/VST3View.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/adapter/ProductVST3Instance.h"
#include "storage/files/YFile.h"
#include "support/GoldenImages.h"
#include "support/PictureSteps.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/styles/StyleTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The product's own editor as a host sees it on a real X server: opened through the VST 3 view and
// the VST 2.4 editor calls into a window of the test's, its pixels compared with the software
// drawer's golden, and a right click on its background opening the main menu, whose zoom rows
// size it.
namespace {

// A point of the background that no control covers, in the editor's pixels at 100%.
constexpr int kBackgroundX = 6, kBackgroundY = 508;

// A VST 2.4 host that answers only what the adapter asks of every host.
std::intptr_t QuietVST2Host(vst2::Effect*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
  if (opcode == vst2::kHostVersion) return 2400;
  return opcode == vst2::kHostSizeWindow ? 1 : 0;
}

// The product's VST 3 controller and a host's run loop for its view.
struct VST3ViewSession {
  TestHostApplication application;
  FakeComponentHandler handler;
  ProductVST3Instance instance{application, handler};
  RecordingRunLoop loop;
  LoopFrame frame{&loop};
  vst3::IPlugView* view = nullptr;
};

class X11ProductEditorHost : public X11EditorHostTest {
 protected:
  // The view made, sized and attached into the test's window, where the host finds it embedded.
  void Attach(VST3ViewSession& session, const std::function<void()>& pump) {
    ASSERT_NE(session.instance.controller, nullptr);
    session.view = session.instance.controller->createView("editor");
    ASSERT_NE(session.view, nullptr);
    session.view->setFrame(&session.frame);
    vst3::ViewRect size{};
    ASSERT_EQ(session.view->getSize(&size), vst3::kResultOk);
    ASSERT_EQ(session.view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
    std::uint32_t version = 0, flags = 0;
    ASSERT_TRUE(PumpUntil(pump, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }));
  }
  void SetUp() override {
    X11EditorHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The menus run without a modal loop: the main menu answers with the zoom the test asks for.
    // Any other modal control is a parameter menu or its help.
    previousRunner = SetModalRunner([this](YControl& modal) -> std::int32_t {
      if (modal.GetName() != YString("MainMenu")) return ++parameterMenus, -1;
      auto& menu = dynamic_cast<YPopupMenu&>(modal);
      menuRows.clear();
      for (std::int32_t row = 0; row < menu.GetItemCount(); ++row) {
        menuRows.push_back(Printable(menu.GetMenuItem(row)->GetCaption(0).GetText()));
      }
      ++menusShown;
      return zoomChoice;
    });
  }
  void TearDown() override {
    SetModalRunner(previousRunner);
    X11EditorHostTest::TearDown();
  }
  static YProductGUIEditor* EditorOf(YAudioPlugin& plugin) {
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(plugin));
  }
  // The host finds the editor's window as its child with _XEMBED_INFO and XEMBED_MAPPED.
  void ExpectEmbedded(YProductGUIEditor& editor) {
    std::uint32_t version = 9, flags = 0;
    const unsigned long child = input.FindEmbeddedChild(parent, version, flags);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(child, YWindowSystem::GetWindowRecord(editor)->window.id);
    EXPECT_EQ(flags & 1u, 1u) << "XEMBED_MAPPED";
  }
  // A right click on the background with the menu answering the zoom row; then the editor's size,
  // as the server has its window, is the expected one.
  void RightClickChooses(YProductGUIEditor& editor, std::int32_t zoom, const char* size,
                         const std::function<void()>& pump) {
    zoomChoice = zoom;
    const std::int32_t shown = menusShown;
    const double factor = editor.GetSize().width / 900.0;
    input.MovePointer(kParentX + int(kBackgroundX * factor), kParentY + int(kBackgroundY * factor));
    input.Click(3);
    ASSERT_TRUE(PumpUntil(pump, [&] { return menusShown > shown; })) << "the main menu opens";
    ASSERT_GE(menuRows.size(), 5u);
    // Menu items are rich text: each label in bold beside its icon.
    EXPECT_NE(menuRows[0].find("<b>50%</b>"), std::string::npos) << menuRows[0];
    EXPECT_NE(menuRows[2].find("<b>100%</b>"), std::string::npos) << menuRows[2];
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(PumpUntil(pump, [&] {
      return input.GetGeometry(YWindowSystem::GetWindowRecord(editor)->window.id, x, y, width, height) &&
             std::to_string(width) + "x" + std::to_string(height) == size;
    })) << "the window is " << width << "x" << height << ", the editor " << editor.GetSize().width << "x"
         << editor.GetSize().height;
    EXPECT_EQ(std::to_string(editor.GetSize().width) + "x" + std::to_string(editor.GetSize().height), size);
  }
  // The zooms 75% and then 100%: the background's size halved. Then what the server shows of
  // the editor equals the software drawer's golden.
  void ZoomAndCompare(YProductGUIEditor& editor, const std::function<void()>& pump) {
    const YSize background = editor.GetBackgroundSize();
    ASSERT_EQ(background.width, 1800);
    ASSERT_EQ(background.height, 1560);
    RightClickChooses(editor, ProductMainMenu::kZoom75, "675x585", pump);
    RightClickChooses(editor, ProductMainMenu::kZoom100, "900x780", pump);
    EXPECT_EQ(parameterMenus, 0) << "the clicks met no control";
    YBitmap shot;
    ASSERT_NO_FATAL_FAILURE(ReadShownPicture(editor, shot, pump));
    GoldenImages::ExpectMatchesGolden(shot, "product_editor_100");
    EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "the editor opened without a message";
  }
  // What the server shows of the editor's window after that many turns of the pump, long enough
  // for the paint to reach it.
  void ReadShownPicture(YProductGUIEditor& editor, YBitmap& shot, const std::function<void()>& pump,
                        int rounds = 300) {
    PumpUntil(pump, [] { return false; }, rounds);
    auto& backend = static_cast<platform::X11WindowBackend&>(editor.GetWindowSystem()->GetBackend());
    const YSize size = editor.GetSize();
    shot.SetSize(size);
    ASSERT_TRUE(backend.ReadWindowPixels(YWindowSystem::GetWindowRecord(editor)->window.id,
                                         YBitmapWriter(shot).Pixels(), size.width, size.height));
    shot.SetAlpha(255);
  }

  ModalRunner previousRunner;
  std::int32_t zoomChoice = -1;
  std::int32_t menusShown = 0;
  std::int32_t parameterMenus = 0;
  std::vector<std::string> menuRows;
};

TEST_F(X11ProductEditorHost, VST3ViewOpensTheSkinnedEditorAndItsMenuZoomsIt) {
  VST3ViewSession session;
  RecordingRunLoop& loop = session.loop;
  const auto pump = [&] { loop.Turn(10); };
  ASSERT_NO_FATAL_FAILURE(Attach(session, pump));
  vst3::IPlugView* view = session.view;
  YProductGUIEditor* editor = EditorOf(session.instance.Plugin());
  ASSERT_NE(editor, nullptr);
  ExpectEmbedded(*editor);
  ZoomAndCompare(*editor, pump);
  EXPECT_EQ(view->removed(), vst3::kResultOk);
  EXPECT_TRUE(loop.IsEmpty()) << "nothing of the view stays on the host's loop";
  view->setFrame(nullptr);
  EXPECT_EQ(view->release(), 0u);
}

TEST_F(X11ProductEditorHost, VST2EditorOpensTheSkinnedEditorAndItsMenuZoomsIt) {
  vst2::Effect* effect = YVSTPluginMain(&QuietVST2Host);
  ASSERT_NE(effect, nullptr);
  const auto dispatch = [effect](std::int32_t opcode, void* pointer = nullptr) {
    return effect->dispatcher(effect, opcode, 0, 0, pointer, 0.0f);
  };
  // As Ardour pumps a VST 2.4 editor: an idle call every 20 ms or so from its GUI thread.
  const auto pump = [&] {
    dispatch(vst2::kEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  vst2::Rect* rect = nullptr;
  ASSERT_EQ(dispatch(vst2::kEditGetRect, &rect), 1);
  ASSERT_EQ(dispatch(vst2::kEditOpen, ParentHandle()), 1);
  auto* adapter = dynamic_cast<YAudioPluginVSTAdapter*>(YVSTEffect::FromEffect(effect));
  ASSERT_NE(adapter, nullptr);
  YAudioPlugin* plugin = adapter->GetPlugin();
  ASSERT_NE(plugin, nullptr);
  YProductGUIEditor* editor = EditorOf(*plugin);
  ASSERT_NE(editor, nullptr);
  std::uint32_t version = 0, flags = 0;
  ASSERT_TRUE(PumpUntil(pump, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }));
  ExpectEmbedded(*editor);
  ZoomAndCompare(*editor, pump);
  dispatch(vst2::kEditClose);
  EXPECT_FALSE(editor->HasNativeWindow());
  dispatch(vst2::kClose);
}

// Drawn through OpenGL, without a framebuffer (the default) and with one, the editor zoomed down
// from 100% and then up again shows on the server what the software drawer shows at that zoom:
// its controls at the new size, not the last size's picture cut to the window. The host is one
// whose toolkit sizes the windows it embeds itself (as GTK's socket does), once the editor drew a
// frame of its new size.
TEST_F(X11ProductEditorHost, OpenGLDrawnEditorShowsTheSoftwarePictureAtEachZoom) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  struct ZoomCase {
    std::int32_t row;
    const char* size;
  };
  const ZoomCase zooms[] = {{ProductMainMenu::kZoom50, "450x390"}, {ProductMainMenu::kZoom75, "675x585"}};
  std::vector<YBitmap> software;
  // The software drawer first: its pictures are the reference.
  for (const std::int32_t mode : {0, 2, 1}) {
    SCOPED_TRACE(mode);
    folder.Write("GPU.xml", "<GPU Enable=\"" + std::to_string(mode) + "\"/>");
    GetGPUSettings().enable = mode;
    VST3ViewSession session;
    YProductGUIEditor* editor = nullptr;
    input.RedirectChildRequests(parent);
    const auto pump = [&] {
      session.loop.Turn(10);
      const YWindowDrawer* record = editor != nullptr ? YWindowSystem::GetWindowRecord(*editor) : nullptr;
      const YSize painted = record != nullptr ? YSize{record->backBuffer.GetWidth(), record->backBuffer.GetHeight()}
                                              : YSize{};
      if (painted == YSize{} || painted == editor->GetSize()) input.AnswerChildRequests();
    };
    ASSERT_NO_FATAL_FAILURE(Attach(session, pump));
    editor = EditorOf(session.instance.Plugin());
    ASSERT_NE(editor, nullptr);
    // Until the host mapped the window and its first paint reached the server.
    PumpUntil(pump, [] { return false; }, 20);
    const auto close = [&] {
      EXPECT_EQ(session.view->removed(), vst3::kResultOk);
      session.view->setFrame(nullptr);
      EXPECT_EQ(session.view->release(), 0u);
    };
    if ((YWindowSystem::GetWindowRecord(*editor)->openGL != nullptr) != (mode != 0)) {
      close();
      GTEST_SKIP() << "no OpenGL on this display";
    }
    for (std::size_t i = 0; i < std::size(zooms); ++i) {
      SCOPED_TRACE(zooms[i].size);
      ASSERT_NO_FATAL_FAILURE(RightClickChooses(*editor, zooms[i].row, zooms[i].size, pump));
      YBitmap shot;
      ASSERT_NO_FATAL_FAILURE(ReadShownPicture(*editor, shot, pump, 20));
      if (mode == 0) {
        software.emplace_back(shot);
      } else {
        // The back bitmap goes through a texture: a step of rounding per channel at most.
        EXPECT_LE(LargestChannelStep(shot, software[i]), 1);
      }
    }
    close();
  }
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "the editors opened without a message";
}

// The mouse at each zoom of the editor, as a user's through XTest: a fader's cap follows the
// pointer; a knob's drag, fine drag and wheel notch move it by the same steps as at 100%, measured
// in the editor's pixels at 100%; a double click opens the value's text entry on top of
// everything, and what is typed shows there and is applied.
class X11ProductEditorMouse : public X11ProductEditorHost {
 protected:
  void Settle(const std::function<void()>& pump) {
    input.Sync();
    for (int round = 0; round < 4; ++round) pump();
  }
  // The pointer moved by dy from where it is now, in steps of at most four pixels.
  void MoveBy(int dy, const std::function<void()>& pump) {
    YWindowSystem* system = editorOf->GetWindowSystem();
    for (int left = dy; left != 0;) {
      const int step = left > 0 ? std::min(left, 4) : std::max(left, -4);
      const YPoint at = system->GetCursorScreenPosition();
      input.MovePointer(at.x, at.y + step);
      Settle(pump);
      left -= step;
    }
  }
  template <class Control>
  Control* Placed(const char* name) {
    for (const YControlPlacement& placed : editorOf->GetPlacements()) {
      auto* control = dynamic_cast<Control*>(placed.control);
      if (control != nullptr && Printable(control->GetName()) == name) return control;
    }
    return nullptr;
  }
  YPoint ScreenCentre(YControl& control) {
    const YPoint at = control.GetWindowPosition();
    const YSize size = control.GetSize();
    return {kParentX + at.x + size.width / 2, kParentY + at.y + size.height / 2};
  }
  // Double-clicks the control: the value dialog that opens (null for none) with its window's
  // place on the screen, the pointer moved over it, where the keys go without a window manager.
  YControl* DoubleClickOpensValueDialog(YControl& control, const std::function<void()>& pump, int& x, int& y,
                                        int& width, int& height) {
    const YPoint centre = ScreenCentre(control);
    input.MovePointer(centre.x - 6, centre.y);
    Settle(pump);
    input.Click(1);
    input.Click(1);
    Settle(pump);
    YControl* dialog = OpenValueDialog();
    if (dialog == nullptr || !dialog->HasNativeWindow() ||
        !input.GetGeometry(YWindowSystem::GetWindowRecord(*dialog)->window.id, x, y, width, height))
      return nullptr;
    input.MovePointer(x + width / 2, y + height / 2);
    Settle(pump);
    return dialog;
  }
  // Double-clicks the control, types "25" into the dialog that opens and presses Return; the
  // dialog's editor, as the server shows it, matches the golden, and the dialog is gone after.
  void TypeIntoValueDialog(YControl& control, const std::function<void()>& pump) {
    int x = 0, y = 0, width = 0, height = 0;
    YControl* dialog = DoubleClickOpensValueDialog(control, pump, x, y, width, height);
    ASSERT_NE(dialog, nullptr) << "the double click opens the value dialog";
    const unsigned long dialogWindow = YWindowSystem::GetWindowRecord(*dialog)->window.id;
    EXPECT_EQ(input.QueryParent(dialogWindow), input.QueryParent(parent)) << "a window of the desktop's";
    const YRect screen = editorOf->GetWindowSystem()->GetWorkAreaAt(nullptr);
    EXPECT_TRUE(x >= screen.left && y >= screen.top && x + width - 1 <= screen.right &&
                y + height - 1 <= screen.bottom)
        << x << "," << y << " " << width << "x" << height;
    for (const char* key : {"2", "5"}) {
      input.Key(key, true);
      input.Key(key, false);
    }
    Settle(pump);
    YEdit* edit = nullptr;
    const std::function<void(YControl&)> find = [&](YControl& parentControl) {
      for (YControl* child : parentControl.GetChildren()) {
        if (auto* found = dynamic_cast<YEdit*>(child)) edit = found;
        find(*child);
      }
    };
    find(*dialog);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Printable(edit->GetText()), "25");
    // What the server shows of the editor, the typed digits in it, once the paint reached it.
    PumpUntil(pump, [] { return false; }, 20);
    auto& backend = static_cast<platform::X11WindowBackend&>(editorOf->GetWindowSystem()->GetBackend());
    const YSize editSize = edit->GetSize();
    ASSERT_TRUE(editSize.width > 0 && editSize.height > 0) << editSize.width << "x" << editSize.height;
    YBitmap shot({width, height});
    ASSERT_TRUE(backend.ReadWindowPixels(dialogWindow, YBitmapWriter(shot).Pixels(), width, height));
    shot.SetAlpha(255);
    const YPoint at = edit->GetWindowPosition();
    YBitmap shown(editSize);
    for (std::int32_t row = 0; row < editSize.height; ++row) {
      for (std::int32_t column = 0; column < editSize.width; ++column) {
        YBitmapWriter(shown).Pixels()[row * editSize.width + column] =
            shot.GetPixels()[(at.y + row) * width + at.x + column];
      }
    }
    GoldenImages::ExpectMatchesGolden(shown, "value_dialog_typed_digits");
    input.Key("Return", true);
    input.Key("Return", false);
    Settle(pump);
    EXPECT_EQ(OpenValueDialog(), nullptr) << "Return closes the dialog";
  }
  // The value dialog while it is shown; null once it is closed.
  static YControl* OpenValueDialog() {
    for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows()) {
      YControl* control = window->GetControl();
      if (control != nullptr && Printable(control->GetName()) == "ValueByText" && control->IsShown()) return control;
    }
    return nullptr;
  }
  // The editor through the VST 3 view, pumped by the host's loop.
  void OpenEditor() {
    session = std::make_unique<VST3ViewSession>();
    pump = [this] { session->loop.Turn(10); };
    ASSERT_NO_FATAL_FAILURE(Attach(*session, pump));
    editorOf = EditorOf(session->instance.Plugin());
    ASSERT_NE(editorOf, nullptr);
  }
  void CloseEditor() {
    EXPECT_EQ(session->view->removed(), vst3::kResultOk);
    session->view->setFrame(nullptr);
    EXPECT_EQ(session->view->release(), 0u);
  }
  void TearDown() override {
    session.reset();
    X11ProductEditorHost::TearDown();
  }
  std::unique_ptr<VST3ViewSession> session;
  std::function<void()> pump;
  YProductGUIEditor* editorOf = nullptr;
};

TEST_F(X11ProductEditorMouse, FadersKnobsWheelAndTextEntryFeelTheSameAtEveryZoom) {
  // The value dialog is the framework's: it paints in the style the released library has.
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  struct ZoomCase {
    std::int32_t row;
    const char* size;
    int percent;
    int faderDrag;
  };
  // The screen of 1280 x 1024 holds the editor at 200% only cut to its size.
  for (const ZoomCase& zoom : {ZoomCase{ProductMainMenu::kZoom50, "450x390", 50, 25},
                               ZoomCase{ProductMainMenu::kZoom100, "900x780", 100, 50},
                               ZoomCase{ProductMainMenu::kZoom200, "1280x1024", 200, 100}}) {
    SCOPED_TRACE(zoom.percent);
    RightClickChooses(*editorOf, zoom.row, zoom.size, pump);
    Settle(pump);
    // The editor's pixels per pixel of it at 100%.
    const double scale = editorOf->GetSize().width / 900.0;
    auto* fader = Placed<YImageSliderControl>("4");
    auto* knob = Placed<YImageValueControl>("2");
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(knob, nullptr);
    fader->SetNormalized(0.5, false);
    knob->SetNormalized(0.5, false);
    Settle(pump);

    // A drag on the fader's cap: the cap stays under the pointer.
    const YRectF capBefore = fader->GetHandleRect();
    const YPoint faderAt = fader->GetWindowPosition();
    input.MovePointer(kParentX + faderAt.x + int((capBefore.left + capBefore.right) / 2),
                      kParentY + faderAt.y + int((capBefore.top + capBefore.bottom) / 2));
    Settle(pump);
    const int faderDrag = zoom.faderDrag;
    input.Button(1, true);
    MoveBy(-faderDrag, pump);
    input.Button(1, false);
    Settle(pump);
    EXPECT_NEAR(fader->GetHandleRect().top, capBefore.top - faderDrag, 1.0) << "the cap follows the pointer";

    // A knob's drag, with Ctrl its fine drag, over about 20 pixels of the editor at 100%.
    const YPoint knobCentre = ScreenCentre(*knob);
    const int knobDrag = int(20 * scale);
    const auto knobMoves = [&](int dx, bool fine) {
      input.MovePointer(knobCentre.x + dx, knobCentre.y);
      Settle(pump);
      const double before = knob->GetValue()->GetNormalized();
      if (fine) input.Key("Control_L", true);
      input.Button(1, true);
      MoveBy(-knobDrag, pump);
      input.Button(1, false);
      if (fine) input.Key("Control_L", false);
      Settle(pump);
      return knob->GetValue()->GetNormalized() - before;
    };
    // 4 drag units a pixel at 100%, four times as many without Ctrl, of 4000 for the whole
    // range; within the unit a pixel's rounding may give.
    const double pixelsAt100 = knobDrag / scale;
    EXPECT_NEAR(knobMoves(0, false), 16.0 * pixelsAt100 / 4000.0, 4.0 / 4000.0) << "a drag";
    EXPECT_NEAR(knobMoves(6, true), 4.0 * pixelsAt100 / 4000.0, 1.0 / 4000.0) << "a fine drag";

    // A wheel notch up on each: 4 units.
    const auto notch = [&](YValueEditor& control, YPoint at) {
      input.MovePointer(at.x, at.y);
      Settle(pump);
      const double before = control.GetValue()->GetNormalized();
      input.Click(4);
      Settle(pump);
      return control.GetValue()->GetNormalized() - before;
    };
    EXPECT_NEAR(notch(*knob, knobCentre), 4.0 / 4000.0, 1e-9) << "the knob's notch";
    EXPECT_NEAR(notch(*fader, ScreenCentre(*fader)), 4.0 / 4000.0, 1e-9) << "the fader's notch";


    // A double click on the knob: its text entry opens as a window of its own on the screen,
    // shows the digits as they are typed, and Return applies them and closes it, so the next
    // row's right click opens the main menu.
    ASSERT_NO_FATAL_FAILURE(TypeIntoValueDialog(*knob, pump));
    EXPECT_EQ(Printable(knob->GetValue()->GetDisplayText()), "+25.0%");
  }
  RightClickChooses(*editorOf, ProductMainMenu::kZoom100, "900x780", pump);
  CloseEditor();
}

// The value dialog goes as a user expects of it: Escape closes it, and so does a click outside it,
// on the editor; neither applies what was typed.
TEST_F(X11ProductEditorMouse, EscapeAndAClickOutsideCloseTheValueDialogWithoutApplying) {
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Settle(pump);
  auto* knob = Placed<YImageValueControl>("2");
  ASSERT_NE(knob, nullptr);
  const std::string shown = Printable(knob->GetValue()->GetDisplayText());
  // A double click opens the dialog, and "7" is typed there.
  const auto open = [&] {
    int x = 0, y = 0, width = 0, height = 0;
    if (DoubleClickOpensValueDialog(*knob, pump, x, y, width, height) == nullptr) return false;
    input.Key("7", true);
    input.Key("7", false);
    Settle(pump);
    return true;
  };
  ASSERT_TRUE(open()) << "the double click opens the value dialog";
  input.Key("Escape", true);
  input.Key("Escape", false);
  Settle(pump);
  EXPECT_EQ(OpenValueDialog(), nullptr) << "Escape closes the dialog";
  EXPECT_EQ(Printable(knob->GetValue()->GetDisplayText()), shown);

  ASSERT_TRUE(open()) << "the double click opens the value dialog again";
  input.MovePointer(kParentX + kBackgroundX, kParentY + kBackgroundY);
  Settle(pump);
  input.Click(1);
  Settle(pump);
  EXPECT_EQ(OpenValueDialog(), nullptr) << "a click outside closes the dialog";
  EXPECT_EQ(Printable(knob->GetValue()->GetDisplayText()), shown);
  EXPECT_EQ(parameterMenus, 0);
  CloseEditor();
}

// A user's right click on a knob through XTest: the real pop-up comes up painted, with "Default
// value" and "Help"; a click on "Default value" puts the knob back at its default, and the host is
// told so.
TEST_F(X11ProductEditorMouse, ARightClickOnAKnobShowsItsMenuAndItsDefaultValueReachesTheHost) {
  // The pop-up is the framework's: it paints in the style the released library has.
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  // It runs its own modal loop here.
  const ModalRunner answering = SetModalRunner({});
  ASSERT_NO_FATAL_FAILURE(OpenEditor());
  Settle(pump);
  auto* knob = Placed<YImageValueControl>("2");
  ASSERT_NE(knob, nullptr);
  YValue& value = *knob->GetValue();
  value.SetDefault();
  const double byDefault = value.GetNormalized();
  knob->SetNormalized(byDefault < 0.5 ? 0.9 : 0.1, false);
  Settle(pump);
  session->handler.performed.clear();

  // Once the menu shows: its rows and how many of its pixels differ from its first one, as the
  // server shows them; then a click on its first row.
  struct MenuAnswer : YTimer {
    explicit MenuAnswer(platform::X11TestInput& input) : input(input) { Start(20); }
    void Fire() override {
      for (YWindowClient* window : YWindows::Get()->GetTopLevelWindows()) {
        auto* menu = dynamic_cast<YPopupMenu*>(window->GetControl());
        if (menu == nullptr || menu->GetName() != YString("ParameterMenu") || !menu->IsWindowShown()) continue;
        const unsigned long id = YWindowSystem::GetWindowRecord(*menu)->window.id;
        int x = 0, y = 0, width = 0, height = 0;
        if (!input.GetGeometry(id, x, y, width, height) || ++waited < 10) return;
        Stop();
        for (std::int32_t row = 0; row < menu->GetItemCount(); ++row)
          rows.push_back(Printable(menu->GetMenuItem(row)->GetCaption(0).GetText()));
        auto& backend = static_cast<platform::X11WindowBackend&>(menu->GetWindowSystem()->GetBackend());
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
        if (backend.ReadWindowPixels(id, pixels.data(), width, height))
          for (const std::uint32_t pixel : pixels) painted += (pixel & 0xFFFFFF) != (pixels[0] & 0xFFFFFF) ? 1 : 0;
        area = width * height;
        input.MovePointer(x + width / 2, y + height / 4);
        input.Click(1);
        return;
      }
    }
    platform::X11TestInput& input;
    std::int32_t waited = 0;
    std::vector<std::string> rows;
    std::int32_t painted = 0;
    std::int32_t area = 0;
  } answer(input);
  const YPoint centre = ScreenCentre(*knob);
  input.MovePointer(centre.x, centre.y);
  Settle(pump);
  input.Click(3);
  ASSERT_TRUE(PumpUntil(pump, [&] { return !answer.IsRunning() && std::abs(value.GetNormalized() - byDefault) < 1e-9; }))
      << "no menu answered";
  ASSERT_EQ(answer.rows.size(), 2u);
  EXPECT_NE(answer.rows[0].find("Default value"), std::string::npos) << answer.rows[0];
  EXPECT_NE(answer.rows[1].find("Help"), std::string::npos) << answer.rows[1];
  EXPECT_GT(answer.painted, answer.area / 20) << "the menu's window is not painted";
  EXPECT_EQ(menusShown, 0) << "the editor's own menu stays closed";
  const auto& heard = session->handler.performed;
  ASSERT_FALSE(heard.empty()) << "the host heard nothing";
  EXPECT_NEAR(heard.back().second, byDefault, 1e-9);
  SetModalRunner(answering);
  CloseEditor();
}

}  // namespace
