#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/standard/TextStyle.h"
#include "gui/editors/modulators/PlotOwner.h"
#include "gui/editors/modulators/YHarmonicBarsDisplay.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/StringPrinting.h"

// The harmonic bars: the octave bands and their upright labels with the label cache, the colours,
// which bars a drag sets, the fine drag, the right-button reset and the end of a gesture.
namespace harmonic_bars_display_test {
namespace {

// Bar colour 0xC8102030, highlight 0x80FFFFFF and a font.
struct BarsDrawer : RecordingDrawer {
  explicit BarsDrawer(double scale = 1.0) : fonts(scale) { clip = {0, 0, 399, 299}; }
  const YFont* GetStyleFont(std::int32_t index) override {
    RecordingDrawer::GetStyleFont(index);
    return index == 0 ? &fonts.font : nullptr;
  }
  std::uint32_t GetStyleColor(std::int32_t index) override {
    RecordingDrawer::GetStyleColor(index);
    return index == 1 ? 0xC8102030u : index == 4 ? 0x80FFFFFFu : 0xFF000000u;
  }
  std::vector<std::string> Calls(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.rfind(start + " ", 0) == 0) found.push_back(call);
    return found;
  }
  // The label masks drawn, in the label colour.
  std::size_t Labels() const {
    std::size_t found = 0;
    for (const std::string& call : calls)
      found += call.rfind("AlphaMaskByValue ", 0) == 0 && call.find("0xacffffff") != std::string::npos;
    return found;
  }
  TextStyle fonts;
};

struct BarChanges : YTrackedObject {
  std::vector<std::int32_t> bars;
  std::int32_t OnChanged(YBarChange& change) { return bars.push_back(change.bar), 0; }
};

class HarmonicBarsTest : public testing::Test {
 protected:
  HarmonicBarsTest() {
    std::fill(std::begin(values), std::end(values), 0.5f);
    // 320 pixels: 32 bars of 10 pixels; value v at row 200 − 200 v.
    owner.plot = {0, 0, 320, 200};
    display.Values = values;
    display.Count = &count;
    display.Changed.AddHandler(&changes, &BarChanges::OnChanged);
  }
  bool Send(std::int32_t type, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0, std::int32_t pointer = 0) {
    YInputEvent event = MakeInput(type, x, y, modifiers);
    event.touchSlot = pointer;
    return display.OnEvent(owner, event);
  }
  PlotOwner owner;
  float values[256];
  std::int32_t count = 32;
  YHarmonicBarsDisplay display;
  BarChanges changes;
};

TEST(HarmonicBarsLabels, OctaveHarmonicsAreNamedAndLabelsContrastWithTheirBar) {
  struct Label {
    std::int32_t bar;
    const char* text;
  };
  for (const Label& row : {Label{0, "Fundamental"}, Label{1, "+1 oct"}, Label{2, ""}, Label{3, "+2 oct"},
                           Label{7, "+3 oct"}, Label{8, ""}, Label{127, "+7 oct"}, Label{254, ""}, Label{255, "+8 oct"}, Label{-1, ""}}) {
    EXPECT_EQ(Printable(YHarmonicBarsDisplay::GetOctaveLabel(row.bar)), row.text) << row.bar;
  }
  // Luminance (19595 R + 38469 G + 7471 B) >> 16 from 128 up is light: grey 0x80 gives 127.
  struct Colour {
    std::uint32_t bar;
    std::uint32_t label;
  };
  for (const Colour& row : {Colour{0xC8FFFFFF, 0xC8000000}, Colour{0xC8000000, 0xC8FFFFFF},
                            Colour{0xFF00FF00, 0xFF000000}, Colour{0xFFFF0000, 0xFFFFFFFF},
                            Colour{0x40808080, 0x40FFFFFF}, Colour{0x40818181, 0x40000000}}) {
    EXPECT_EQ(YHarmonicBarsDisplay::GetLabelColor(row.bar), row.label) << std::hex << row.bar;
  }
}

TEST_F(HarmonicBarsTest, OctaveBarsStandOnABandWithALabelRenderedOnce) {
  count = 8;  // 40 pixels a bar
  values[1] = 1.0f, values[2] = 0.0f;
  BarsDrawer drawer;
  display.Paint(owner, drawer);
  // Bar alpha (201 × 220) >> 8 = 0xAC; octaves mixed towards the highlight by (128 × 70 + 70) >> 8
  // = 35 / 256; bands at alpha (128 × 100 + 100) >> 8 = 0x32. Bars inset by a pixel, from row 200.
  const std::vector<std::string> fills = drawer.Calls("FillRectangle");
  const std::vector<std::string> expected = {
      "FillRectangle (0,0,39,200) 0x32ffffff 1",    "FillRectangle (1,100,38,200) 0xac303e4c 1",
      "FillRectangle (40,0,79,200) 0x32ffffff 1",   "FillRectangle (41,0,78,200) 0xac303e4c 1",
      "FillRectangle (81,200,118,200) 0xac102030 1", "FillRectangle (120,0,159,200) 0x32ffffff 1",
      "FillRectangle (121,100,158,200) 0xac303e4c 1", "FillRectangle (161,100,198,200) 0xac102030 1",
      "FillRectangle (201,100,238,200) 0xac102030 1", "FillRectangle (241,100,278,200) 0xac102030 1",
      "FillRectangle (280,0,319,200) 0x32ffffff 1",  "FillRectangle (281,100,318,200) 0xac303e4c 1"};
  EXPECT_EQ(fills, expected);
  // White over the dark octave colour, one label for each of bars 0, 1, 3 and 7.
  EXPECT_EQ(drawer.Labels(), 4u);
  EXPECT_EQ(display.GetCachedLabelCount(), 4);
  EXPECT_EQ(display.GetLabelCache().GetBucketCount(), 32);
  EXPECT_EQ(display.GetLabelRenderCount(), 4);
  // The clip is the plot's while painting and the caller's afterwards.
  EXPECT_EQ(drawer.clip, (YRect{0, 0, 399, 299}));
  EXPECT_EQ(drawer.Calls("SetClipRect").front(), "SetClipRect (0,0,320,200)");

  // A second paint and a smaller count draw the cached masks again.
  BarsDrawer again;
  display.Paint(owner, again);
  count = 4;
  display.Paint(owner, again);
  EXPECT_EQ(again.Labels(), 7u);
  EXPECT_EQ(display.GetLabelRenderCount(), 4);
}

// A stored count past 256 is read as 256; bars under one pixel draw nothing.
// A zoomed style brings a larger font: the cached labels are rendered again in it.
TEST_F(HarmonicBarsTest, LabelsAreRenderedAgainInAFontOfAnotherSize) {
  count = 8;
  BarsDrawer unscaled;
  display.Paint(owner, unscaled);
  const std::int32_t unscaledWidth = display.GetLabelCache().Find(0)->GetWidth();
  BarsDrawer zoomed(2.0);
  display.Paint(owner, zoomed);
  EXPECT_EQ(display.GetLabelRenderCount(), 8);
  EXPECT_EQ(display.GetCachedLabelCount(), 4);
  EXPECT_GT(display.GetLabelCache().Find(0)->GetWidth(), unscaledWidth * 3 / 2);
  display.Paint(owner, zoomed);
  EXPECT_EQ(display.GetLabelRenderCount(), 8);
}

TEST_F(HarmonicBarsTest, TheCountIsReadWithinItsStorageAndBarsNeedAPixel) {
  struct Row {
    std::int32_t count;
    std::int32_t width;
    std::size_t fills;  // bars and octave bands
  };
  for (const Row& row : {Row{256, 200, 0}, Row{256, 256, 256 + 9}, Row{300, 320, 256 + 9}, Row{0, 320, 0},
                         Row{-4, 320, 0}, Row{3, 320, 3 + 2}}) {
    SCOPED_TRACE(std::to_string(row.count) + " on " + std::to_string(row.width));
    count = row.count;
    owner.plot = {0, 0, row.width, 200};
    BarsDrawer drawer;
    display.Paint(owner, drawer);
    EXPECT_EQ(drawer.Calls("FillRectangle").size(), row.fills);
  }
  // The last pixel of a count past 256 is over bar 255; no count takes no input.
  count = 300;
  EXPECT_TRUE(Send(YInputEvent::kLeftDown, 319, 0));
  EXPECT_EQ(changes.bars, std::vector<std::int32_t>{255});
  EXPECT_EQ(values[255], 1.0f);
  Send(YInputEvent::kLeftUp, 319, 0);
  count = 0;
  EXPECT_FALSE(Send(YInputEvent::kLeftDown, 10, 0));
  EXPECT_FALSE(Send(YInputEvent::kMouseMove, 20, 0));
  // A focus loss while there are no bars still ends a drag begun before.
  count = 32;
  EXPECT_TRUE(Send(YInputEvent::kLeftDown, 10, 0));
  count = 0;
  Send(YInputEvent::kFocusLost, 0, 0);
  count = 32;
  EXPECT_FALSE(Send(YInputEvent::kMouseMove, 20, 0));
}

// A range of nothing maps every value onto the base row: the bars lie flat.
TEST_F(HarmonicBarsTest, AnEmptyRangePaintsFlatBars) {
  count = 2;
  display.MinValue = display.MaxValue = 0.5;
  BarsDrawer drawer;
  display.Paint(owner, drawer);
  const std::vector<std::string> expected = {"FillRectangle (0,0,159,200) 0x32ffffff 1",
                                             "FillRectangle (1,200,158,200) 0xac303e4c 1",
                                             "FillRectangle (160,0,319,200) 0x32ffffff 1",
                                             "FillRectangle (161,200,318,200) 0xac303e4c 1"};
  EXPECT_EQ(drawer.Calls("FillRectangle"), expected);
}

TEST_F(HarmonicBarsTest, ADragSetsEveryBarPassedAndCtrlTunesTheFirstBarOnly) {
  // From the third bar to the tenth at a quarter from the top.
  EXPECT_TRUE(Send(YInputEvent::kLeftDown, 25, 50));
  EXPECT_EQ(display.GetCursorShape(owner, {}), kCursorPen);
  for (std::int32_t x = 35; x <= 95; x += 10) EXPECT_TRUE(Send(YInputEvent::kMouseMove, x, 50));
  EXPECT_TRUE(Send(YInputEvent::kLeftUp, 95, 50));
  EXPECT_FALSE(Send(YInputEvent::kLeftUp, 95, 50));
  EXPECT_EQ(changes.bars, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
  for (std::int32_t i = 0; i < 12; ++i) EXPECT_EQ(values[i], i >= 2 && i <= 9 ? 0.75f : 0.5f) << i;
  EXPECT_EQ(display.GetCursorShape(owner, {}), -1);

  // Ctrl from the start: the bar first reached moves a thousandth of the range a pixel upwards,
  // and the pointer goes back to the anchor.
  changes.bars.clear();
  EXPECT_TRUE(Send(YInputEvent::kLeftDown, 115, 100, YInputEvent::kControl));
  EXPECT_TRUE(changes.bars.empty());
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 195, 90, YInputEvent::kControl));
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 175, 105, YInputEvent::kControl));
  EXPECT_EQ(changes.bars, (std::vector<std::int32_t>{11, 11}));
  EXPECT_NEAR(values[11], 0.505, 1e-6);
  EXPECT_EQ(values[19], 0.5f);
  EXPECT_EQ(owner.warps, (std::vector<YPoint>{{115, 100}, {115, 100}}));
  // Losing the focus ends the drag: the next move is not handled.
  EXPECT_FALSE(Send(YInputEvent::kFocusLost, 0, 0));
  EXPECT_FALSE(Send(YInputEvent::kMouseMove, 115, 50));
  EXPECT_EQ(changes.bars.size(), 2u);
  // Pointers past the sixteen kept are not ours.
  EXPECT_FALSE(Send(YInputEvent::kLeftDown, 15, 0, 0, 16));
  EXPECT_FALSE(Send(YInputEvent::kLeftDown, 15, 0, 0, -1));
  EXPECT_EQ(values[1], 0.5f);
}

TEST_F(HarmonicBarsTest, CtrlAndTheRightButtonResetTheBarUnderThePointer) {
  EXPECT_TRUE(Send(YInputEvent::kRightDown, 45, 0, YInputEvent::kControl));
  EXPECT_EQ(values[4], 0.0f);
  // Dragging on resets the bars passed.
  EXPECT_TRUE(Send(YInputEvent::kMouseMove, 65, 0, YInputEvent::kControl));
  EXPECT_TRUE(Send(YInputEvent::kRightUp, 65, 0, YInputEvent::kControl));
  EXPECT_FALSE(Send(YInputEvent::kMouseMove, 85, 0, YInputEvent::kControl));
  EXPECT_EQ(changes.bars, (std::vector<std::int32_t>{4, 6}));
  EXPECT_EQ(values[5], 0.5f);
  EXPECT_EQ(values[8], 0.5f);
  display.ResetBar(owner, 9);
  display.ResetBar(owner, 32);
  EXPECT_EQ(values[9], 0.0f);
  EXPECT_EQ(changes.bars.back(), 9);
}

}  // namespace
}  // namespace harmonic_bars_display_test
