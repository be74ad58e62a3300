#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "product/adapter/ProductVST3Instance.h"
#include "foundation/math/LogFrequencyRange.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/YWindowSystem.h"
#include "host/vst3/RecordingRunLoop.h"
#include "platform/vst3/VST3View.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "product/pellary/PellaryBandView.h"
#include "product/pellary/PellaryModuleEditor.h"
#include "product/pellary/PellaryPlugin.h"
#include "X11NodeDrag.h"

// The dynamic equalizer's band view that the product's definition places in its editor, as a host
// shows it on a real X server: the product opened through its VST 3 view into a window of the
// test's, a band dragged with the pointer, the host told the band's new frequency and gain
// through its rows, and the sound changed by that gain.
namespace {

// The band of "Pellary 1" the test moves, off in the factory state.
constexpr std::int32_t kBand = 2;

class X11PellaryBandViewHost : public X11NodeDragTest {
 protected:
  // The level in dB of a −40 dBFS tone at the output, over its level at the input: half a second
  // to settle (changes applied in the first block), then the tone's quadrature sums over 16 blocks.
  static double ToneLevel(ProductVST3Instance& kelvory, double hertz, FakeParameterChanges* changes) {
    constexpr std::int32_t kBlock = 512, kSettle = 48, kMeasure = 16;
    constexpr double kPi = 3.14159265358979323846, kRate = 48000.0;
    StereoBlock block(kBlock);
    double in[2] = {}, out[2] = {};
    for (std::int32_t b = 0; b < kSettle + kMeasure; ++b) {
      const auto phase = [&](std::int32_t i) { return 2.0 * kPi * hertz * (b * kBlock + i) / kRate; };
      block.FillInput([&](std::int32_t, std::int32_t i) { return static_cast<float>(0.01 * std::sin(phase(i))); });
      block.data.inputParameterChanges = b == 0 ? changes : nullptr;
      kelvory.processor->process(&block.data);
      if (b < kSettle) continue;
      for (std::int32_t i = 0; i < kBlock; ++i) {
        in[0] += block.in[0][i] * std::sin(phase(i)), in[1] += block.in[0][i] * std::cos(phase(i));
        out[0] += block.out[0][i] * std::sin(phase(i)), out[1] += block.out[0][i] * std::cos(phase(i));
      }
    }
    return 20.0 * std::log10(std::hypot(out[0], out[1]) / std::hypot(in[0], in[1]));
  }
};

TEST_F(X11PellaryBandViewHost, ADragInTheProductEditorMovesTheBandAndItsHostRows) {
  TestHostApplication application;
  FakeComponentHandler handler;
  ProductVST3Instance kelvory(application, handler);
  ASSERT_NE(kelvory.controller, nullptr);
  kelvory.Start();
  RecordingRunLoop loop;
  LoopFrame frame(&loop);
  const auto pump = [&] { loop.Turn(10); };
  vst3::IPlugView* view = kelvory.controller->createView("editor");
  ASSERT_NE(view, nullptr);
  view->setFrame(&frame);
  // The editor as a host closes it, also when a check fails.
  struct Closing {
    vst3::IPlugView* view;
    ~Closing() {
      view->removed();
      view->setFrame(nullptr);
      view->release();
    }
  } closing{view};
  ASSERT_EQ(view->attached(ParentHandle(), vst3::kPlatformTypeX11EmbedWindowID),
            vst3::kResultOk);
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(kelvory.Plugin()));
  ASSERT_NE(editor, nullptr);
  std::uint32_t version = 0, flags = 0;
  ASSERT_TRUE(PumpUntil(pump, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; },
                                  300));

  auto& chain = dynamic_cast<YAudioPluginModular&>(kelvory.Plugin());
  auto& module = dynamic_cast<PellaryPlugin&>(*chain.GetModuleById(YString("Pellary 1"))->GetPlugin());
  PellaryBand& band = *module.bandSet.GetBandList().Bands[kBand];
  // Where no band of the factory state lies: 4 kHz, +6 dB.
  band.Enabled = true;
  band.X = 3.6, band.Y = 6.0;
  band.RefreshProcessingValues();
  const auto row = [&](const char* name) {
    return kelvory.Plugin().FindParameter(YString::FromLatin1((std::string("Pellary 1 - EQ 3 - ") + name).c_str()));
  };
  const std::int32_t frequencyRow = row("Frequency 3"), gainRow = row("Gain 3");
  ASSERT_GE(frequencyRow, 0);
  ASSERT_GE(gainRow, 0);

  // The definition's band view of the module, where the editor placed it.
  PellaryModuleEditor* shown = nullptr;
  for (YControl* each : editor->GetChildren())
    if (auto* made = dynamic_cast<PellaryModuleEditor*>(each)) shown = made;
  ASSERT_NE(shown, nullptr);
  PellaryBandView* bands = &shown->GetBands();
  YGraphEditor& graph = bands->GetGraph();
  graph.Invalidate();
  // The first paint fits the label margins to the labels, and the plot with them.
  editor->GetWindowSystem()->PaintNow(*editor);
  PumpUntil(pump, [] { return false; }, 20);
  const YPoint origin = graph.GetWindowPosition();
  YPoint from;
  ASSERT_TRUE(bands->GetLayer().BandPixel(kBand, false, from));
  handler.calls.clear();
  DragInParent(pump, {origin.x + from.x, origin.y + from.y}, {60, -40});
  ASSERT_TRUE(PumpUntil(pump, [&] { return band.X > 3.7 && band.Y > 8.0; }, 300))
      << "the band is at " << band.X << ", " << band.Y;
  PumpUntil(pump, [] { return false; }, 10);

  // The host heard of both rows, and reads back what the band holds.
  const auto lastSent = [&](std::int32_t id) {
    const std::string prefix = "perform " + std::to_string(id) + " ";
    double value = -1.0;
    for (const std::string& call : handler.calls) {
      if (call.rfind(prefix, 0) == 0) value = std::stod(call.substr(prefix.size()));
    }
    return value;
  };
  const double frequency = (band.X - kLogFrequencyLow) / (kLogFrequencyHigh - kLogFrequencyLow);
  EXPECT_NEAR(lastSent(frequencyRow), frequency, 1e-6);
  EXPECT_NEAR(kelvory.controller->getParamNormalized(static_cast<vst3::ParamID>(frequencyRow)), frequency, 1e-6);
  EXPECT_NEAR(lastSent(gainRow), (band.Y + 24.0) / 48.0, 1e-6);

  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "no message";
  EXPECT_TRUE(plugin_calls::IsEditorOpen(kelvory.Plugin()));
  EXPECT_TRUE(module.bandSet.HasEditorDisplays());

  // The band's own curve shows its gain at its frequency, and nothing far from it.
  PellaryShapeGraph& own = shown->GetBandSource(kBand);
  own.TakeSnapshot();
  EXPECT_NEAR(own.ResponseAt(band.X), band.Y, 0.1);
  EXPECT_NEAR(own.ResponseAt(1.5), 0.0, 0.1);
  EXPECT_NE(shown->GetBandCurve(kBand).Flags & YDisplayElement::kVisible, 0);

  // The sound: a quiet tone at the band's new frequency, rendered with the band as dragged and
  // with its host row Enable off, differs by the band's gain.
  const double hertz = std::pow(10.0, band.X);
  const double dragged = ToneLevel(kelvory, hertz, nullptr);
  FakeParameterChanges off;
  const std::int32_t enableRow = row("Enable 3");
  ASSERT_GE(enableRow, 0);
  off.Add(static_cast<vst3::ParamID>(enableRow), {{0, 0.0}});
  const double without = ToneLevel(kelvory, hertz, &off);
  EXPECT_NEAR(dragged - without, band.Y, 0.1) << "at " << hertz << " Hz";
}

}  // namespace
