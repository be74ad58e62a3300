/*
 * Compares screenshots of the colour controls with stored golden pictures. One fixture makes the
 * flat GoldenStyle the desktop's default style, the other a style read from a file, and both put
 * the base fixture's style back afterwards. BuildPickerWindow serves the plain select button test
 * as well as the X11 test, and both compare with the same golden name, so two window systems are
 * held to one picture. The X11 test also works a modal window from timed callbacks, since its own
 * code is held up while that window is open.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/colors/YColorButton.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorField.h"
#include "gui/controls/colors/YColorSelectButton.h"
#include "gui/controls/colors/YVector2DEditor.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YTracker.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/OneShot.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/styles/StyleTestSupport.h"

// The colour editor in its three modes, a row of swatches and the vector editor, painted by the
// software drawer. Plain fills stand in for the looks of panels, trackers and boxes, so the
// pictures show the controls' own painting and where the layouts put everything.
namespace {

struct GoldenStyle : TextStyle {
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    // The rectangle includes its last column and row, hence the - 1: a control of 32 by 24 is
    // filled from (0, 0) to (31, 23).
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    // The first three kinds draw nothing, so what lies behind them stays in the picture. Kinds not
    // named here, such as the window and the panel, get the dark fill of the default case.
    switch (control.GetLookKind()) {
      case style::kLookEmpty:
      case style::kLookNoBackground:
      case style::kLookStatic: break;
      case style::kLookTracker: drawer.FillRectangle(rect, 0xFF2C3644u, 1); break;
      case style::kLookCheckBox: drawer.FillRectangle({0, 0, 9, 9}, 0xFF6080A0u, 1); break;
      case style::kLookEdit: drawer.FillRectangle(rect, 0xFF303C4Cu, 1); break;
      default: drawer.FillRectangle(rect, 0xFF161C24u, 1); break;
    }
    return true;
  }
};

struct ColorGolden : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    // When an ASSERT fails in SetUp, GoogleTest leaves out the test body but still runs TearDown,
    // which therefore must also work if golden was never made the default.
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
  }
  void TearDown() override {
    // The desktop holds the address of golden, a member that dies with this fixture, so it has to
    // be pointed back at the base fixture's style first.
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }

  GoldenStyle golden;
};

// The editor in the built-in "Neon" style, so the pictures show its trackers, radio buttons and
// entry as a user sees them.
class ColorEditorGolden : public ControlTest {
 protected:
  // Fonts are started before the style is read, and TearDown goes the other way: the desktop lets
  // go of neon, the base is torn down, the style is released and the fonts stop last. Releasing
  // neon any earlier would leave the desktop with a dangling style pointer.
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    neon = ReadStyle(ReadStyleFile(KELVORY_BUILT_IN_STYLE));
    ASSERT_NE(neon, nullptr);
    desktop->SetDefaultStyle(neon.get());
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
    neon.reset();
    StopStyleFonts();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> neon;
};

TEST_F(ColorEditorGolden, TheColourEditorInEachMode) {
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    // Each mode gets a new window and editor, so no state carries over from the mode before.
    std::unique_ptr<YControl> window = MakeGoldenWindow("Colors", {840, 540});
    ASSERT_NE(window, nullptr);
    window->SetControlType(style::kLookWindow);
    auto* editor = new YColorEditor(window.get(), YString("Editor"));
    editor->NotifyChange(YValueLink<std::uint32_t>(0xC04080E0u), true, true);
    editor->NotifyChange(YValueLink<std::uint32_t>(0xFFE0A030u), true, false);
    // Mode 0 is pictured as the editor is built; the other two are reached by toggling their box
    // before the layout runs.
    if (mode != 0) editor->GetModeBox(mode)->Toggle();
    window->LayoutWindow();
    // Every control of the editor fits the window.
    EXPECT_LE(editor->GetMinimalSize().width, window->GetSize().width);
    EXPECT_LE(editor->GetMinimalSize().height, window->GetSize().height);
    // The captions and radio buttons line up at the grid's left, the trackers share the rest.
    const YControl* red = editor->GetTracker(YColorEditor::kRed);
    const YControl* hue = editor->GetTracker(YColorEditor::kHue);
    ExpectFilledWindowMatchesGolden(
        *window, mode == 0 ? "color_editor_hue" : mode == 1 ? "color_editor_saturation" : "color_editor_value");
    EXPECT_GE(red->GetSize().width, 200);
    EXPECT_EQ(red->GetWindowPosition().x, hue->GetWindowPosition().x);
    const YControl* redLabel = nullptr;
    // The caption is found by its name among the editor's direct children, and the ASSERT below
    // guards the later use of the pointer.
    for (const YControl* child : editor->GetChildren())
      if (child->GetName() == YString("Redlabel")) redLabel = child;
    ASSERT_NE(redLabel, nullptr);
    EXPECT_EQ(editor->GetModeBox(0)->GetWindowPosition().x, redLabel->GetWindowPosition().x);
  }
}

TEST_F(ColorGolden, SwatchesShowTheirRedGreenAndBlueWhateverTheirAlpha) {
  std::unique_ptr<YControl> window = MakeGoldenWindow("Colors", {160, 24});
  ASSERT_NE(window, nullptr);
  auto* row = new YControl(window.get(), YString("Row"));
  row->SetControlType(style::kLookPanel);
  std::int32_t x = 0;
  // Alphas of 0xFF, 0x80 and 0 are mixed, so a swatch that let its alpha through would change the
  // picture. Five swatches of 32 pixels fill the window's 160.
  for (const std::uint32_t color : {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x00FFFFFFu, 0xFF000000u}) {
    auto* swatch = new YColorButton(row, YString("Swatch"), YValueLink<std::uint32_t>(color));
    swatch->Place({x, 0}, {32, 24});
    x += 32;
  }
  window->LayoutWindow();
  // The layout pass may move the row and its swatches, so both are placed by hand again after it.
  // Swatch 4 starts at 128 and ends at the window's right edge.
  row->Place({0, 0}, window->GetSize());
  for (std::size_t i = 0; i < row->GetChildren().size(); ++i) row->GetChildren()[i]->Place({std::int32_t(i) * 32, 0}, {32, 24});
  window->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "color_swatches");
}

TEST_F(ColorGolden, TheVectorEditor) {
  std::unique_ptr<YControl> window = MakeGoldenWindow("Colors", {65, 65});
  ASSERT_NE(window, nullptr);
  auto* editor = new YVector2DEditor(window.get(), YString("Direction"));
  editor->SetPair(3.0, -4.0);
  ExpectFilledWindowMatchesGolden(*window, "vector_editor");
}

// A 120 x 50 window with a select button of a known colour.
YColorSelectButton* BuildPickerWindow(std::unique_ptr<YControl>& window, YControl* desktop, YPoint at) {
  // The caller's pointer is filled before anything can fail, so on a nullptr result the caller
  // still owns the window control.
  window = std::make_unique<YControl>(desktop, YString("Picker"));
  KeepHandPlaced(window.get());
  window->SetSize({120, 50});
  // The corners are inclusive: from (80, 70) the rectangle runs to (199, 119), which is 120 by 50.
  if (!window->CreateNativeWindow({at.x, at.y, at.x + 119, at.y + 49}, false)) return nullptr;
  auto* button = new YColorSelectButton(window.get(), YString("Pick"), YValueLink<std::uint32_t>(0xFF3080C0u));
  window->LayoutWindow();
  // The button is placed after the layout pass, so that pass cannot move it any more.
  button->Place({20, 10}, {80, 30});
  button->UpdatePlacementTree();
  window->ShowWindow();
  return button;
}

TEST_F(ColorGolden, ASelectButton) {
  std::unique_ptr<YControl> window;
  ASSERT_NE(BuildPickerWindow(window, desktop, {100, 100}), nullptr);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "color_select_button");
}

YButton* CancelButton(YControl& editor) {
  for (YControl* child : editor.GetChildren())
    if (auto* button = dynamic_cast<YButton*>(child); button != nullptr && button->GetModalValue() == 2) return button;
  return nullptr;
}

TEST(X11ColorSelectButton, AnXTestClickOpensTheEditorWindowAndCancelGivesTheColourBack) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  platform::X11TestInput input;
  if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
  GoldenStyle golden;
  ASSERT_TRUE(golden.loaded);
  // Locals are destroyed in reverse order, so the window declared below goes first, then this
  // module, and the style they use last.
  X11Module x11(golden);
  ASSERT_TRUE(x11.connected);
  YWindowSystem* system = x11.system;
  constexpr YPoint kAt{80, 70};
  std::unique_ptr<YControl> window;
  YColorSelectButton* button = BuildPickerWindow(window, x11.desktop, kAt);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return system->IsWindowVisible(*window); }));
  // The condition is never true, so this pumps messages until the time limit runs out. The same
  // call serves as a pause further down.
  PumpMessagesUntil(*system, [] { return false; }, 200);

  // Inside the editor's modal loop: the window is seen, the red goes to 0 and Cancel is clicked.
  bool opened = false;
  bool cancelled = false;
  std::uint32_t live = 0;
  OneShot act([&] {
    YColorEditor* editor = button->GetOpenEditor();
    const YSize size = editor->GetSize();
    YBitmap screen(size);
    if (x11.backend->ReadWindowPixels(system->GetWindowRecord(*editor)->window.id, YBitmapWriter(screen).Pixels(),
                                      size.width, size.height)) {
      // The pixels are made opaque before the PNG is written. This picture is only saved, not
      // compared with a golden, and a failed read just leaves it out.
      screen.SetAlpha(255);
      const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-screenshots";
      std::filesystem::create_directories(shots);
      screen.SavePNGFile(YString::FromLatin1((shots / "select_a_color.png").c_str()));
    }
    editor->GetTracker(YColorEditor::kRed)->SetNormalized(0.0, false);
    // The tracker's change is still queued and has to be drained before the button's colour is
    // read. Red falls from 0x30 to 0, which turns 0xFF3080C0 into 0xFF0080C0.
    DrainGuiQueue();
    live = button->GetColor();
    YButton* cancel = CancelButton(*editor);
    const YPoint place = editor->GetScreenPosition();
    const YPoint inside = cancel->GetWindowPosition();
    input.MovePointer(place.x + inside.x + cancel->GetSize().width / 2, place.y + inside.y + cancel->GetSize().height / 2);
    input.Sync();
    input.Click(1);
    input.Sync();
    // This is set once the click is sent, not once it is handled. The wait at the end needs the
    // flag as well as a closed editor, because GetOpenEditor is also null before the window opens.
    cancelled = true;
  });
  // The window's first expose is painted before its picture is read.
  OneShot check([&] {
    YColorEditor* editor = button->GetOpenEditor();
    // The callback starts itself again until the editor exists and is visible. Only then is act
    // started, which is why act uses the editor without a null check.
    if (editor == nullptr || !system->IsWindowVisible(*editor)) return check.Start(20);
    opened = true;
    act.Start(300);
  });
  // The callback is armed before the click, because handling the click enters the modal loop and
  // the test goes on only after that loop ends.
  check.Start(50);
  // This is the middle of the button: (20 + 80 / 2, 10 + 30 / 2) = (60, 25) from the window's
  // corner.
  input.MovePointer(kAt.x + 60, kAt.y + 25);
  input.Sync();
  PumpMessagesUntil(*system, [] { return false; }, 50);
  input.Click(1);
  input.Sync();
  ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return cancelled && button->GetOpenEditor() == nullptr; }, 5000));
  EXPECT_TRUE(opened);
  EXPECT_EQ(live, 0xFF0080C0u) << "the live preview";
  EXPECT_EQ(button->GetColor(), 0xFF3080C0u);

  // The pointer leaves the window first, so a hover look cannot get into the picture, and the
  // window is then painted anew before its pixels are read.
  input.MovePointer(kAt.x + 500, kAt.y + 500);
  input.Sync();
  PumpMessagesUntil(*system, [] { return false; }, 300);
  window->UpdateWindowNow();
  PumpMessagesUntil(*system, [] { return false; }, 100);
  YBitmap screen(window->GetSize());
  ASSERT_TRUE(x11.backend->ReadWindowPixels(system->GetWindowRecord(*window)->window.id, YBitmapWriter(screen).Pixels(),
                                            120, 50));
  ExpectScreenMatchesGolden(screen, "color_select_button");
  EXPECT_EQ(x11.backend->GetErrorCount(), 0);
}

}  // namespace
