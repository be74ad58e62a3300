#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YSwitcher.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "gui/styles/StyleVocabulary.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/ValueControlsGoldenStyle.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"

namespace slider_controls_golden_test {

// A tracker, an interval tracker, a switcher (the test style has no icons, so its arrows show
// nothing), a rotator and a vertical slider, painted by the software drawer into the goldens at
// scale 1 and 2; at scale 1 the tracker is also dragged in a
// real X11 window, by position and then finely with Ctrl.
namespace {

YDoubleValue* DoubleAt(double position) {
  auto* value = new YDoubleValue();
  value->SetNormalized(position);
  return value;
}

// Where the X11 drags take the tracker: a press at 30 % of its width, then a Ctrl fine drag
// of 10 pixels up (40 steps of 0.00025).
constexpr double kDraggedTracker = 0.3 + 0.01;

std::unique_ptr<YControl> BuildWindow(YControl* desktop, std::int32_t scale, YPoint at, double trackerValue) {
  auto window = std::make_unique<YControl>(desktop, YString("Sliders"));
  KeepHandPlaced(window.get());
  const auto s = [scale](std::int32_t length) { return length * scale; };
  window->SetSize({s(300), s(140)});
  if (!window->CreateNativeWindow({at.x, at.y, at.x + s(300) - 1, at.y + s(140) - 1}, false)) return nullptr;
  auto* tracker = new YTracker(window.get(), YString("Tracker"), DoubleAt(trackerValue), true);
  tracker->Place({s(10), s(10)}, {s(161), s(22)});
  auto* interval =
      new YTracker(window.get(), YString("Interval"), DoubleAt(0.2), true, DoubleAt(0.7), true);
  interval->Place({s(10), s(42)}, {s(161), s(22)});
  auto* mode = new YIntValue();
  mode->Min = 0;
  mode->Max = 3;
  mode->UpdateSteps();
  mode->SetIndex(2);
  auto* switcher = new YSwitcher(window.get(), YString("Switcher"), mode, true, true);
  switcher->Place({s(10), s(74)}, {s(161), s(22)});
  auto* rotator = new YKnob(window.get(), YString("Rotator"), DoubleAt(0.5), true);
  rotator->SetControlType(style::kLookRotator);
  rotator->Place({s(185), s(10)}, {s(60), s(60)});
  auto* slider = new YVerticalTracker(window.get(), YString("Slider"), DoubleAt(0.75), true);
  slider->Place({s(250), s(10)}, {s(44), s(120)});
  window->LayoutWindow();
  window->ShowWindow();
  return window;
}

YTracker* TrackerOf(YControl& window) {
  for (YControl* child : window.GetChildren())
    if (auto* tracker = dynamic_cast<YTracker*>(child)) return tracker;
  return nullptr;
}

struct SliderControlsGolden : ControlTest {};

TEST_F(SliderControlsGolden, TrackersSwitcherRotatorAndSliderAtScales1And2) {
  for (const std::int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    ValueControlsGoldenStyle golden(scale);
    ASSERT_TRUE(golden.loaded);
    desktop->SetDefaultStyle(&golden);
    std::unique_ptr<YControl> window = BuildWindow(desktop, scale, {100, 100}, kDraggedTracker);
    ASSERT_NE(window, nullptr);
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    GoldenImages::ExpectMatchesGolden(shot, scale == 1 ? "slider_controls" : "slider_controls_2x");
    window.reset();
    desktop->SetDefaultStyle(&style);
  }
}

class X11SliderControls : public X11StyledTest<ValueControlsGoldenStyle> {
 protected:
  X11SliderControls() : X11StyledTest(1) {}
};

TEST_F(X11SliderControls, ATrackerDraggedWithXTestKeepsThePointerOnAFineDragAndPaintsTheGolden) {
  ASSERT_TRUE(style.loaded);
  {
    constexpr YPoint kAt{80, 70};
    std::unique_ptr<YControl> window = BuildWindow(desktop, 1, kAt, 0.9);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShowsUp(*window));
    YTracker* tracker = TrackerOf(*window);
    ASSERT_NE(tracker, nullptr);
    // A press at column 48 of 0..160 puts the handle at 30 %.
    const YPoint press{kAt.x + 10 + 48, kAt.y + 10 + 11};
    input.MovePointer(press.x, press.y);
    input.Sync();
    Settle(100);
    input.Button(1, true);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return tracker->GetDragState() == YTracker::kPositionDrag; }));
    EXPECT_NEAR(tracker->GetValue()->GetNormalized(), 0.3, 1e-9);
    input.Button(1, false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return tracker->GetDragState() == 0; }));

    // Past the double-click time, Ctrl + press, 10 pixels up: 40 fine steps, and the pointer goes
    // back to the press.
    Settle(700);
    input.Key("Control_L", true);
    input.Button(1, true);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return tracker->GetDragState() == YTracker::kFineDrag; }));
    input.MovePointer(press.x, press.y - 10);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return tracker->GetValue()->GetNormalized() > 0.3 + 1e-9; }));
    Settle(100);
    const platform::NativePoint pointer = backend->GetPointerPosition();
    EXPECT_EQ(pointer.x, press.x);
    EXPECT_EQ(pointer.y, press.y);
    input.Button(1, false);
    input.Key("Control_L", false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return tracker->GetDragState() == 0; }));
    EXPECT_NEAR(tracker->GetValue()->GetNormalized(), kDraggedTracker, 1e-9);

    input.MovePointer(kAt.x + 500, kAt.y + 500);
    input.Sync();
    Settle(300);
    window->UpdateWindowNow();
    Settle(100);
    const YSize size = window->GetSize();
    YBitmap screen(size);
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*window)->window.id, YBitmapWriter(screen).Pixels(),
                                          size.width, size.height));
    ExpectScreenMatchesGolden(screen, "slider_controls");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

}  // namespace

}  // namespace slider_controls_golden_test
