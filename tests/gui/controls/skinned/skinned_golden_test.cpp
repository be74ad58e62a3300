/*
 * Draws a small skin in code, builds controls from template attributes, shows them in a native
 * window and compares the screenshot with a stored image. The fixture starts the fonts and fills
 * the skin; a test then makes a window, binds a value, calls ReadTemplate with the skin
 * repository, places the control and hands the window to Shoot. Reading comes before placing,
 * because several tests place the control at the size that reading gave it. The knob and slider
 * tests repeat the run at scale 1.5 against a second golden.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/binding/skinned/YSkinnedMenuSelector.h"
#include "gui/binding/skinned/YSkinnedOrderControl.h"
#include "gui/binding/skinned/YSkinnedSlider.h"
#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "gui/binding/skinned/YSkinnedValueControl.h"
#include "gui/binding/skinned/YSkinnedXYPad.h"
#include "plugin/parameters/YParameter.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"

// Skinned controls over strips drawn here, shown in headless windows and compared with goldens.
namespace {

constexpr std::int32_t kFrames = 32;
constexpr std::int32_t kFrame = 64;

// Frame i: a dark disc filled from the bottom to i / 31 of its height.
std::uint32_t StripPixel(std::int32_t x, std::int32_t y) {
  const std::int32_t frame = y / kFrame;
  const std::int32_t row = y % kFrame;
  // The centre of pixels 0 to 63 is 31.5, which keeps the disc symmetrical. Pixels more than 30
  // away from it stay fully transparent.
  const double dx = x - 31.5;
  const double dy = row - 31.5;
  if (dx * dx + dy * dy > 30.0 * 30.0) return 0x00000000u;
  // Integer division gives the filled height: frame 0 fills nothing (row >= 64 never holds), frame
  // 8 fills 64 * 8 / 31 = 16 rows, so rows 48 to 63, and frame 31 fills all 64.
  const bool filled = row >= kFrame - kFrame * frame / (kFrames - 1);
  return filled ? 0xFFF0A030u : 0xFF303A48u;
}

// A ring the arc reveals.
std::uint32_t ArcPixel(std::int32_t x, std::int32_t y) {
  const double dx = x - 31.5;
  const double dy = y - 31.5;
  const double r = std::sqrt(dx * dx + dy * dy);
  return r >= 26.0 && r <= 31.5 ? 0xFF40D0E0u : 0x00000000u;
}

class SkinnedGolden : public ControlTest {
 protected:
  void SetUp() override {
    // The font engine has to run before the base fixture and any control that reads a "font"
    // attribute; TearDown undoes the two steps in reverse.
    YFont::StartFontEngine();
    ControlTest::SetUp();
    skin.Add("dial", kFrame, kFrame * kFrames, StripPixel);
    skin.Add("ring", kFrame, kFrame, ArcPixel);
    skin.Add("field", 80, 20, [](std::int32_t x, std::int32_t y) {
      return x == 0 || y == 0 || x == 79 || y == 19 ? 0xFF8090A0u : 0xFF1C2430u;
    });
  }
  void TearDown() override {
    ControlTest::TearDown();
    YFont::StopFontEngine();
  }
  // Lays the window out first so that the screenshot shows the controls at their final places. A
  // failed screenshot leaves this helper early, so no golden is compared with an empty bitmap.
  void Shoot(YControl& window, const std::string& name) {
    window.LayoutWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(window, shot));
    GoldenImages::ExpectMatchesGolden(shot, name);
  }
  std::unique_ptr<YControl> MakeNativeWindow(YSize size) {
    auto window = std::make_unique<YControl>(desktop, YString("Skinned"));
    window->SetSize(size);
    KeepHandPlaced(window.get());
    // The rectangle's right and bottom are inclusive, hence the - 1: a width of 160 spans 100 to
    // 259. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(window->CreateNativeWindow({100, 100, 100 + size.width - 1, 100 + size.height - 1}, false));
    window->ShowWindow();
    return window;
  }

  FakeSkin skin;
};

TEST_F(SkinnedGolden, KnobsAtAQuarterAndThreeQuartersAtScales1And15) {
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    // Scales a length to whole pixels. At 1.5 the window becomes 240 x 120, the knobs 96 x 96, and
    // their left edges 12 and 132.
    const auto s = [scale](std::int32_t length) { return std::int32_t(std::nearbyint(length * scale)); };
    std::unique_ptr<YControl> window = MakeNativeWindow({s(160), s(80)});
    for (const auto& [value, x] : {std::pair{0.25, 8}, std::pair{0.75, 88}}) {
      auto* normalized = new YDoubleValue();
      normalized->SetNormalized(value);
      auto* knob = new YSkinnedKnob(window.get(), YString("Knob"), normalized, true);
      ControlNode node;
      // The strip is 64 x 2048, so square frames give 32 of them and 31 steps. With blending, 0.25
      // falls at 7.75 and mixes frames 7 and 8, while 0.75 falls at 23.25 and mixes frames 23 and
      // 24.
      node.Text("image", "dial").Text("imagearc", "ring").Int("blend", 1);
      knob->ReadTemplate(*node, skin.repository);
      knob->SetScale(scale, scale);
      // Place takes pixels that are already scaled, so position and size go through s() as well as
      // the scale being set on the knob.
      knob->Place({s(x), s(8)}, {s(64), s(64)});
    }
    Shoot(*window, scale == 1.0 ? "skinned_knobs" : "skinned_knobs_1_5x");
  }
}

TEST_F(SkinnedGolden, ValueControlWithBarAndText) {
  std::unique_ptr<YControl> window = MakeNativeWindow({96, 36});
  TextParameter parameter;
  parameter.value.SetNormalized(0.625);
  auto* control = new YSkinnedValueControl(window.get(), YString("Value"), &parameter);
  ControlNode node;
  // Colours are written red, green, blue, alpha: "40C0FF90" is a light blue with alpha 0x90, so
  // the field stays visible through the bar.
  node.Text("image", "field").Int("hl", 1).Text("hlcolor", "40C0FF90").Text("hlborder", "2,2");
  node.Text("font", "DejaVu Sans").Double("fontheight", 12).Text("color", "F0F0F0FF");
  control->ReadTemplate(*node, skin.repository);
  control->Place({8, 8}, control->GetSize());
  Shoot(*window, "skinned_value_control");
  // The parameter is declared after the window and would be destroyed before it. Resetting here
  // deletes the window and its control while the parameter still exists.
  window.reset();
}

TEST_F(SkinnedGolden, RectangleModeSwitch) {
  std::unique_ptr<YControl> window = MakeNativeWindow({120, 36});
  auto* value = new YIntValue();
  // Values 0 to 3 give four positions, matching "count" 4, and index 2 picks the third. The range
  // is set and the steps are updated before the index is chosen.
  value->Min = 0;
  value->Max = 3;
  value->UpdateSteps();
  value->SetIndex(2);
  auto* control = new YSkinnedSwitch(window.get(), YString("Switch"), value, true);
  ControlNode node;
  node.Int("rectenable", 1).Int("count", 4).Text("size", "104,20").Int("spacing", 4).Int("rectround", 4);
  node.Text("rectcolor0", "8090A0FF").Text("rectcolor1", "F0A030FF").Int("rectfilled0", 0);
  control->ReadTemplate(*node, skin.repository);
  control->Place({8, 8}, control->GetSize());
  Shoot(*window, "skinned_switch_rectangles");
  window.reset();
}

TEST_F(SkinnedGolden, SliderAtThreeTenthsAtScales1And15) {
  // The images named in the node below have to be in the skin before ReadTemplate looks them up.
  AddSliderSkin(skin);
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    const auto s = [scale](std::int32_t length) { return std::int32_t(std::nearbyint(length * scale)); };
    std::unique_ptr<YControl> window = MakeNativeWindow({s(56), s(216)});
    TextParameter parameter;
    parameter.value.SetNormalized(0.3);
    auto* slider = new YSkinnedSlider(window.get(), YString("Slider"), &parameter);
    ControlNode node;
    node.Text("size", "40,200").Text("image", "cap").Text("imageshadow", "capshadow").Text("imagebg", "groove");
    node.Text("imagehighlight", "lit").Text("colorbg", "202830FF").Int("border", 4).Int("start", 4);
    node.Text("color", "F0A03040").Text("bgsmaller", "0,4");
    slider->ReadTemplate(*node, skin.repository);
    slider->SetScale(scale, scale);
    slider->Place({s(8), s(8)}, {s(40), s(200)});
    Shoot(*window, scale == 1.0 ? "skinned_slider" : "skinned_slider_1_5x");
  }
}

TEST_F(SkinnedGolden, MenuSelectorWithArrows) {
  static const char* const items[] = {"Shapes # Low shelf", "Shapes # Bell", "Shapes # High shelf"};
  // Declared before the window, so it is destroyed after it and the selector never outlives the
  // parameter it points to. Index 1 is "Shapes # Bell", which "hidecategory" shortens to "Bell".
  ListParameter parameter(items, 3, 1);
  std::unique_ptr<YControl> window = MakeNativeWindow({136, 40});
  auto* selector = new YSkinnedMenuSelector(window.get(), YString("Menu"), &parameter);
  ControlNode node;
  node.Text("image", "field").Text("corner", "2,2").Int("hidecategory", 1).Int("showarrows", 1);
  node.Text("arrowcolor", "8090A0FF").Text("arrowfillcolor", "F0A030FF").Int("arrowx", 3).Int("arroww", 5);
  node.Int("arrowh", 4).Int("arrowwidth", 12).Text("contentcorner", "10,0");
  node.Text("font", "DejaVu Sans").Double("fontheight", 12).Text("color", "F0F0F0FF");
  selector->ReadTemplate(*node, skin.repository);
  // The field image is 80 wide and the control 120, so this golden also covers a control wider
  // than its image. The window leaves 8 pixels at the sides and 10 above and below.
  selector->Place({8, 10}, {120, 20});
  Shoot(*window, "skinned_menu_selector");
}

TEST_F(SkinnedGolden, OrderControlInTextModeWithOneItemOff) {
  std::unique_ptr<YControl> window = MakeNativeWindow({200, 40});
  YDoubleValue order;
  auto* control = new YSkinnedOrderControl(window.get(), YString("Order"), &order);
  ControlNode node;
  node.Text("size", "184,24").Text("items", "Low;Mid;High;Air").Int("round", 4);
  node.Text("font", "DejaVu Sans").Double("fontheight", 11).Text("color", "FFFFFFFF");
  control->ReadTemplate(*node, skin.repository);
  TextParameter off;
  // One slot for each of the four names in "items". A null slot means the item has no on/off
  // parameter; slot 2, the one filled in, belongs to "High".
  control->OnOffParameters().assign(4, nullptr);
  control->OnOffParameters()[2] = &off;
  control->Place({8, 8}, {184, 24});
  Shoot(*window, "skinned_order_control");
}

TEST_F(SkinnedGolden, XYPadWithFiveItemsAndLines) {
  AddPadSkin(skin);
  std::unique_ptr<YControl> window = MakeNativeWindow({136, 136});
  TextParameter first;
  TextParameter second;
  first.value.SetNormalized(0.7);
  second.value.SetNormalized(0.35);
  auto* pad = new YSkinnedXYPad(window.get(), YString("Pad"), &first, &second);
  pad->SetItemCount(5);
  ControlNode node;
  node.Text("image", "knobcap").Text("imagebg", "padbg").Text("corner", "4,4").Text("size", "120,120");
  node.Int("paintlines", 1).Text("border", "6,6");
  pad->ReadTemplate(*node, skin.repository);
  pad->Place({8, 8}, {120, 120});
  Shoot(*window, "skinned_xy_pad");
}

}  // namespace
