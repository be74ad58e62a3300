// The skinned slider's paint with every layer (background colour, sliced background, value
// colour, clipped highlight, shadow and handle) at scale 2, the repaint a drag makes on every
// move, against the handle's StretchBlt alone at the same place and size.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Comparison.h"
#include "gui/binding/skinned/YSkinnedSlider.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/support/StubStyle.h"

namespace {

// Builds the whole slider scene once, then has CompareWithReference time two lambdas that draw
// through the same drawer into the same bitmap, so the target and its clip are equal for both
// sides.
void SliderPaint(benchmark::State& state) {
  constexpr double kScale = 2.0;
  // The factory is global state: it is set ahead of the module's initialization and cleared only
  // after the inner block has destroyed the module.
  YDesktopControl::InstallAsRootControlFactory();
  {
    StubStyle style;
    YWindowsModule module;
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    FakeSkin skin;
    AddSliderSkin(skin);
    auto window = std::make_unique<YControl>(YDesktopControl::Of(&module), YString("W"));
    TextParameter parameter;
    parameter.value.SetNormalized(0.37);
    auto* slider = new YSkinnedSlider(window.get(), YString("S"), &parameter);
    ControlNode node;
    node.Text("size", "40,200").Text("image", "cap").Text("imageshadow", "capshadow").Text("imagebg", "groove");
    node.Text("imagehighlight", "lit").Text("colorbg", "202830FF").Text("color", "F0A03040").Int("border", 4);
    slider->ReadTemplate(*node, skin.repository);
    slider->SetScale(kScale, kScale);
    // The template's 40 x 200 times kScale gives 80 x 400. These literals, the bitmap and the clip
    // rectangle don't follow kScale, so change them together.
    slider->Place({0, 0}, {80, 400});
    YBitmap target({80, 400});
    YDrawerToYBitmap drawer(&style, nullptr, &target);
    drawer.SetClipRect({0, 0, 79, 399});
    // One paint outside the timing keeps any first-paint work out of the measurement.
    slider->PaintBackground(drawer);
    // Read after scale, placement and value are set, so the reference blit covers the handle's
    // current place.
    const YRectF handle = slider->GetHandleRect();
    YBitmap& cap = skin.repository.Find(YString("cap"))->GetBitmap();
    CompareWithReference(
        state, [&](int) { slider->PaintBackground(drawer); },
        [&](int) { drawer.StretchBlt(handle, cap, {0, 0, cap.GetWidth() - 1, cap.GetHeight() - 1}, 255, 1); }, 1.0,
        16);
    benchmark::DoNotOptimize(target.GetPixels());
    // Locals die in reverse order, so without this reset the parameter the slider points to would
    // be gone before the window.
    window.reset();
  }
  YWindowsModule::SetRootControlFactory(nullptr);
}
BENCHMARK(SliderPaint);

}  // namespace
