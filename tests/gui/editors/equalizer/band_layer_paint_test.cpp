/*
 * Paints an equalizer band layer and checks what reaches the drawer. The fixture supplies the
 * layer and its editor; a test adds bands, paints into a LayerRecorder and reads back the
 * rectangles, circle centres and circle colours it kept in paint order. The recorder also answers
 * the style queries, so a test can vary colour and point alpha. Two tests compare pixels with
 * golden images instead: one for the ring mask, one for a whole window with three bands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/BandLayerFixtures.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "support/GoldenImages.h"

namespace {

// Counts what a paint draws; style queries answer fixed values.
struct LayerRecorder : RecordingDrawer {
  YRect GetClipRect() override { return clip; }
  std::uint32_t GetStyleColor(std::int32_t) override { return styleColor; }
  std::int32_t GetStyleMetric(std::int32_t index) override { return index == 41 ? pointAlpha : index == 42 ? 128 : 0; }
  void FillRectangle(const YRect& rect, std::uint32_t color, std::int32_t mode) override {
    fills.push_back(rect);
    RecordingDrawer::FillRectangle(rect, color, mode);
  }
  void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
    circles.push_back(centre);
    circleColors.push_back(color);
    RecordingDrawer::FillCircle(centre, radius, color, mode);
  }
  // Handle ticks: rectangles taller than wide (width handles) or wider than tall (gain handles),
  // away from the guide lines.
  std::int32_t CountTicks(bool vertical) const {
    return std::int32_t(std::count_if(fills.begin(), fills.end(), [&](const YRect& r) {
      // Rectangle edges are inclusive, hence the + 1: left 10 and right 11 make a width of 2.
      const std::int32_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
      return vertical ? (w == 2 && h == 6) : (w == 6 && h == 2);
    }));
  }
  std::vector<YRect> fills;
  std::vector<YPoint> circles;
  std::vector<std::uint32_t> circleColors;
  // What the style answers; a drawer without a style answers 0 for both.
  std::uint32_t styleColor = 0xFFC0C0C0;
  std::int32_t pointAlpha = 255;
};

TEST_F(BandLayerTest, HandlesFollowTheFlagsAndTheDragReadoutNamesWhatIsShown) {
  YEqBand& band = AddBand(3.0, 0.0);
  band.DynamicsPart = {true, 6.0};
  struct Row {
    std::uint8_t handleFlags;
    std::int32_t widthTicks, gainTicks;
    const char* readout;
  };
  // Clearing bit 0 (0x3E) takes away both gain ticks and the dynamic gain line; clearing bits 1 to
  // 3 (0x31) takes away both width ticks and the Q line. A signed flag leaves one tick of its pair
  // and does not change the readout.
  for (const Row& row : {Row{0x3F, 2, 2, "3.00, 0.00\\u000AQ 0.71\\u000ADynamic gain +6.00 dB"},
                         Row{0x3E, 2, 0, "3.00, 0.00\\u000AQ 0.71"},
                         Row{0x3F | YEqBandLayer::kSignedDynamicGain, 2, 1, "3.00, 0.00\\u000AQ 0.71\\u000ADynamic gain +6.00 dB"},
                         Row{0x3F | YEqBandLayer::kSignedWidth, 1, 2, "3.00, 0.00\\u000AQ 0.71\\u000ADynamic gain +6.00 dB"},
                         Row{0x31, 0, 2, "3.00, 0.00\\u000ADynamic gain +6.00 dB"}}) {
    layer.HandleFlags = row.handleFlags;
    LayerRecorder drawer;
    drawer.clip = {0, 0, 399, 299};
    layer.Paint(*editor, drawer);
    EXPECT_EQ(drawer.CountTicks(true), row.widthTicks) << int(row.handleFlags);
    EXPECT_EQ(drawer.CountTicks(false), row.gainTicks) << int(row.handleFlags);
    // Painting rounds where the hit tests truncate.
    YPoint rounded;
    ASSERT_TRUE(layer.BandPixel(0, true, rounded));
    // This count has to come before the second paint below, which adds to the same recorder.
    ASSERT_EQ(drawer.circles.size(), 1u);
    EXPECT_EQ(drawer.circles[0], rounded);
    // While pointer 0 drags the band the readout becomes the graph's hint.
    layer.Pointers[0].draggedBand = 0;
    layer.Paint(*editor, drawer);
    EXPECT_EQ(Printable(editor->HoverHintText), row.readout) << int(row.handleFlags);
    EXPECT_EQ(editor->MousePos, rounded);
    // Ends the drag and empties the hint, so the next row starts undragged and cannot pass on this
    // row's text.
    layer.Pointers[0].Reset();
    editor->HoverHintText = YString();
  }
  // Without bands nothing is drawn.
  layer.Bands.Bands.clear();
  LayerRecorder drawer;
  layer.Paint(*editor, drawer);
  EXPECT_TRUE(drawer.calls.empty());
}

TEST_F(BandLayerTest, PaletteEntriesRepeatAfterTenAndAOnePixelPlotDrawsNothing) {
  for (std::int32_t i = 0; i < 12; ++i) AddBand(2.0 + i * 0.2, 0.0);
  LayerRecorder drawer;
  drawer.clip = {0, 0, 399, 299};
  layer.Paint(*editor, drawer);
  EXPECT_EQ(drawer.circles.size(), 12u);
  editor->PlotRect = {50, 50, 50, 50};
  // Passes the new plot rectangle to the layer before the paint and the hit test that depend on
  // it. With inclusive edges, 50 to 50 is one pixel.
  layer.UpdateMapping(*editor);
  LayerRecorder flat;
  flat.clip = {0, 0, 399, 299};
  layer.Paint(*editor, flat);
  EXPECT_TRUE(flat.circles.empty());
  EXPECT_EQ(layer.HitBand({50, 50}), -1);
}

// A node shows whatever the style says: without a style (every colour and metric 0), with a style
// whose point alpha is 0 or out of range, enabled or not.
TEST_F(BandLayerTest, ANodeAlwaysShowsOpaqueEnoughAndBright) {
  AddBand(2.5, 6.0);
  AddBand(3.5, -6.0, 0, false);
  struct Row {
    const char* style;
    std::uint32_t color;
    std::int32_t pointAlpha;
  };
  // The alphas probe below, at the bottom of and above the range 0 to 255. The last row puts the
  // faintness in the colour's own top byte (0x01) while the point alpha is full.
  const Row rows[] = {{"none", 0, 0},         {"point alpha 0", 0xFFC0C0C0, 0}, {"point alpha -5", 0xFFC0C0C0, -5},
                      {"point alpha 999", 0xFFC0C0C0, 999}, {"faint colour", 0x01C0C0C0, 255}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    LayerRecorder drawer;
    drawer.clip = {0, 0, 399, 299};
    drawer.styleColor = row.color;
    drawer.pointAlpha = row.pointAlpha;
    layer.Paint(*editor, drawer);
    ASSERT_EQ(drawer.circleColors.size(), 2u);
    // Painted last band first: the disabled band, then the enabled one.
    const std::uint32_t disabled = drawer.circleColors[0], enabled = drawer.circleColors[1];
    EXPECT_GE(enabled >> 24, 160u) << std::hex << enabled;
    EXPECT_GE(disabled >> 24, 32u) << std::hex << disabled;
    EXPECT_LT(disabled >> 24, enabled >> 24) << std::hex << disabled;
    // Alpha alone would let an opaque black node through, so the strongest of red, green and blue
    // must reach 150 too; 0xFFC0C0C0 itself would give 192.
    const std::uint32_t brightest = std::max({(enabled >> 16) & 0xFF, (enabled >> 8) & 0xFF, enabled & 0xFF});
    EXPECT_GE(brightest, 150u) << std::hex << enabled;
  }
}

TEST(BandRingMask, TheRingForRadiusEightIsAThirtyThreePixelSquareWithAClearMiddle) {
  YEqBandLayer layer;
  const YAlphaMask& mask = layer.GetRingMask(16, 8);
  ASSERT_EQ(mask.GetWidth(), 33);
  ASSERT_EQ(mask.GetHeight(), 33);
  const std::uint8_t* bytes = mask.GetCoverage();
  // Coverage is one byte per pixel, row after row without padding: (28, 16) is byte 16 * 33 + 28 =
  // 556.
  const auto at = [&](std::int32_t x, std::int32_t y) { return bytes[y * 33 + x]; };
  EXPECT_EQ(at(16, 16), 0);
  EXPECT_EQ(at(16 + 12, 16), 255);
  EXPECT_EQ(at(0, 0), 0);
  YBitmap picture;
  picture.SetSize({33, 33});
  for (std::int32_t y = 0; y < 33; ++y)
    for (std::int32_t x = 0; x < 33; ++x) picture.SetPixel(x, y, 0xFF000000u | at(x, y) * 0x010101u);
  GoldenImages::ExpectMatchesGolden(picture, "band_ring_mask_r8");
  // Asked again for the same size, the mask is not rebuilt.
  EXPECT_EQ(&layer.GetRingMask(16, 8), &mask);
  EXPECT_EQ(layer.GetRingMask(16, 8).GetCoverage(), bytes);
}

struct BandLayerGolden : BandLayerTest {
  void SetUp() override {
    BandLayerTest::SetUp();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so nothing is painted
    // with a style that did not load.
    ASSERT_TRUE(golden.loaded);
  }
  GraphGoldenStyle golden;
};

TEST_F(BandLayerGolden, DynamicsDisabledAndSelectedBandsWithARubberBand) {
  desktop->SetDefaultStyle(&golden);
  std::unique_ptr<YControl> window = MakeGoldenWindow("BandLayer", {400, 300});
  ASSERT_NE(window, nullptr);
  auto* graph = new YGraphEditor(window.get(), YString::Literal("Graph"));
  YEqBandLayer bands;
  bands.Bands.MinX = 1.3010299956639813;
  bands.Bands.MaxX = 4.301029995663981;
  bands.Bands.MinY = -24;
  bands.Bands.MaxY = 24;
  bands.HandleFlags |= YEqBandLayer::kSignedDynamicGain;
  YEqBand& dynamic = bands.Bands.Add(std::make_unique<YEqBand>());
  dynamic.X = 2.3, dynamic.Y = 6.0;
  dynamic.DynamicsPart = {true, -9.0};
  YEqBand& disabled = bands.Bands.Add(std::make_unique<YEqBand>());
  disabled.X = 3.0, disabled.Y = -8.0, disabled.Enabled = false;
  YEqBand& selected = bands.Bands.Add(std::make_unique<YEqBand>());
  selected.X = 3.7, selected.Y = 2.0, selected.Type = 2, selected.Selected = true;
  bands.Pointers[0].rubberBand = true;
  // Two opposite corners as x, y, x, y. The selected band at (3.7, 2.0) lies inside, since 3.4 <
  // 3.7 < 4.1 and -4 < 2 < 12; the bands at 2.3 and 3.0 lie to the left.
  bands.RubberBand[0] = 3.4, bands.RubberBand[1] = 12.0, bands.RubberBand[2] = 4.1, bands.RubberBand[3] = -4.0;
  graph->AddGraph(bands, true);
  ExpectFilledWindowMatchesGolden(*window, "band_layer_three_bands");
  // Puts the fixture's style back while golden still exists: golden belongs to the derived fixture
  // and is destroyed before the base's members.
  desktop->SetDefaultStyle(&style);
}

}  // namespace
