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
#include "plugin/multiparameters/YMultiParameter.h"
#include "product/adapter/HostedProductEditor.h"
#include "product/pellary/PellaryModuleEditor.h"
#include "support/X11EditorHostTest.h"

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

class X11BandViewFeed : public X11EditorHostTest, public ::testing::WithParamInterface<bool> {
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

INSTANTIATE_TEST_SUITE_P(BothFormats, X11BandViewFeed, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& format) { return format.param ? "VST3" : "VST2"; });

}  // namespace
