#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/kernels/ApplyTransformMode.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/editors/modulators/GoldenStyleFixture.h"
#include "gui/editors/graph/GraphGoldenStyle.h"
#include "gui/controls/standard/TextStyle.h"
#include "gui/editors/modulators/YSignalGeneratorViewer.h"
#include "gui/windows/CursorKinds.h"
#include "modulation/generator/YSignalGenerator.h"
#include "tests/support/RecordingDrawer.h"
#include "tests/support/StringPrinting.h"

// The waveform viewer: what it paints at the edges of its size, where its marker stands, its depth
// text, and the phase gestures: an endless drag, the wheel and the double click.
namespace signal_generator_viewer_test {
namespace {

constexpr std::uint32_t kShape = 0xC8336699;

// Records as RecordingDrawer does, with a shape colour of alpha 200, a font, and the curve's
// points kept.
struct ViewerDrawer : RecordingDrawer {
  const YFont* GetStyleFont(std::int32_t index) override {
    RecordingDrawer::GetStyleFont(index);
    return index == 0 ? &fonts.font : nullptr;
  }
  std::uint32_t GetStyleColor(std::int32_t index) override {
    RecordingDrawer::GetStyleColor(index);
    return index == 1 ? kShape : 0xFF000000u;
  }
  void PaintHorizontalPolyLine(std::span<const YPointF> points, const YPen& pen, YPoint offset) override {
    RecordingDrawer::PaintHorizontalPolyLine(points, pen, offset);
    curve.assign(points.begin(), points.end());
  }
  std::vector<std::string> Calls(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.rfind(start + " ", 0) == 0 || call == start) found.push_back(call);
    return found;
  }
  std::vector<YPointF> curve;
  TextStyle fonts;
};

struct ChangeCount : YTrackedObject {
  std::int32_t count = 0;
  std::int32_t OnChanged(YControlEventArgs&) { return ++count, 0; }
};

class SignalGeneratorViewerTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    YSignalGenerator::ShowHighlightPosition.store(true);
  }
  // A viewer at (10, 20) of a window of its own, showing the generator.
  YSignalGeneratorViewer* MakeViewer(YSize size) {
    window = MakeWindow({size.width + 20, size.height + 40});
    auto* viewer = new YSignalGeneratorViewer(window, YString::Literal("Viewer"));
    viewer->SetGenerator(&generator);
    viewer->Place({10, 20}, size);
    viewer->UpdatePlacementTree();
    viewer->Events().Changed.AddHandler(&changes, &ChangeCount::OnChanged);
    return viewer;
  }
  // At a point of the viewer.
  std::int32_t Send(YSignalGeneratorViewer& viewer, std::int32_t type, YPoint at, std::uint8_t modifiers = 0,
                    std::int32_t wheel = 0) {
    YInputEvent event = MakeInput(type, at.x + 10, at.y + 20, modifiers);
    event.wheelDelta = wheel;
    event.target = &viewer;
    return viewer.OnEvent(&event);
  }

  YSignalGenerator generator;
  ChangeCount changes;
  LogControl* window = nullptr;
};

TEST_F(SignalGeneratorViewerTest, TheCurveNeedsElevenByTwelvePixelsAndAnEmptyViewerDrawsNothing) {
  struct Row {
    YSize size;
    bool curve;
  };
  const Row rows[] = {{{10, 40}, false}, {{11, 40}, true}, {{40, 11}, false}, {{40, 12}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.size.width) + " x " + std::to_string(row.size.height));
    YSignalGeneratorViewer* viewer = MakeViewer(row.size);
    ViewerDrawer drawer;
    viewer->Paint(drawer);
    const std::int32_t mid = (row.size.height - 1) / 2;
    // The centre line at alpha trunc(201 × 5 / 16).
    ASSERT_EQ(drawer.Calls("Line").size(), 1u);
    EXPECT_EQ(drawer.Calls("Line")[0], "Line (5," + std::to_string(mid) + ") (" + std::to_string(row.size.width - 6) +
                                           "," + std::to_string(mid) + ") pen(3e336699,1,1)");
    EXPECT_EQ(drawer.Calls("PaintHorizontalGraph").size(), row.curve ? 1u : 0u);
    EXPECT_EQ(drawer.Calls("PaintHorizontalPolyLine").size(), row.curve ? 1u : 0u);
  }
  YSignalGeneratorViewer* empty = MakeViewer({0, 40});
  ViewerDrawer drawer;
  empty->Paint(drawer);
  EXPECT_TRUE(drawer.Calls("Line").empty());
  EXPECT_TRUE(drawer.Calls("FillRectangle").empty());
}

