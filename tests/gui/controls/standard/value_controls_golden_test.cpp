#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YValueButton.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/ValueControlsGoldenStyle.h"
#include "values/YDoubleValue.h"

namespace value_controls_golden_test {

// A label, a knob and a value button with its bar at 25 %, painted by the software drawer into the
// goldens at scale 1 and 2; at scale 1 the knob is also dragged in a real X11 window.
namespace {

using GoldenStyle = ValueControlsGoldenStyle;

constexpr double kDraggedKnob = 0.54;

// The window at the scale; the knob's value is where a drag of 10 pixels up from 0.5 takes it.
std::unique_ptr<YControl> BuildWindow(YControl* desktop, std::int32_t scale, YPoint at, double knobValue) {
  auto window = std::make_unique<YControl>(desktop, YString("ValueControls"));
  KeepHandPlaced(window.get());
  const auto s = [scale](std::int32_t length) { return length * scale; };
  window->SetSize({s(240), s(100)});
  if (!window->CreateNativeWindow({at.x, at.y, at.x + s(240) - 1, at.y + s(100) - 1}, false)) return nullptr;
  auto* label = new YLabel(window.get(), YString("Label"), YCaptionRef(YString("Gain"), YCaption::kSingleLineCentred));
  label->Place({s(10), s(8)}, {s(60), s(20)});
  auto* dragged = new YDoubleValue();
  dragged->SetNormalized(knobValue);
  auto* knob = new YKnob(window.get(), YString("Knob"), dragged, true);
  knob->SetLabel(YCaptionRef(YString("Gain"), 0));
  knob->Place({s(10), s(32)}, {s(60), s(60)});
  auto* buttonValue = new YDoubleValue();
  buttonValue->SetNormalized(0.25);
  auto* button = new YValueButton(window.get(), YString("Value"), buttonValue, true);
  button->Place({s(90), s(50)}, {s(140), s(24)});
  window->LayoutWindow();
  window->ShowWindow();
  return window;
}

YKnob* KnobOf(YControl& window) {
  for (YControl* child : window.GetChildren())
    if (auto* knob = dynamic_cast<YKnob*>(child)) return knob;
  return nullptr;
}

struct ValueControlsGolden : ControlTest {};

TEST_F(ValueControlsGolden, KnobValueButtonAndLabelAtScales1And2) {
  for (const std::int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    GoldenStyle golden(scale);
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
    std::unique_ptr<YControl> window = BuildWindow(desktop, scale, {100, 100}, kDraggedKnob);
    ASSERT_NE(window, nullptr);
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    GoldenImages::ExpectMatchesGolden(shot, scale == 1 ? "value_controls" : "value_controls_2x");
    window.reset();
    desktop->SetDefaultStyle(&style);
  }
}

class X11ValueControls : public X11StyledTest<GoldenStyle> {
 protected:
  X11ValueControls() : X11StyledTest(1) {}
};

TEST_F(X11ValueControls, AKnobDraggedWithXTestFollowsKeepsThePointerAndPaintsTheGolden) {
  ASSERT_TRUE(style.loaded);
  {
    constexpr YPoint kAt{80, 70};
    std::unique_ptr<YControl> window = BuildWindow(desktop, 1, kAt, 0.5);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShowsUp(*window));
    YKnob* knob = KnobOf(*window);
    ASSERT_NE(knob, nullptr);
    // Press on the knob's centre, move up 10 pixels in two moves, release.
    const YPoint centre{kAt.x + 40, kAt.y + 62};
    input.MovePointer(centre.x, centre.y);
    input.Sync();
    Settle(100);
    input.Button(1, true);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return knob->IsDragging(); }));
    input.MovePointer(centre.x, centre.y - 4);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return knob->GetValue()->GetNormalized() > 0.5; }));
    Settle(100);
    // The pointer is back on the anchor, so the next move counts from there.
    const platform::NativePoint pointer = backend->GetPointerPosition();
    EXPECT_EQ(pointer.x, centre.x);
    EXPECT_EQ(pointer.y, centre.y);
    input.MovePointer(centre.x, centre.y - 6);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return knob->GetValue()->GetNormalized() > 0.5 + 0.03; }));
    input.Button(1, false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !knob->IsDragging(); }));
    EXPECT_NEAR(knob->GetValue()->GetNormalized(), kDraggedKnob, 1e-9);
    // Away from the knob, so nothing shows hovered, then the picture.
    input.MovePointer(kAt.x + 500, kAt.y + 500);
    input.Sync();
    Settle(300);
    // What the GUI timer's tick does: the dirty area goes to the screen.
    window->UpdateWindowNow();
    Settle(100);
    const YSize size = window->GetSize();
    YBitmap screen(size);
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*window)->window.id, YBitmapWriter(screen).Pixels(),
                                          size.width, size.height));
    ExpectScreenMatchesGolden(screen, "value_controls");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

}  // namespace

}  // namespace value_controls_golden_test
