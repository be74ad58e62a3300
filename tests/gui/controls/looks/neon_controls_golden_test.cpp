#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YKnob.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YTracker.h"
#include "gui/controls/standard/YVerticalTracker.h"
#include "support/GoldenImages.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/styles/StyleTestSupport.h"
#include "values/YDoubleValue.h"

// The standard controls painted by the "Neon" style through the window's paint walk: a panel, a
// button, a checked box, a tracker at 0.25, a knob at 0.75, a vertical tracker and a scroll bar.
namespace {

YDoubleValue* ValueAt(double position) {
  auto* value = new YDoubleValue();
  value->SetNormalized(position);
  return value;
}

class NeonControlsGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
  }
  void TearDown() override {
    ControlTest::TearDown();
    neon.reset();
    StopStyleFonts();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> neon;
};

TEST_F(NeonControlsGolden, TheStandardControlsInTheNeonStyle) {
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  neon = ReadStyle(library);
  desktop->SetDefaultStyle(neon.get());
  auto window = std::make_unique<YControl>(desktop, YString("NeonControls"));
  window->SetControlType(style::kLookWindow);
  KeepHandPlaced(window.get());
  window->SetSize({340, 170});
  ASSERT_TRUE(window->CreateNativeWindow({100, 100, 439, 269}, false));
  auto* panel = new YPanel(window.get(), YString("Panel"), true);
  panel->Place({8, 8}, {116, 72});
  auto* button = new YButton(panel, YString("Button"), YCaptionRef(YString("Apply"), YCaption::kSingleLineCentred));
  button->Place({8, 8}, {100, 24});
  std::int8_t checked = 1;
  auto* box = new YCheckBox(panel, YString("Box"), YCaptionRef(YString("Bypass"), 0), YBoolRef::Shared(&checked));
  box->Place({8, 40}, {100, 22});
  auto* tracker = new YTracker(window.get(), YString("Tracker"), ValueAt(0.25), true);
  tracker->Place({8, 90}, {160, 20});
  auto* knob = new YKnob(window.get(), YString("Knob"), ValueAt(0.75), true);
  knob->SetLabel(YCaptionRef(YString("Gain"), 0));
  knob->Place({132, 8}, {128, 72});
  auto* vertical = new YVerticalTracker(window.get(), YString("Vertical"), ValueAt(0.6), true);
  vertical->Place({276, 8}, {52, 120});
  auto* bar = new YScrollBar(window.get(), YString("Bar"), 1, 0, 100, 30, 25);
  bar->Place({8, 130}, {180, 16});
  window->LayoutWindow();
  window->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "neon_standard_controls");
  window.reset();
  desktop->SetDefaultStyle(&style);
}

// A captioned window 200 x 120 with Minimize, Maximize and Close, at scale 1 and at 1.5 (144 dpi):
// the caption strip, its text in the placeholder and the buttons at the row's right end.
TEST_F(NeonControlsGolden, ACaptionedWindowAtScaleOneAndOneAndAHalf) {
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  // The caption buttons' standard icons come from the built-in style's resources.
  StoreBuiltInStyle(library);
  neon = ReadStyle(library);
  desktop->SetDefaultStyle(neon.get());
  struct Case {
    double dpi;
    const char* golden;
  };
  for (const Case& c : {Case{96.0, "neon_captioned_window"}, Case{144.0, "neon_captioned_window_150"}}) {
    SCOPED_TRACE(c.golden);
    backend->SetSystemDpi(96.0);
    auto window = std::make_unique<YControl>(desktop, YString("Captioned"));
    window->SetControlType(style::kLookWindow);
    window->SetCaption("Kelvory", 2);
    KeepHandPlaced(window.get());
    window->SetSize({200, 120});
    ASSERT_TRUE(window->CreateNativeWindow({100, 100, 299, 219}, false));
    window->SetFlag(flags::kGrowToMinimal, false);
    window->LayoutWindow();
    // The monitor's scale changes under the window: the next layout rescales it.
    backend->SetSystemDpi(c.dpi);
    window->SetFlag(flags::kMinimalSizesValid, false);
    window->LayoutWindow();
    window->ShowWindow();
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*window, shot));
    GoldenImages::ExpectMatchesGolden(shot, c.golden);
  }
  backend->SetSystemDpi(96.0);
  desktop->SetDefaultStyle(&style);
  GetResourceStore().Clear();
}

}  // namespace
