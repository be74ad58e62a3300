// A signal generator editor's saved state comes from host chunks and the editor's state files: any
// tree loaded as its state (the generator under the child "value"), then one paint of the whole
// editor, leaves the settings the editors index and divide by inside their ranges and a table of
// finite samples.
#include <cmath>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "FuzzTree.h"
#include "gui/controls/elements/YSignalGeneratorEditor.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/modulators/YSignalGeneratorPanels.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "tests/support/StubStyle.h"

namespace {

struct Fixture : HeadlessGUIFixture<StubStyle> {
  Fixture() { YSignalGeneratorPanels::Install(); }
};

// Paints the control and its children into the bitmap, each at its place.
void PaintTree(YControl& control, YDrawerToYBitmap& drawer) {
  control.Paint(drawer);
  for (YControl* child : control.GetChildren()) PaintTree(*child, drawer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YXMLItem state;
  if (!LoadFuzzTree(data, size, state)) return 0;
  auto window = std::make_unique<YControl>(fixture.desktop, YString::Literal("Window"));
  window->SetSize({600, 400});
  auto* editor = new YSignalGeneratorEditor(window.get(), YString::Literal("Generator"));
  editor->Place({0, 0}, {600, 400});
  Guarded([&] { editor->LoadState(state); });
  Guarded([&] { window->LayoutWindow(); });
  const YSignalGenerator& generator = editor->GetGenerator();
  FuzzCheck(generator.Mode == 0 || generator.Mode == 1);
  FuzzCheck(generator.Count >= 0 && generator.Count <= YSignalGenerator::kMaxHarmonics);
  FuzzCheck(generator.Custom.StepItemCount >= 1 && generator.Custom.StepItemCount <= YSignalGenerator::kMaxSteps);
  FuzzCheck(generator.Applied.Shape >= 0.0 && generator.Applied.Shape <= 15.0);
  for (std::int32_t i = -1; i <= YSignalGenerator::kLength + 1; ++i) FuzzCheck(std::isfinite(generator.GetTable()[i]));
  YBitmap back({600, 400});
  YDrawerToYBitmap drawer(&fixture.style, nullptr, &back);
  Guarded([&] { PaintTree(*editor, drawer); });
  return 0;
}
