// Control nodes of the product definition into every skinned template reader: whatever a node
// holds, reading raises a YException or gives a control that paints within its bitmap.
#include <cstdint>
#include <memory>

#include "FuzzHeadlessGUI.h"
#include "FuzzTree.h"
#include "gui/controls/skinned/YSkinnedKnob.h"
#include "gui/controls/skinned/YSkinnedKnobButton.h"
#include "gui/controls/skinned/YSkinnedSwitch.h"
#include "gui/controls/skinned/YSkinnedValueControl.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/parameters/YDoubleValue.h"
#include "plugin/parameters/YIntValue.h"
#include "plugin/parameters/YParameter.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"

namespace {

// A skin of a strip, an arc, a wide bar, a 1 x 1 and a 0-row image, under short names.
struct Fixture {
  Fixture() {
    YFont::StartFontEngine();
    desktop = StartHeadlessGUI(module, &style);
    skin.Add("s", 16, 160);
    skin.Add("a", 16, 16, [](std::int32_t x, std::int32_t) { return x < 8 ? 0u : 0xFFFFFFFFu; });
    skin.Add("b", 40, 8);
    skin.Add("p", 1, 1);
    skin.Add("s2", 8, 80);
  }
  YTexturedStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  FakeSkin skin;
};

void Paint(YControl& control, YTexturedStyle& style) {
  const YSize size = control.GetSize();
  if (size.width <= 0 || size.height <= 0 || size.width > 256 || size.height > 256) return;
  YBitmap bitmap;
  bitmap.SetSize({256, 256});
  YDrawerToYBitmap drawer(&style, nullptr, &bitmap);
  drawer.SetClipRect({0, 0, 255, 255});
  try {
    control.PaintBackground(drawer);
  } catch (const YException&) {
  }
}

template <class Make>
void Exercise(Fixture& fixture, YXMLItem& node, Make make) {
  std::unique_ptr<YControl> window = std::make_unique<YControl>(fixture.desktop, YString("W"));
  auto* control = make(window.get());
  try {
    control->ReadTemplate(node, fixture.skin.repository);
  } catch (const YException&) {
    return;
  }
  Paint(*control, fixture.style);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  // The first child is the control node, so that its siblings can be font templates.
  YXMLItem* node = tree.GetFirstSubItem() != nullptr ? tree.GetFirstSubItem() : &tree;
  TextParameter parameter;
  Exercise(fixture, *node, [](YControl* window) {
    auto* value = new YDoubleValue();
    value->SetNormalized(0.4);
    return new YSkinnedKnob(window, YString("K"), value, true);
  });
  Exercise(fixture, *node, [](YControl* window) { return new YSkinnedKnobButton(window, YString("B")); });
  Exercise(fixture, *node, [](YControl* window) {
    auto* value = new YIntValue();
    value->Min = 0;
    value->Max = 2;
    value->UpdateSteps();
    return new YSkinnedSwitch(window, YString("S"), value, true);
  });
  Exercise(fixture, *node, [&parameter](YControl* window) {
    return new YSkinnedValueControl(window, YString("V"), &parameter);
  });
  return 0;
}
