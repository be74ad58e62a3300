// The product editor's first open and its repaint, on the headless window system.
// Build: decoding the skin's 33 images from their compiled-in YIMG data, then making the
// product's editor from its definition (every control, its placement), against decoding the
// images alone; what the build adds is the ratio above 1.
// Repaint: every control of the editor at the background's own pixels (1800 x 1560, zoom 200%,
// placement factor 1), in software, against one blit of the background at that size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "bench/HeadlessProduct.h"
#include "bench/NoTimers.h"
#include "foundation/threads/YTimerService.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "product/CustomPlugin.h"
#include "product/skin/RegisterSkinImages.h"

namespace {

using Ground = HeadlessProduct;

// Every skin image decoded from its YIMG data, as a first open finds them.
void DecodeSkinImages() {
  YImageRepository fresh;
  RegisterSkinImagesInto(fresh, kSkinImages, kSkinImageCount);
  for (const SkinImageData& image : kSkinImages) {
    benchmark::DoNotOptimize(fresh.Find(YString::FromLatin1(image.name))->GetBitmap().GetPixels());
  }
}

void BuildProductEditorWithItsImages(benchmark::State& state) {
  Ground ground;
  std::int32_t controls = 0;
  CompareWithReference(
      state,
      [&](int) {
        DecodeSkinImages();
        std::unique_ptr<YProductGUIEditor> editor = ground.OpenEditor();
        controls = std::int32_t(editor->GetChildren().size());
      },
      [&](int) { DecodeSkinImages(); }, 1.0, 2);
  state.counters["controls"] = controls;
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(BuildProductEditorWithItsImages)->Unit(benchmark::kMillisecond);

void RepaintProductEditorAtItsImagePixels(benchmark::State& state) {
  Ground ground;
  std::unique_ptr<YProductGUIEditor> editor = ground.OpenEditor();
  const YSize size = editor->GetBackgroundSize();
  // Room on the screen for the background's whole size.
  static_cast<platform::HeadlessWindowBackend&>(editor->GetWindowSystem()->GetBackend())
      .SetWorkArea({0, 0, size.width + 100, size.height + 100});
  if (!editor->YControl::CreateNativeWindow(YRect{0, 0, size.width - 1, size.height - 1}, false)) {
    state.SkipWithError("no window");
    return;
  }
  editor->ShowWindow();
  // 100% is half the background's pixels on a screen of scale 1: 200% is the pixels themselves.
  ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom200);
  if (editor->GetSize() != size) {
    const YSize kept = editor->GetSize();
    const std::string message = "the editor kept another size: " + std::to_string(kept.width) + " x " +
                                std::to_string(kept.height);
    state.SkipWithError(message.c_str());
    return;
  }
  YBitmap back(size);
  const YBitmap& background = editor->GetBackground().GetEntry(editor->GetBackground().GetCount() - 1)->GetBitmap();
  auto repaint = [&] {
    editor->PaintWhole();
    editor->PerformPaintDispatch(back);
    benchmark::DoNotOptimize(back.GetPixels());
  };
  // The first paint decodes what the controls draw.
  repaint();
  CompareWithReference(
      state, [&](int) { repaint(); },
      [&](int) {
        YDrawerToYBitmap surface(editor->GetStyle(), nullptr, &back);
        surface.SetClipRect({0, 0, size.width - 1, size.height - 1});
        surface.BitBlt({0, 0, size.width - 1, size.height - 1}, background, {0, 0}, 255, kPaintCopy);
        benchmark::DoNotOptimize(back.GetPixels());
      },
      1.0, 4);
  state.counters["controls"] = double(editor->GetChildren().size());
  state.counters["ms"] = state.counters["ours_ns"].value / 1e6;
}
BENCHMARK(RepaintProductEditorAtItsImagePixels)->Unit(benchmark::kMillisecond);

}  // namespace
