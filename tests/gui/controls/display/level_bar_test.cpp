#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/display/YLevelBar.h"
#include "gui/controls/display/YLevelBarRecord.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/standard/YButton.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/RecordingDrawer.h"

namespace level_bar_test {

namespace {

// Style colour index i is 0xFF0000ii; the bar's level colour differs from style colour 1.
struct IndexedDrawer : RecordingDrawer {
  std::uint32_t GetStyleColor(std::int32_t index) override { return 0xFF000000u | static_cast<std::uint32_t>(index); }
};

struct GreenLevelBar : YLevelBar {
  using YLevelBar::YLevelBar;
  std::uint32_t GetLevelColor(YDrawer&) const override { return 0xFF00FF00u; }
};

std::vector<std::string> Fills(const RecordingDrawer& drawer) {
  std::vector<std::string> fills;
  for (const std::string& call : drawer.calls) {
    if (call.rfind("FillRectangle", 0) == 0) fills.push_back(call);
  }
  return fills;
}

std::string Fill(YRect r, std::uint32_t color) {
  std::ostringstream out;
  out << "FillRectangle (" << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ") 0x" << std::hex << color
      << " 1";
  return out.str();
}

using LevelBarTest = ControlTest;

TEST_F(LevelBarTest, PaintsTheBackgroundThenEachEnabledRecordsBands) {
  LogControl* window = MakeWindow({200, 50}, false);
  GreenLevelBar bar(window, YString("Channel0"));
  bar.Place({0, 0}, {101, 10});
  bar.SegmentPitch = 1;
  double level = 0.9;
  double peak = 0.4;
  YTwoColorBarRecord bands;
  bands.EndLink = &level;
  YTwoColorBarRecord marker;
  marker.OwnStart = 0.2;
  marker.EndLink = &peak;
  marker.Bands[0].Tint = 0x80FF0000u;
  YThreeColorBarRecord disabled;
  disabled.Enabled = 0;
  disabled.OwnEnd = 1.0;
  bar.Records = {&bands, &marker, &disabled};

  struct Case {
    double level;
    std::vector<std::string> fills;
  };
  // Background: style colour 1 at an eighth of its alpha; every solid band then at 78 % of its alpha.
  const std::string background = Fill({0, 0, 100, 9}, 0x19000001u);
  const std::string peakBand = Fill({20, 0, 40, 9}, 0x64FF0000u);
  const Case cases[] = {
      {0.9, {background, Fill({0, 0, 50, 9}, 0xC800FF00u), Fill({50, 0, 90, 9}, 0xC8000002u), peakBand}},
      {0.4, {background, Fill({0, 0, 40, 9}, 0xC800FF00u), peakBand}},
  };
  for (const Case& c : cases) {
    level = c.level;
    IndexedDrawer drawer;
    bar.Paint(drawer);
    EXPECT_EQ(Fills(drawer), c.fills) << c.level;
  }
  EXPECT_EQ(disabled.End, 0.0);
}

TEST_F(LevelBarTest, ThreeColorRecordSplitsAtBothThresholds) {
  LogControl* window = MakeWindow({200, 50}, false);
  YLevelBar bar(window, YString("Channel1"));
  bar.Place({0, 0}, {10, 91});
  bar.SegmentPitch = 1;
  YThreeColorBarRecord record;
  record.OwnEnd = 1.0;
  record.Thresholds = {0.5, 0.75};
  bar.Records = {&record};
  IndexedDrawer drawer;
  bar.Paint(drawer);
  // Vertical (taller than wide): values grow upwards from the bottom row 90.
  const std::vector<std::string> expected = {Fill({0, 0, 9, 90}, 0x19000001u), Fill({0, 45, 9, 90}, 0xC8000001u),
                                             Fill({0, 22, 9, 45}, 0xC8000001u), Fill({0, 0, 9, 22}, 0xC8000002u)};
  EXPECT_EQ(Fills(drawer), expected);
}

}  // namespace

namespace {

struct ClickLog : YTrackedObject {
  std::int32_t Clicked(YControlEventArgs& args) {
    clicks.push_back(args.queue != nullptr ? "posted" : "at once");
    return 0;
  }
  std::vector<std::string> clicks;
};

TEST_F(LevelBarTest, TheReadoutSitsAtTheBarsEndAndItsClicksReachTheBar) {
  LogControl* window = MakeWindow({200, 100});
  YLevelBar across(window, YString("Channel0"), true, true, 2, 40, 16);
  YLevelBar upright(window, YString("Channel1"), true, false, 2, 40, 16);
  YLevelBar plain(window, YString("Channel2"));
  EXPECT_EQ(plain.GetReadout(), nullptr);
  EXPECT_TRUE(plain.GetChildren().empty());
  struct Case {
    YLevelBar* bar;
    YSize minimal;
    std::int32_t side;
  };
  for (const Case& c : {Case{&across, {40, 0}, YSideLayout::kRight}, Case{&upright, {0, 16}, YSideLayout::kBottom}}) {
    YButton* readout = c.bar->GetReadout();
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(Printable(readout->GetName()), "text");
    EXPECT_EQ(Printable(YCaption::GetText(*readout->GetCaptionRef())), " ");
    EXPECT_EQ(readout->GetFontIndex(), 2);
    EXPECT_EQ(readout->GetMinimalClientSize(), c.minimal);
    EXPECT_EQ(readout->GetLayoutRatioX(), 0);
    ASSERT_EQ(c.bar->GetLayouts().size(), 1u);
    EXPECT_EQ(static_cast<YSideLayout*>(c.bar->GetLayouts()[0])->GetDirection(), c.side);
  }

  ClickLog log;
  across.ClickEvent.AddHandler(&log, &ClickLog::Clicked);
  across.GetReadout()->Click({1, 1});
  // The button posts its action; the relay posts the record on to the same queue.
  DrainGuiQueue();
  DrainGuiQueue();
  EXPECT_EQ(log.clicks, std::vector<std::string>{"posted"});
}

}  // namespace

}  // namespace level_bar_test
