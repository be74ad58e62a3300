#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/editors/analysis/SpectrumLayerPainter.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/YProductMeterDisplay.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "foundation/math/LogFrequencyRange.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/windows/YWindowSystem.h"
#include "product/pellary/PellaryBandView.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/adapter/HostedProductEditor.h"
#include "product/pellary/PellaryModuleEditor.h"
#include "X11NodeDrag.h"

namespace x11_band_view_feed_test {

// The product's editor open in a host's window on a real X server, through each adapter, while
// the host plays a tone: the equalizer graph's analyzer shows the tone where it is and the in and
// out meters its level, with nothing but the host's own calls driving either.
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kBlock = 512;
constexpr double kRate = 48000.0;
constexpr double kTone = 1000.0;
// −6 dBFS.
constexpr float kAmplitude = 0.5f;
// The meters' dB rows show −80 … 0 dB.
constexpr double kMeterFloor = -80.0;

class X11BandViewFeed : public X11NodeDragTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The module's editor that the product's editor placed.
  static PellaryModuleEditor* ShownModuleEditor(YAudioPlugin& plugin) {
    auto* editor = dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(plugin));
    if (editor == nullptr) return nullptr;
    for (YControl* each : editor->GetChildren())
      if (auto* made = dynamic_cast<PellaryModuleEditor*>(each)) return made;
    return nullptr;
  }
  // Blocks of the tone for about the given time, the host's GUI loop turning between them as
  // often as a host's does (every 40 ms or so).
  void Play(HostedProductEditor& hosted, double seconds) {
    StereoBlock block(kBlock);
    const auto blocks = static_cast<std::int32_t>(seconds * kRate / kBlock);
    for (std::int32_t b = 0; b < blocks; ++b) {
      block.FillInput([&](std::int32_t, std::int32_t i) {
        return kAmplitude * static_cast<float>(std::sin(2.0 * kPi * kTone * static_cast<double>(played + i) / kRate));
      });
      hosted.Process(block);
      played += kBlock;
      if (b % 4 == 3) {
        hosted.Pump();
        TickTimers(timers);
      }
    }
  }
  std::int64_t played = 0;
};

// The analyzer's curve peaks within a third of an octave of the tone, and both meters read the
// tone's peak level.
TEST_P(X11BandViewFeed, ATonePlayedShowsOnTheAnalyzerAndTheMeters) {
  std::unique_ptr<HostedProductEditor> hosted = MakeHostedEditor(GetParam());
  SCOPED_TRACE(hosted->Format());
  hosted->Start(kBlock);
  ASSERT_TRUE(hosted->Open(ParentHandle()));
  std::uint32_t version = 0, flags = 0;
  ASSERT_TRUE(PumpUntil([&] { hosted->Pump(); }, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }));
  PellaryModuleEditor* shown = ShownModuleEditor(hosted->Plugin());
  ASSERT_NE(shown, nullptr);

  Play(*hosted, 1.5);
  // Long enough for the last paint to run.
  PumpUntil([&] { hosted->Pump(); }, [] { return false; }, 10);

  const float* curve = shown->GetAnalyzer().GetCurve(0).GetDisplay();
  const auto top = static_cast<std::int32_t>(std::max_element(curve, curve + 1024) - curve);
  EXPECT_GT(curve[top], 0.0f) << "an empty curve";
  const double peak = 20.0 * std::pow(1000.0, top / 1023.0);
  EXPECT_NEAR(std::log2(peak / kTone), 0.0, 1.0 / 3.0) << "the curve peaks at " << peak << " Hz";

  // Multiparameters 29 and 30: the in and out meters.
  const double expected = (20.0 * std::log10(kAmplitude) - kMeterFloor) / -kMeterFloor;
  for (const std::int32_t meter : {28, 29}) {
    SCOPED_TRACE(meter);
    YMultiParameter* shownMeter = hosted->Plugin().GetMultiParameter(meter);
    ASSERT_NE(shownMeter, nullptr);
    EXPECT_NEAR(shownMeter->GetBoundValue(), expected, 0.02);
  }
  // The bars show that level, and their peak lines stand at its top.
  std::int32_t bars = 0;
  for (YControl* each : dynamic_cast<YProductGUIEditor&>(*plugin_calls::GetEditorRoot(hosted->Plugin())).GetChildren()) {
    auto* bar = dynamic_cast<YProductMeterDisplay*>(each);
    if (bar == nullptr) continue;
    ++bars;
    const YSize size = bar->GetSize();
    const YRect level = bar->GetLevelRect(size);
    EXPECT_NEAR(double(level.bottom - level.top + 1) / size.height, expected, 0.03);
    const YRect peak = bar->GetPeakRect(size);
    EXPECT_FALSE(peak.IsEmpty());
    EXPECT_LE(std::abs(peak.top - level.top), 2);
  }
  EXPECT_EQ(bars, 2);
  hosted->Close();
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "no message";
}

