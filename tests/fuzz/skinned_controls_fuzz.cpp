// Control nodes of the product definition into every skinned template reader: whatever a node
// holds, reading raises a YException or gives a control that paints within its bitmap.
#include <cstdint>
#include <memory>

#include "FuzzHeadlessGUI.h"
#include "FuzzTree.h"
#include "gui/binding/skinned/YSkinnedImage.h"
#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/binding/skinned/YSkinnedKnobButton.h"
#include "gui/binding/skinned/YSkinnedMenuSelector.h"
#include "gui/binding/skinned/YSkinnedNeedle.h"
#include "gui/binding/skinned/YSkinnedOrderControl.h"
#include "gui/binding/skinned/YSkinnedSlider.h"
#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "gui/binding/skinned/YSkinnedText.h"
#include "gui/binding/skinned/YSkinnedValueControl.h"
#include "gui/binding/skinned/YSkinnedValueSetter.h"
#include "gui/binding/skinned/YSkinnedXYPad.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windows/YInputEvent.h"
#include "plugin/parameters/YParameter.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"

namespace {

// A skin of a strip, an arc, a wide bar, a 1 x 1 and a 0-row image, under short names.
const char* const kItems[] = {"A # one", "B", ""};
// Starts the GUI once and keeps it for the whole run, since the entry point holds it in a static.
// The skin images are small, so template coordinates and frame counts easily run past their edges.
struct Fixture {
  Fixture() {
    YFont::StartFontEngine();
    desktop = StartHeadlessGUI(module, &style);
    skin.Add("s", 16, 160);
    // The colour depends on x alone: columns 0 to 7 give 0 and columns 8 to 15 give 0xFFFFFFFF, so
    // the image has an empty half and a full half.
    skin.Add("a", 16, 16, [](std::int32_t x, std::int32_t) { return x < 8 ? 0u : 0xFFFFFFFFu; });
    skin.Add("b", 40, 8);
    skin.Add("p", 1, 1);
    skin.Add("s2", 8, 80);
  }
  // Declared before the module, so it is destroyed after it: StartHeadlessGUI was handed a pointer
  // to this style.
  YTexturedStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  FakeSkin skin;
};

// Paints into a fixed 256 x 256 bitmap. A control with an empty side or one above 256 is skipped,
// so 256 x 256 is painted and 257 x 1 is not. The foreground follows only if PaintBackground
// returns true, and a YException from either ends the paint quietly.
void Paint(YControl& control, YTexturedStyle& style) {
  const YSize size = control.GetSize();
  if (size.width <= 0 || size.height <= 0 || size.width > 256 || size.height > 256) return;
  YBitmap bitmap;
  bitmap.SetSize({256, 256});
  YDrawerToYBitmap drawer(&style, nullptr, &bitmap);
  drawer.SetClipRect({0, 0, 255, 255});
  try {
    if (control.PaintBackground(drawer)) control.Paint(drawer);
  } catch (const YException&) {
  }
}

// Runs one control type through reading, painting and perhaps a press. Each call makes its own
// parent window, and nothing here deletes the control, which goes with that window. Whatever the
// make function captures by reference must therefore outlive the call.
template <class Make>
void Exercise(Fixture& fixture, YXMLItem& node, Make make) {
  std::unique_ptr<YControl> window = std::make_unique<YControl>(fixture.desktop, YString("W"));
  auto* control = make(window.get());
  try {
    control->ReadTemplate(node, fixture.skin.repository);
  } catch (const YException&) {
    // A rejected template is an accepted outcome, but the control may be half read, so it is
    // neither painted nor pressed.
    return;
  }
  Paint(*control, fixture.style);
  // A press exercises the controls that act on one (the setter, the selector's zones).
  YInputEvent press;
  press.type = YInputEvent::kLeftDown;
  press.target = control;
  // The cast tests the run-time type, so other controls get no event. The call stands outside the
  // try blocks: an exception that escapes it ends the run.
  if (dynamic_cast<YSkinnedValueSetter*>(control) != nullptr) control->OnEvent(&press);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  // The first child is the control node, so that its siblings can be font templates.
  YXMLItem* node = tree.GetFirstSubItem() != nullptr ? tree.GetFirstSubItem() : &tree;
  // Shared by several of the controls below, so a change made through one of them is still there
  // for the next. It outlives them all because each window dies inside its Exercise call.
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
    // Called once both limits are set, so the steps are worked out from the range 0 to 2.
    value->UpdateSteps();
    return new YSkinnedSwitch(window, YString("S"), value, true);
  });
  Exercise(fixture, *node, [&parameter](YControl* window) {
    return new YSkinnedValueControl(window, YString("V"), &parameter);
  });
  Exercise(fixture, *node, [&parameter](YControl* window) {
    return new YSkinnedSlider(window, YString("L"), &parameter);
  });
  // The same slider again with no parameter, so reading and painting must also cope with a null
  // one.
  Exercise(fixture, *node, [](YControl* window) { return new YSkinnedSlider(window, YString("L"), nullptr); });
  // Three captions, the last of them empty, so the selector also has an entry without text to
  // measure and draw.
  ListParameter list(kItems, 3, 1);
  Exercise(fixture, *node, [&list](YControl* window) {
    return new YSkinnedMenuSelector(window, YString("M"), &list);
  });
  Exercise(fixture, *node, [](YControl* window) { return new YSkinnedImage(window, YString("I")); });
  YDoubleValue order;
  Exercise(fixture, *node, [&order](YControl* window) {
    return new YSkinnedOrderControl(window, YString("O"), &order);
  });
  Exercise(fixture, *node, [&parameter](YControl* window) {
    return new YSkinnedNeedle(window, YString("N"), parameter.GetValue());
  });
  Exercise(fixture, *node, [&parameter](YControl* window) {
    auto* setter = new YSkinnedValueSetter(window, YString("E"));
    // The parameter is attached before the template is read, so the press that Exercise sends
    // finds one in place.
    setter->SetParameter(&parameter);
    return setter;
  });
  TextParameter second;
  Exercise(fixture, *node, [&parameter, &second](YControl* window) {
    auto* pad = new YSkinnedXYPad(window, YString("P"), &parameter, &second);
    // The count is set before ReadTemplate runs, so the template is read by a pad that already has
    // five items.
    pad->SetItemCount(5);
    return pad;
  });
  Exercise(fixture, *node, [](YControl* window) { return new YSkinnedText(window, YString("T")); });
  return 0;
}
