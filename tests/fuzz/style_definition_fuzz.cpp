// A style file comes from the user's styles folder: whatever its definition holds, reading it must
// raise a YException or give a style whose scale, metrics and images are usable, and whose look
// records paint in every draw state; with the looks left to their first use, nothing throws after
// the read.
#include <cmath>
#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzTree.h"
#include "StyleFuzzFonts.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/support/FakeStyledControl.h"

namespace {

void GiveDefinition(YTexturedStyle& style, YXMLItem& tree) {
  auto library = std::make_unique<YResourceLibrary>();
  library->GetDefinition().Assign(tree);
  style.SetResources(std::move(library));
}

void PaintEveryLook(YTexturedStyle& style) {
  YBitmap target(YSize{24, 16});
  YDrawerToYBitmap drawer(nullptr, nullptr, &target);
  // A control that colourises, so the painter also makes its colourised copies.
  FakeStyledControl control;
  control.colorize = 0xC0FF8000;
  for (YLookEntry& entry : style.GetLooks().table) {
    if (entry.set == nullptr) continue;
    for (std::uint8_t state : {0, 1, 7, 13})
      for (bool fill : {true, false}) entry.set->PaintState(control, drawer, {-3, 2, 20, 14}, state, fill);
  }
}

// The definition with its looks left to their first use, as the built-in one has them: the first
// query builds them, and whatever that meets, no query and no paint throws.
void BuildLooksLate(YXMLItem& tree) {
  YTexturedStyle::SetLooksBuilding(YTexturedStyle::LooksBuilding::kAtFirstUse);
  YTexturedStyle style;
  GiveDefinition(style, tree);
  try {
    style.ReadDefinition(nullptr);
  } catch (const YException&) {
    YTexturedStyle::SetLooksBuilding(YTexturedStyle::LooksBuilding::kBuiltInAtFirstUse);
    return;
  }
  YTexturedStyle::SetLooksBuilding(YTexturedStyle::LooksBuilding::kBuiltInAtFirstUse);
  FuzzCheck(style.AreLooksPending());
  style.GetLookBorders(style::kLookButton, 1);
  FuzzCheck(!style.AreLooksPending());
  PaintEveryLook(style);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static StyleFuzzFonts fonts("kelvory-style-definition-fuzz");
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  BuildLooksLate(tree);
  YTexturedStyle style;
  GiveDefinition(style, tree);
  try {
    style.ReadDefinition(nullptr);
  } catch (const YException&) {
    return 0;
  }
  const double scale = style.GetScaleFactor();
  FuzzCheck(std::isfinite(scale) && scale >= 0.1 && scale <= 10.0);
  for (std::int32_t length : {-2147483647 - 1, -1, 0, 13, 2147483647}) style.ScaleX(length);
  for (std::int32_t index = -1; index <= 50; ++index) style.GetMetric(index);
  for (std::int32_t index = 0; index < 5; ++index) FuzzCheck(!style.GetSymbolBitmap(index, nullptr, 0)->IsEmpty());
  for (std::int32_t index = 0; index < 8; ++index) style.GetFont(index, nullptr, 0);
  FuzzCheck(style.GetIconSize() >= 1);
  PaintEveryLook(style);
  return 0;
}
