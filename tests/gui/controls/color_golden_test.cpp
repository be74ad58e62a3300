#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/colors/YColorButton.h"
#include "gui/controls/colors/YColorEditor.h"
#include "gui/controls/colors/YColorField.h"
#include "gui/controls/colors/YVector2DEditor.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/standard/TextStyle.h"

// The colour editor in its three modes, a row of swatches and the vector editor, painted by the
// software drawer. Plain fills stand in for the looks of panels, trackers and boxes, so the
// pictures show the controls' own painting and where the layouts put everything.
namespace {

struct GoldenStyle : TextStyle {
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    const YRect rect{0, 0, size.width - 1, size.height - 1};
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
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  std::unique_ptr<YControl> Window(YSize size) {
    auto window = std::make_unique<YControl>(desktop, YString("Colors"));
    KeepHandPlaced(window.get());
    window->SetSize(size);
    if (!window->CreateNativeWindow({100, 100, 100 + size.width - 1, 100 + size.height - 1}, false)) return nullptr;
    return window;
  }
  // The window's one child fills it.
  void Expect(YControl& window, const char* name) {
    window.LayoutWindow();
    YControl* control = window.GetChildren().front();
    control->Place({0, 0}, window.GetSize());
    control->UpdatePlacementTree();
    window.ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, name);
  }

  GoldenStyle golden;
};

TEST_F(ColorGolden, TheColourEditorInEachMode) {
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    std::unique_ptr<YControl> window = Window({720, 600});
    ASSERT_NE(window, nullptr);
    auto* editor = new YColorEditor(window.get(), YString("Editor"));
    editor->NotifyChange(YValueLink<std::uint32_t>(0xC04080E0u), true, true);
    editor->NotifyChange(YValueLink<std::uint32_t>(0xFFE0A030u), true, false);
    if (mode != 0) editor->GetModeBox(mode)->Toggle();
    Expect(*window, mode == 0 ? "color_editor_hue" : mode == 1 ? "color_editor_saturation" : "color_editor_value");
  }
}

TEST_F(ColorGolden, SwatchesShowTheirRedGreenAndBlueWhateverTheirAlpha) {
  std::unique_ptr<YControl> window = Window({160, 24});
  ASSERT_NE(window, nullptr);
  auto* row = new YControl(window.get(), YString("Row"));
  row->SetControlType(style::kLookPanel);
  std::int32_t x = 0;
  for (const std::uint32_t color : {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x00FFFFFFu, 0xFF000000u}) {
    auto* swatch = new YColorButton(row, YString("Swatch"), YValueLink<std::uint32_t>(color));
    swatch->Place({x, 0}, {32, 24});
    x += 32;
  }
  window->LayoutWindow();
  row->Place({0, 0}, window->GetSize());
  for (std::size_t i = 0; i < row->GetChildren().size(); ++i) row->GetChildren()[i]->Place({std::int32_t(i) * 32, 0}, {32, 24});
  window->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "color_swatches");
}

TEST_F(ColorGolden, TheVectorEditor) {
  std::unique_ptr<YControl> window = Window({65, 65});
  ASSERT_NE(window, nullptr);
  auto* editor = new YVector2DEditor(window.get(), YString("Direction"));
  editor->SetPair(3.0, -4.0);
  Expect(*window, "vector_editor");
}

}  // namespace
