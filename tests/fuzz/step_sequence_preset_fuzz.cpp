// A step sequencer's presets are files a user can be given: any tree restored as a preset into the
// window over a generator's steps, then one paint of the window, leaves the count, quantization
// and shapes the editors index by inside their ranges and the step values finite.
#include <cmath>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "FuzzTree.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/modulators/YStepSequenceEditor.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

// Paints the control and its children into the bitmap, each at its place.
void PaintTree(YControl& control, YDrawerToYBitmap& drawer) {
  control.Paint(drawer);
  for (YControl* child : control.GetChildren()) PaintTree(*child, drawer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static HeadlessGUIFixture<StubStyle> fixture;
  YXMLItem preset;
  if (!LoadFuzzTree(data, size, preset)) return 0;
  auto opener = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  opener->SetSize({600, 400});
  YSignalGenerator generator;
  auto window = std::make_unique<YStepSequenceEditor>(opener.get(), YString::Literal("SignalGenerator_StepSequencer"),
                                                      YString::Literal("Step sequencer"), generator.Custom.StepItemCount,
                                                      generator.Edited.StepValues, &generator);
  Guarded([&] { window->RestorePreset(preset); });
  Guarded([&] { window->LayoutWindow(); });
  const auto& steps = generator.Custom;
  FuzzCheck(steps.StepItemCount >= YStepSequenceEditor::kMinSteps && steps.StepItemCount <= YStepSequenceEditor::kMaxSteps);
  FuzzCheck(steps.StepQuantization >= 1 && steps.StepQuantization <= YStepSequenceEditor::kMaxQuantization);
  for (std::int32_t i = 0; i < YSignalGenerator::kMaxSteps; ++i) {
    FuzzCheck(steps.StepTypes[i] >= 0 && steps.StepTypes[i] < YStepSequenceEditor::kTypeCount);
    FuzzCheck(std::isfinite(generator.Edited.StepValues[i]));
  }
  YBitmap back({600, 400});
  YDrawerToYBitmap drawer(&fixture.style, nullptr, &back);
  Guarded([&] { PaintTree(*window, drawer); });
  return 0;
}
