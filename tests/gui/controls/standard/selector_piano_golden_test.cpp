#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/standard/YPianoKeyboard.h"
#include "gui/controls/standard/YProgressBar.h"
#include "gui/controls/standard/YSelector.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/standard/TextStyle.h"

namespace selector_piano_golden_test {

// Two octaves of a piano with a marked and a hovered key, a selector of five items and a progress
// bar at 42 %, painted by the software drawer into a golden; the same window in a real X11 window,
// where clicks mark a key and Ctrl with the wheel zooms.
namespace {

constexpr std::int32_t kMetricSelectorGradient = 34;
constexpr std::int32_t kMetricProgressTextAlpha = 46;

// Plain fills stand in for the looks, so the pictures show what the controls draw themselves.
struct GoldenStyle : TextStyle {
  GoldenStyle() : TextStyle(1.0) {
    colors[1] = 0xFFE8F0F8u;
    colors[2] = 0xFFFF9030u;
    colors[3] = 0xFF60A0FFu;
    metrics[style::kMetricValueButtonAlpha] = 200;
    metrics[kMetricSelectorGradient] = 40;
    metrics[kMetricProgressTextAlpha] = 255;
  }
  bool PaintLook(YStyledControl& control, YDrawer& drawer) override {
    const YSize size = control.GetSize();
    const YRect rect{0, 0, size.width - 1, size.height - 1};
    switch (control.GetLookKind()) {
      case style::kLookNoBackground: break;
      case style::kLookSelector: drawer.FillRectangle(rect, 0xFF2C3644u, 1); break;
      case style::kLookProgressBar:
        drawer.FillRectangle(rect, 0xFF202830u, 1);
        drawer.FillRectangle({0, 0, size.width * 42 / 100 - 1, size.height - 1}, 0xFF3C6E50u, 1);
        break;
      default: drawer.FillRectangle(rect, 0xFF161C24u, 1); break;
    }
    return true;
  }
};

struct Window {
  std::unique_ptr<YControl> window;
  YPianoKeyboard* piano = nullptr;
  std::uint8_t* marks = nullptr;
};

Window BuildWindow(YControl* desktop, YPoint at) {
  Window built;
  built.window = std::make_unique<YControl>(desktop, YString("PianoSelector"));
  YControl* window = built.window.get();
  KeepHandPlaced(window);
  window->SetSize({244, 150});
  if (!window->CreateNativeWindow({at.x, at.y, at.x + 244 - 1, at.y + 150 - 1}, false)) return {};
  built.piano = new YPianoKeyboard(window, YString("Piano"), YPianoKeyboard::kZoomer);
  built.piano->Place({10, 8}, {224, 76});
  built.marks = new std::uint8_t[YPianoKeyboard::kKeyCount]();
  built.marks[4] = 1;
  built.piano->SetMarks(built.marks, true);
  auto* selector = new YSelector(window, YString("Selector"), nullptr, false, false);
  for (const char* item : {"Low", "Mid", "High", "Air", "All"}) selector->AddItem(YCaptionRef(YString::FromLatin1(item), 0));
  selector->Place({10, 92}, {224, 22});
  selector->Select(2, false);
  auto* bar = new YProgressBar(window, YString("Progress"));
  bar->SetProgress(42.0);
  bar->Place({10, 120}, {224, 22});
  window->LayoutWindow();
  window->ShowWindow();
  return built;
}

struct SelectorPianoGolden : ControlTest {};

TEST_F(SelectorPianoGolden, TwoOctavesASelectorOfFiveAndAProgressBarAt42Percent) {
  GoldenStyle golden;
  ASSERT_TRUE(golden.loaded);
  desktop->SetDefaultStyle(&golden);
  Window built = BuildWindow(desktop, {100, 100});
  ASSERT_NE(built.window, nullptr);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*built.window, shot));
  // The first paint placed the keys: hover the D sharp of the second octave.
  YInputEvent move = MakeInput(YInputEvent::kMouseMove, 10 + 112 + 30, 8 + 10);
  move.target = built.window.get();
  built.window->DispatchEvent(&move);
  EXPECT_EQ(built.piano->GetHoveredKey(), 15);
  ASSERT_TRUE(system->TakeScreenshot(*built.window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "selector_piano");
  built.window.reset();
  desktop->SetDefaultStyle(&style);
}

using X11PianoKeyboard = X11StyledTest<GoldenStyle>;

TEST_F(X11PianoKeyboard, XTestClicksMarkAKeyControlWheelZoomsAndTheScreenShowsTheGolden) {
  ASSERT_TRUE(style.loaded);
  {
    constexpr YPoint kAt{90, 60};
    Window built = BuildWindow(desktop, kAt);
    ASSERT_NE(built.window, nullptr);
    YPianoKeyboard* piano = built.piano;
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return system->IsWindowVisible(*built.window); }));
    // The shown keyboard paints on every update, so its keys exist once the window has painted.
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !piano->GetUpperRects().empty(); }));
    const auto screen = [&](YPoint inWindow) { return YPoint{kAt.x + inWindow.x, kAt.y + inWindow.y}; };
    const auto click = [&](YPoint inWindow) {
      const YPoint at = screen(inWindow);
      input.MovePointer(at.x, at.y);
      input.Sync();
      Settle(50);
      input.Click(1);
      input.Sync();
    };
    // G of the first octave, low in its white part: marked, then unmarked again.
    const YPoint g{10 + 70, 8 + 50};
    click(g);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return built.marks[7] != 0; }));
    click(g);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return built.marks[7] == 0; }));
    EXPECT_EQ(built.marks[4], 1);

    // Ctrl with the wheel forward zooms in, backward out again.
    input.Key("Control_L", true);
    input.Sync();
    input.Click(4);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return piano->GetZoom() == 2; }));
    input.Click(5);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return piano->GetZoom() == 1; }));
    input.Key("Control_L", false);
    input.Sync();
    piano->ScrollTo(0);

    // The pointer on the second octave's D sharp, as in the style.
    const YPoint hover = screen({10 + 112 + 30, 8 + 10});
    input.MovePointer(hover.x, hover.y);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return piano->GetHoveredKey() == 15; }));
    Settle(200);
    built.window->UpdateWindowNow();
    Settle(100);
    const YSize size = built.window->GetSize();
    YBitmap shot(size);
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(*built.window)->window.id,
                                          YBitmapWriter(shot).Pixels(), size.width, size.height));
    ExpectScreenMatchesGolden(shot, "selector_piano");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

}  // namespace

}  // namespace selector_piano_golden_test
