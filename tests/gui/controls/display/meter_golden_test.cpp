#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DisplayFixtures.h"
#include "MeterFixtures.h"
#include "gui/controls/display/YChannelMeter.h"
#include "gui/controls/display/YHistoryGraphElement.h"
#include "gui/controls/display/YLevelBar.h"
#include "gui/controls/layouts/YLineLayout.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "modulation/modulators/YModulationHost.h"
#include "support/GoldenImages.h"
#include "support/StringPrinting.h"
#include "tests/modulation/meters/LevelSourceFixtures.h"

// Pictures of the meters as the software drawer paints them: channel meters with held markers, a
// level history inside a graph's plot and level bars at three segment pitches.
namespace {

struct MeterGolden : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(meterStyle.loaded);
    desktop->SetDefaultStyle(&meterStyle);
  }
  void TearDown() override {
    desktop->SetDefaultStyle(&style);
    ControlTest::TearDown();
  }
  MeterStyle meterStyle;
};

TEST_F(MeterGolden, TwoAndEightChannelMetersWithHeldMarkers) {
  LogControl* window = MakeWindow({320, 180});
  auto* backdrop = new Backdrop(window, YString("Backdrop"));
  backdrop->Place({0, 0}, {320, 180});
  YModulationHost host;
  FedSource stereo(2, {0.95f, 0.5f});
  FedSource eight(8, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 0.4f, 0.2f});
  YChannelMeter stereoMeter(YString("Stereo"));
  stereoMeter.Source = &stereo.source;
  YChannelMeter eightMeter(YString("Eight"));
  eightMeter.Source = &eight.source;
  eightMeter.DisplayMaximum = true;
  host.AddMeter(stereoMeter);
  host.AddMeter(eightMeter);
  eightMeter.SetChannelCount(8);

  // The meter area places the panels in the product; here they are placed by hand.
  YPanel* left = stereoMeter.Attach(*backdrop);
  left->Place({10, 10}, {90, 160});
  YPanel* right = eightMeter.Attach(*backdrop);
  right->Place({110, 10}, {200, 160});
  stereoMeter.UpdateDisplay();
  eightMeter.UpdateDisplay();
  stereoMeter.Update();
  eightMeter.Update();
  backdrop->InvalidateLayout();
  window->LayoutWindow();
  window->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "channel_meters_held");
}

TEST_F(MeterGolden, AStereoMeterInItsOwnWindow) {
  MeterWindow meter;
  ASSERT_TRUE(meter.Build(desktop, {100, 100, 219, 279}));
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*meter.window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "channel_meter_window");
}

TEST_F(MeterGolden, LevelBarsAtPitchOneTwoAndFour) {
  LogControl* window = MakeWindow({240, 150});
  auto* backdrop = new Backdrop(window, YString("Backdrop"));
  backdrop->Place({0, 0}, {240, 150});
  std::vector<std::unique_ptr<YTwoColorBarRecord>> records;
  const std::int32_t pitches[] = {1, 2, 4};
  for (std::int32_t k = 0; k < 3; ++k) {
    for (bool horizontal : {true, false}) {
      auto* bar = new YLevelBar(backdrop, YString("Bar"));
      bar->SegmentPitch = pitches[k];
      bar->Orientation = horizontal ? YLevelBand::kHorizontal : YLevelBand::kVertical;
      if (horizontal) {
        bar->Place({10, 10 + 20 * k}, {220, 12});
      } else {
        bar->Place({10 + 30 * k, 75}, {16, 65});
      }
      auto level = std::make_unique<YTwoColorBarRecord>();
      level->OwnEnd = 0.45 + 0.2 * k;
      level->Thresholds[0] = 0.6;
      auto peak = std::make_unique<YTwoColorBarRecord>();
      peak->OwnStart = 0.8 + 0.05 * k;
      peak->OwnEnd = peak->OwnStart + 0.00001;
      peak->Thresholds[0] = 0.6;
      bar->Records = {level.get(), peak.get()};
      records.push_back(std::move(level));
      records.push_back(std::move(peak));
    }
  }
  window->LayoutWindow();
  window->ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "level_bars_pitches");
}

TEST_F(MeterGolden, AHistoryGraphInsideThePlotOfItsOwner) {
  YBitmap bitmap(YSize{220, 120});
  YDrawerToYBitmap drawer(&meterStyle, nullptr, &bitmap);
  drawer.FillRectangle({0, 0, 219, 119}, 0xFF181C20u, kPaintAlphaBlend);
  drawer.Rectangle({9, 9, 210, 110}, 0xFF505860u, kPaintAlphaBlend);
  FakeElementOwner owner;
  owner.plot = {10, 10, 209, 109};
  YHistoryGraphElement graph;
  owner.Add(graph);
  graph.OwnColor = 0xFF40A0FFu;
  graph.FillAlpha = 0.4f;
  graph.LineWidth = 2;
  graph.MarkerAlpha = 1.0f;
  graph.MarkerSize = 2;
  std::vector<float> ring(50);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double s = std::sin(static_cast<double>(i) * 0.25);
    ring[i] = static_cast<float>(i % 10 < 2 ? 0.0 : 0.5 + 0.45 * s);
  }
  graph.FirstHistory = &ring;
  graph.FirstWritePosition = 20;
  graph.LoadHistory();
  graph.UpdateMapping(owner);
  graph.Paint(owner, drawer);
  GoldenImages::ExpectMatchesGolden(bitmap, "history_graph_in_owner");
}

}  // namespace