// One sample per column at i / W of the period, around the centre by G pixels a unit.
TEST_F(SignalGeneratorViewerTest, TheCurveSamplesThePeriodOncePerColumn) {
  generator.Edited.Shape = 5.0;
  YSignalGeneratorViewer* viewer = MakeViewer({110, 61});
  ViewerDrawer drawer;
  viewer->Paint(drawer);
  const std::int32_t w = 100, g = 25, bottom = 60;  // g = trunc((60 - 9) / 2)
  ASSERT_EQ(drawer.curve.size(), static_cast<std::size_t>(w));
  const float* table = viewer->GetTable();
  EXPECT_EQ(table[-1], table[8191]);
  EXPECT_EQ(table[8192], table[0]);
  EXPECT_EQ(table[8193], table[1]);
  for (std::int32_t i = 0; i < w; ++i) {
    // The linear reading of the table at i / W, done plainly.
    const double at = 8192.0 * i / w;
    const auto k = static_cast<std::int32_t>(at);
    const double sample = table[k] + (table[k + 1] - table[k]) * (at - k);
    EXPECT_EQ(drawer.curve[i].x, 5 + i);
    EXPECT_NEAR(drawer.curve[i].y, bottom - g - 5 - sample * g, 1e-3) << i;
  }
  // The curve's pen is the shape colour, as wide as three pixels of the scale.
  EXPECT_NE(drawer.Calls("PaintHorizontalPolyLine")[0].find("pen(c8336699,3,1)"), std::string::npos);
}

TEST_F(SignalGeneratorViewerTest, TheMarkerStandsWhereThePeriodPlaysAndTheDepthTextShowsPercent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Marker {
    double position;
    const char* fill;
  };
  // 110 pixels: 100 columns of curve from x = 5; alpha ((((201 × 200) >> 8) + 1) × 100) >> 8.
  const Marker markers[] = {{2.25, "FillRectangle (30,1,30,59) 0x3d336699 1"},
                            {0.5, "FillRectangle (55,1,55,59) 0x3d336699 1"},
                            {0.0, "FillRectangle (5,1,5,59) 0x3d336699 1"},
                            {-1.0, nullptr},
                            {nan, nullptr}};
  std::atomic<double> highlight{0.0};
  YSignalGeneratorViewer* viewer = MakeViewer({110, 61});
  viewer->SetHighlightPosition(&highlight);
  for (const Marker& row : markers) {
    SCOPED_TRACE(row.position);
    highlight.store(row.position);
    ViewerDrawer drawer;
    viewer->Paint(drawer);
    const std::vector<std::string> fills = drawer.Calls("FillRectangle");
    ASSERT_EQ(fills.size(), row.fill != nullptr ? 1u : 0u);
    if (row.fill != nullptr) {
      EXPECT_EQ(fills[0], row.fill);
    }
  }
  YSignalGenerator::ShowHighlightPosition.store(false);
  highlight.store(0.5);
  ViewerDrawer hidden;
  viewer->Paint(hidden);
  EXPECT_TRUE(hidden.Calls("FillRectangle").empty()) << "the option is off";

  struct Depth {
    double depth;
    const char* text;
  };
  const Depth depths[] = {{0.5, "Custom sample depth: 50.0%"}, {0.005, "Custom sample depth: 0.50%"}, {0.0, nullptr}};
  generator.Custom.SamplePresent = true;
  for (const Depth& row : depths) {
    SCOPED_TRACE(row.depth);
    generator.Edited.Depth = row.depth;
    ViewerDrawer drawer;
    viewer->Paint(drawer);
    const std::vector<std::string> texts = drawer.Calls("AlignedTextOut");
    ASSERT_EQ(texts.size(), row.text != nullptr ? 1u : 0u);
    if (row.text == nullptr) continue;
    EXPECT_NE(texts[0].find(row.text), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("(1,1,108,59) "), std::string::npos) << texts[0];
  }
}