// Through each adapter: a band node dragged with the pointer moves the band, the host reads the
// band's new frequency and gain from its rows, and a quiet tone at the band's new frequency plays
// louder by the band's gain than with the band off.
TEST_P(X11BandViewFeed, ADraggedNodeChangesTheHostsRowsAndTheSoundByTheBandsGain) {
  std::unique_ptr<HostedProductEditor> hosted = MakeHostedEditor(GetParam());
  SCOPED_TRACE(hosted->Format());
  hosted->Start(kBlock);
  ASSERT_TRUE(hosted->Open(ParentHandle()));
  const auto pump = [&] { hosted->Pump(); };
  std::uint32_t version = 0, flags = 0;
  ASSERT_TRUE(PumpUntil(pump, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }));
  PellaryModuleEditor* shown = ShownModuleEditor(hosted->Plugin());
  ASSERT_NE(shown, nullptr);
  auto& chain = dynamic_cast<YAudioPluginModular&>(hosted->Plugin());
  auto& module = dynamic_cast<PellaryPlugin&>(*chain.GetModuleById(YString("Pellary 1"))->GetPlugin());
  // Band 3, off in the factory state, where no other band lies: 4 kHz, +6 dB.
  constexpr std::int32_t kBand = 2;
  PellaryBand& band = *module.bandSet.GetBandList().Bands[kBand];
  band.Enabled = true;
  band.X = 3.6, band.Y = 6.0;
  band.RefreshProcessingValues();
  module.OnBandsWritten();
  const auto row = [&](const char* name) {
    return hosted->Plugin().FindParameter(YString::FromLatin1((std::string("Pellary 1 - EQ 3 - ") + name).c_str()));
  };
  const std::int32_t frequencyRow = row("Frequency 3"), gainRow = row("Gain 3");
  ASSERT_GE(frequencyRow, 0);
  ASSERT_GE(gainRow, 0);

  YGraphEditor& graph = shown->GetBands().GetGraph();
  graph.Invalidate();
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(hosted->Plugin()));
  ASSERT_NE(editor, nullptr);
  editor->GetWindowSystem()->PaintNow(*editor);
  PumpUntil(pump, [] { return false; }, 10);
  const YPoint origin = graph.GetWindowPosition();
  YPoint from;
  ASSERT_TRUE(shown->GetBands().GetLayer().BandPixel(kBand, false, from));
  DragInParent(pump, {origin.x + from.x, origin.y + from.y}, {60, -40});
  ASSERT_TRUE(PumpUntil(pump, [&] { return band.X > 3.7 && band.Y > 8.0; }))
      << "the band is at " << band.X << ", " << band.Y;
  PumpUntil(pump, [] { return false; }, 10);
  EXPECT_NEAR(hosted->HostValue(frequencyRow), (band.X - kLogFrequencyLow) / (kLogFrequencyHigh - kLogFrequencyLow),
              1e-6);
  EXPECT_NEAR(hosted->HostValue(gainRow), (band.Y + 24.0) / 48.0, 1e-6);

  // The level in dB of a −40 dBFS tone at the output over its level at the input, after half a
  // second to settle, from the tone's quadrature sums over 16 blocks.
  const double hertz = std::pow(10.0, band.X);
  const auto toneLevel = [&] {
    StereoBlock block(kBlock);
    double in[2] = {}, out[2] = {};
    constexpr std::int32_t kSettle = 48, kMeasure = 16;
    for (std::int32_t b = 0; b < kSettle + kMeasure; ++b) {
      const auto phase = [&](std::int32_t i) { return 2.0 * kPi * hertz * static_cast<double>(b * kBlock + i) / kRate; };
      block.FillInput([&](std::int32_t, std::int32_t i) { return static_cast<float>(0.01 * std::sin(phase(i))); });
      hosted->Process(block);
      if (b < kSettle) continue;
      for (std::int32_t i = 0; i < kBlock; ++i) {
        in[0] += block.in[0][i] * std::sin(phase(i)), in[1] += block.in[0][i] * std::cos(phase(i));
        out[0] += block.out[0][i] * std::sin(phase(i)), out[1] += block.out[0][i] * std::cos(phase(i));
      }
    }
    return 20.0 * std::log10(std::hypot(out[0], out[1]) / std::hypot(in[0], in[1]));
  };
  const double dragged = toneLevel();
  const double gain = band.Y;
  band.Enabled = false;
  band.RefreshProcessingValues();
  module.OnBandsWritten();
  const double without = toneLevel();
  EXPECT_NEAR(dragged - without, gain, 0.1) << "at " << hertz << " Hz";
  hosted->Close();
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "no message";
}

INSTANTIATE_TEST_SUITE_P(BothFormats, X11BandViewFeed, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& format) { return format.param ? "VST3" : "VST2"; });

}  // namespace

}  // namespace x11_band_view_feed_test
