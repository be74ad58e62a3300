// Eight vertical level bars of 25 x 100 pixels at segment pitch 4, each with a two-colour level
// band and a held-level marker, painted by YLevelBar::Paint into a 200 x 100 bitmap through the
// software drawer, against filling the same level and marker rectangles solid with the same
// drawer. "tick_fraction" is one paint of the eight bars against the 25 ms GUI tick (target: far
// below 1).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Comparison.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/display/YLevelBar.h"
#include "gui/controls/display/YLevelBarRecord.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/support/StubStyle.h"

namespace {

constexpr int kBars = 8;
constexpr double kTickNs = 25e6;

class MeterStyle final : public StubStyle {
 public:
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t) override {
    return index == 2 ? 0xFFE04040u : 0xFF40C060u;
  }
  std::int32_t GetMetric(std::int32_t index) override { return index == 29 ? 4 : 0; }
};

void LevelBarPaintEight(benchmark::State& state) {
  YDesktopControl::InstallAsRootControlFactory();
  MeterStyle style;
  {
    YWindowsModule module;
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    YControl window(YDesktopControl::Of(&module), YString("W"));
    std::vector<std::unique_ptr<YLevelBar>> bars;
    std::vector<YTwoColorBarRecord> levels(kBars), markers(kBars);
    for (int i = 0; i < kBars; ++i) {
      bars.push_back(std::make_unique<YLevelBar>(&window, YString("Channel")));
      YLevelBar& bar = *bars.back();
      bar.Place({25 * i, 0}, {25, 100});
      bar.Orientation = YLevelBand::kVertical;
      levels[i].OwnEnd = 0.3 + 0.08 * i;
      levels[i].Thresholds[0] = 8.0 / 9.0;
      markers[i].OwnStart = 0.4 + 0.07 * i;
      markers[i].OwnEnd = markers[i].OwnStart + 0.00001;
      bar.Records = {&levels[i], &markers[i]};
    }
    YBitmap bitmap(YSize{200, 100});
    YDrawerToYBitmap drawer(&style, nullptr, &bitmap);

    CompareWithReference(
        state,
        [&](int) {
          for (auto& bar : bars) bar->Paint(drawer);
          benchmark::ClobberMemory();
        },
        [&](int) {
          for (int i = 0; i < kBars; ++i) {
            const int left = 25 * i, right = left + 24;
            drawer.FillRectangle({left, 0, right, 99}, 0x2040C060u, kPaintAlphaBlend);
            drawer.FillRectangle({left, static_cast<int>(99 - 99 * levels[i].OwnEnd), right, 99}, 0xC840C060u,
                                 kPaintAlphaBlend);
            const int y = static_cast<int>(99 - 99 * markers[i].OwnStart);
            drawer.FillRectangle({left, y, right, y}, 0xC840C060u, kPaintAlphaBlend);
          }
          benchmark::ClobberMemory();
        },
        1.0, 16);
    state.counters["tick_fraction"] = state.counters["ours_ns"].value / kTickNs;
  }
  YWindowsModule::SetRootControlFactory(nullptr);
}

BENCHMARK(LevelBarPaintEight);

}  // namespace