// A drag across the whole width adds exactly 1, however many moves it takes, since the pointer is
// put back at the anchor after each; the phase stays within −1..1.
TEST_F(SignalGeneratorViewerTest, ADragAcrossTheWidthAddsOneAndEveryMoveWarpsBack) {
  struct Row {
    double start;
    std::vector<std::int32_t> moves;  // pixels right of the anchor, one move each
    double end;
  };
  const Row rows[] = {{-0.5, {200}, 0.5},
                      {-0.5, {50, 50, 50, 50}, 0.5},
                      {0.5, {200}, 1.0},
                      {-0.75, {-50}, -1.0},
                      {0.0, {25, -25}, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    YSignalGeneratorViewer* viewer = MakeViewer({200, 100});
    double phase = row.start;
    viewer->SetPhase(&phase);
    changes.count = 0;
    const std::size_t warps = backend->LogEntries("warp").size();
    Send(*viewer, YInputEvent::kLeftDown, {0, 50});
    EXPECT_TRUE(viewer->IsDragging());
    EXPECT_EQ(viewer->GetCursorShape({0, 50}), kCursorHidden);
    for (std::int32_t dx : row.moves) {
      // The pointer is where the move says until the viewer puts it back.
      backend->SetPointerPosition({110 + dx, 170});
      EXPECT_EQ(Send(*viewer, YInputEvent::kMouseMove, {dx, 50}), 1);
    }
    EXPECT_EQ(phase, row.end);
    EXPECT_EQ(changes.count, static_cast<std::int32_t>(row.moves.size()));
    const std::vector<std::string> warped = backend->LogEntries("warp");
    ASSERT_EQ(warped.size() - warps, row.moves.size());
    // The window stands at (100, 100), the viewer at (10, 20) in it.
    EXPECT_EQ(warped.back(), "warp 110,170");
    Send(*viewer, YInputEvent::kLeftUp, {0, 50});
    EXPECT_FALSE(viewer->IsDragging());
    EXPECT_EQ(viewer->GetCursorShape({0, 50}), kCursorLeftRight);
  }
}

TEST_F(SignalGeneratorViewerTest, TheWheelNudgesByAHundredthANotchAndPassesOnWithModifiers) {
  struct Row {
    std::int32_t delta;
    std::uint8_t modifiers;
    double end;
    std::int32_t changed;
  };
  const Row rows[] = {{120, 0, 0.21, 1},
                      {60, 0, 0.21, 1},
                      {360, 0, 0.23, 1},
                      {-120, 0, 0.19, 1},
                      {-30, 0, 0.19, 1},
                      {120, YInputEvent::kControl, 0.2, 0},
                      {120, YInputEvent::kAlt, 0.2, 0},
                      {120, YInputEvent::kShift, 0.2, 0}};
  YSignalGeneratorViewer* viewer = MakeViewer({200, 100});
  double phase = 0.2;
  viewer->SetPhase(&phase);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.delta) + " " + std::to_string(row.modifiers));
    phase = 0.2;
    changes.count = 0;
    Send(*viewer, YInputEvent::kWheel, {20, 20}, row.modifiers, row.delta);
    EXPECT_NEAR(phase, row.end, 1e-12);
    EXPECT_EQ(changes.count, row.changed);
  }
  phase = 0.995;
  Send(*viewer, YInputEvent::kWheel, {20, 20}, 0, 360);
  EXPECT_EQ(phase, 1.0) << "clamped";

  phase = 0.4;
  changes.count = 0;
  Send(*viewer, YInputEvent::kLeftDoubleClick, {20, 20});
  EXPECT_EQ(phase, 0.0);
  EXPECT_EQ(changes.count, 1);
}

TEST_F(SignalGeneratorViewerTest, WithoutAPhaseOrAWidthTheGesturesChangeNothing) {
  YSignalGeneratorViewer* viewer = MakeViewer({200, 100});
  for (std::int32_t type : {YInputEvent::kLeftDown, YInputEvent::kMouseMove, YInputEvent::kLeftDoubleClick,
                            YInputEvent::kWheel, YInputEvent::kLeftUp}) {
    Send(*viewer, type, {30, 30}, 0, 120);
    EXPECT_FALSE(viewer->IsDragging());
  }
  EXPECT_EQ(changes.count, 0);
  auto* plain = new YControl(window, YString::Literal("Plain"));
  plain->Place({10, 20}, {200, 100});
  EXPECT_EQ(viewer->GetCursorShape({30, 30}), plain->GetCursorShape({30, 30}));

  // A viewer placed without width ignores the drag: no phase per pixel, no NaN.
  YSignalGeneratorViewer* flat = MakeViewer({0, 100});
  double phase = 0.25;
  flat->SetPhase(&phase);
  Send(*flat, YInputEvent::kLeftDown, {0, 10});
  Send(*flat, YInputEvent::kMouseMove, {40, 10});
  EXPECT_EQ(phase, 0.25);
  // Pointers past the sixteenth touch slot are not the viewer's.
  YInputEvent far = MakeInput(YInputEvent::kWheel, 30, 30);
  far.wheelDelta = 120;
  far.touchSlot = 16;
  EXPECT_EQ(flat->OnEvent(&far), 0);
  EXPECT_EQ(phase, 0.25);
}

