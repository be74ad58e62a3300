/*
 * Compares one window with one stored picture on two routes. BuildWindow lays out a knob, a button
 * and a switch from generated images, so both tests get the same layout and differ in their
 * starting values. The headless test passes the final values straight in. The X11 test starts at
 * 0.5 and index 0 and gets there by pointer input, pumping messages until the control shows the
 * effect of a step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gui/binding/skinned/YSkinnedKnob.h"
#include "gui/binding/skinned/YSkinnedKnobButton.h"
#include "gui/binding/skinned/YSkinnedSwitch.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"

// A window of a skinned knob, knob button and switch: painted headless into the golden at the
// values a drag and a click give, and driven with XTest in a real X11 window to the same picture.
namespace {

// The headless picture is painted at this value and the X11 drag has to reach it within 1e-9, so a
// change to the drag's moves must be matched here and in the golden.
constexpr double kDraggedKnob = 0.54;

// Draws a strip of 32 dial frames of 64 x 64, a disc of radius 30 that fills from the bottom. y /
// 64 is the frame and y % 64 the row in it: frame 0 lights nothing, frame 16 lights the rows from
// 64 - 1024 / 31 = 31 down, and frame 31 the whole disc.
std::uint32_t DialPixel(std::int32_t x, std::int32_t y) {
  const double dx = x - 31.5;
  const double dy = (y % 64) - 31.5;
  if (dx * dx + dy * dy > 900.0) return 0xFF101418u;
  return (y % 64) >= 64 - 64 * (y / 64) / 31 ? 0xFFF0A030u : 0xFF303A48u;
}

void AddImages(FakeSkin& skin) {
  skin.Add("dial", 64, 64 * 32, DialPixel);
  skin.Add("button", 40, 60, [](std::int32_t, std::int32_t y) { return y < 30 ? 0xFF506070u : 0xFFA0B0C0u; });
  skin.Add("toggle", 50, 40, [](std::int32_t x, std::int32_t y) {
    const bool on = y >= 20;
    return (on ? x >= 25 : x < 25) ? 0xFF40D0E0u : 0xFF283038u;
  });
}

struct SkinnedWindow {
  // Null when the native window could not be created; the tests check it before they use the plain
  // pointers below.
  std::unique_ptr<YControl> window;
  YSkinnedKnob* knob = nullptr;
  YSkinnedSwitch* toggle = nullptr;
};

SkinnedWindow BuildWindow(YControl* desktop, FakeSkin& skin, YPoint at, double knobValue, std::int32_t switchIndex) {
  SkinnedWindow built;
  built.window = std::make_unique<YControl>(desktop, YString("Skinned"));
  YControl* window = built.window.get();
  KeepHandPlaced(window);
  window->SetSize({200, 80});
  if (!window->CreateNativeWindow({at.x, at.y, at.x + 199, at.y + 79}, false)) return {};
  auto* value = new YDoubleValue();
  value->SetNormalized(knobValue);
  built.knob = new YSkinnedKnob(window, YString("Knob"), value, true);
  ControlNode knobNode;
  knobNode.Text("image", "dial");
  built.knob->ReadTemplate(*knobNode, skin.repository);
  built.knob->Place({8, 8}, built.knob->GetSize());
  auto* button = new YSkinnedKnobButton(window, YString("Button"));
  ControlNode buttonNode;
  buttonNode.Text("image", "button");
  button->ReadTemplate(*buttonNode, skin.repository);
  button->Place({80, 8}, button->GetSize());
  auto* states = new YIntValue();
  // The range comes first, then UpdateSteps, then the index, since the index counts steps within
  // that range.
  states->Min = 0;
  states->Max = 1;
  states->UpdateSteps();
  states->SetIndex(switchIndex);
  built.toggle = new YSkinnedSwitch(window, YString("Switch"), states, true);
  ControlNode switchNode;
  switchNode.Text("image", "toggle").Int("count", 2);
  built.toggle->ReadTemplate(*switchNode, skin.repository);
  built.toggle->Place({136, 8}, built.toggle->GetSize());
  window->LayoutWindow();
  window->ShowWindow();
  return built;
}

struct SkinnedWindowGolden : ControlTest {};

TEST_F(SkinnedWindowGolden, KnobButtonAndSwitch) {
  FakeSkin skin;
  AddImages(skin);
  SkinnedWindow built = BuildWindow(desktop, skin, {100, 100}, kDraggedKnob, 1);
  ASSERT_NE(built.window, nullptr);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*built.window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "skinned_window");
}

using X11SkinnedControls = X11StyledTest<TestStyle>;

TEST_F(X11SkinnedControls, AKnobDraggedAndASwitchClickedPaintTheGolden) {
  {
    FakeSkin skin;
    AddImages(skin);
    constexpr YPoint kAt{80, 70};
    SkinnedWindow built = BuildWindow(desktop, skin, kAt, 0.5, 0);
    ASSERT_NE(built.window, nullptr);
    YControl& window = *built.window;
    ASSERT_TRUE(ShowsUp(window));
    // Up 10 pixels from the knob's centre in two moves.
    const YPoint centre{kAt.x + 40, kAt.y + 40};
    input.MovePointer(centre.x, centre.y);
    input.Sync();
    Settle(100);
    input.Button(1, true);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return built.knob->IsDragging(); }));
    input.MovePointer(centre.x, centre.y - 4);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return built.knob->GetValue()->GetNormalized() > 0.5; }));
    Settle(100);
    input.MovePointer(centre.x, centre.y - 6);
    input.Sync();
    // The limit is 0.53 and not 0.5, because the first move has already passed 0.5 and this wait
    // is for the second.
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return built.knob->GetValue()->GetNormalized() > 0.53; }));
    input.Button(1, false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !built.knob->IsDragging(); }));
    EXPECT_NEAR(built.knob->GetValue()->GetNormalized(), kDraggedKnob, 1e-9);
    // A click on the switch turns it on.
    input.MovePointer(kAt.x + 160, kAt.y + 18);
    input.Sync();
    Settle(100);
    input.Button(1, true);
    input.Button(1, false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return built.toggle->GetValue()->GetNormalized() == 1.0; }));
    // Takes the pointer well off the 200 x 80 window before the pixels are read.
    input.MovePointer(kAt.x + 500, kAt.y + 500);
    input.Sync();
    Settle(300);
    window.UpdateWindowNow();
    Settle(100);
    const YSize size = window.GetSize();
    // The bitmap has to match the window's size, because the read below fills width x height
    // pixels into it.
    YBitmap screen(size);
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(window)->window.id, YBitmapWriter(screen).Pixels(),
                                          size.width, size.height));
    ExpectScreenMatchesGolden(screen, "skinned_window");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

}  // namespace