// Mode 0 reads the table plainly; a transformation mode gets the ramp of positions with one amount
// for every sample, or with a slope a clamped amount per sample, through the stack or the block
// pool alike.
TEST_F(SignalGeneratorViewerTest, SampleTableReadsTheTableAndTransformsThroughTheModes) {
  std::vector<float> storage(YSignalGenerator::kLength + 3);
  for (std::int32_t i = 0; i < YSignalGenerator::kLength; ++i)
    storage[i + 1] = static_cast<float>(std::sin(2.0 * M_PI * i / YSignalGenerator::kLength));
  storage[0] = storage[YSignalGenerator::kLength];
  storage[YSignalGenerator::kLength + 1] = storage[1];
  storage[YSignalGenerator::kLength + 2] = storage[2];
  const float* table = storage.data() + 1;
  for (std::int32_t count : {100, 1024, 3000}) {
    SCOPED_TRACE(count);
    const double step = 1.0 / count;
    std::vector<float> read(count);
    YSignalGeneratorViewer::SampleTable(table, 0, read.data(), 0.0, step, 0.0, 0.0, count, false);
    for (std::int32_t i = 0; i < count; i += 37) EXPECT_NEAR(read[i], std::sin(2.0 * M_PI * i / count), 1e-4) << i;

    std::vector<float> positions(count), one(count, 0.6f), ramped(count);
    SimdKernelTable::Get<KernelSlot::PhaseRamp>()(positions.data(), 0.0, step, count);
    for (std::int32_t i = 0; i < count; ++i) {
      ramped[i] = std::clamp(static_cast<float>(0.2 + 0.001 * i), 0.0f, 1.0f);
    }
    const float* const holder = table;
    for (std::int32_t mode : {1, 7, 29}) {
      SCOPED_TRACE(mode);
      std::vector<float> constant(count), sloped(count), expectConstant(count), expectSloped(count);
      YSignalGeneratorViewer::SampleTable(table, mode, constant.data(), 0.0, step, 0.6, 0.0, count, false);
      YSignalGeneratorViewer::SampleTable(table, mode, sloped.data(), 0.0, step, 0.2, 0.001, count, false);
      ApplyTransformMode(&holder, mode, expectConstant.data(), positions.data(), one.data(), 0, count, false);
      ApplyTransformMode(&holder, mode, expectSloped.data(), positions.data(), ramped.data(), 0, count, false);
      for (std::int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(constant[i], expectConstant[i]) << i;
        ASSERT_EQ(sloped[i], expectSloped[i]) << i;
      }
    }
    std::vector<float> untouched(count, 7.0f);
    YSignalGeneratorViewer::SampleTable(table, 30, untouched.data(), 0.0, step, 0.5, 0.0, count, false);
    EXPECT_EQ(untouched, std::vector<float>(count, 7.0f)) << "no kernel for mode 30";
  }
}

using SignalGeneratorViewerGolden = GoldenStyleFixture<SignalGeneratorViewerTest, GraphGoldenStyle>;

// A rectangle wave half-way to a saw, shifted by a quarter, with its marker and a custom sample's
// depth, as the software drawer paints it.
TEST_F(SignalGeneratorViewerGolden, ShiftedShapeWithMarkerAndDepth) {
  std::unique_ptr<YControl> shown = MakeGoldenWindow("ViewerGolden", {400, 170});
  ASSERT_NE(shown, nullptr);
  auto* viewer = new YSignalGeneratorViewer(shown.get(), YString::Literal("Viewer"));
  generator.Edited.Shape = 11.5;
  generator.Edited.Phase = 0.25;
  generator.Custom.SamplePresent = true;
  generator.Edited.Depth = 0.375;
  std::atomic<double> highlight{0.3};
  viewer->SetGenerator(&generator);
  viewer->SetHighlightPosition(&highlight);
  ExpectFilledWindowMatchesGolden(*shown, "signal_generator_viewer");
}

}  // namespace
}  // namespace signal_generator_viewer_test
