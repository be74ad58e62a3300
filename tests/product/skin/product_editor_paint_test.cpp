#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/base/PaintRects.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/editors/plugin/controls/YImageSliderControl.h"
#include "gui/editors/plugin/controls/YImageValueControl.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "product/CreatePluginInstance.h"
#include "product/pellary/PellaryBandView.h"
#include "product/pellary/PellaryModuleEditor.h"
#include "product/settings/ProductFixture.h"
#include "support/HeadlessGUITest.h"
#include "support/PluginFixtures.h"
#include "support/QuietInterface.h"

// What the product's open editor paints while the host processes: counted where the window system
// hands its pixels to the desktop (Present), so whatever the controls do, only what reaches the
// screen is counted.
namespace {

constexpr std::int32_t kTickSamples = 1200;  // the GUI's 25 ms at 48 kHz
// The span of uniform noise whose RMS level is -20 dBFS (0.1 = span / sqrt(12)).
constexpr float kMinus20dBFSNoise = 0.34641f;

class EditorPaints : public HeadlessEditorGUITest {
 protected:
  void SetUp() override {
    HeadlessEditorGUITest::SetUp();
    plugin = CreatePluginInstance(ProductInfo());
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
    ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
    editor = dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(*plugin));
    ASSERT_NE(editor, nullptr);
    hostWindow = backend->AddForeignWindow();
    plugin_calls::ShowEditorIn(*plugin, reinterpret_cast<void*>(std::uintptr_t(hostWindow)));
    YBitmap shot;
    system->TakeScreenshot(*editor, shot);
  }
  void TearDown() override {
    if (plugin != nullptr) plugin->DestroyPluginWindow();
    HeadlessEditorGUITest::TearDown();
  }
  // One GUI tick's worth of audio at the level (0 = silence), then the tick and its paint.
  void Tick(float level) {
    std::vector<float> left(kTickSamples), right(kTickSamples), outLeft(kTickSamples), outRight(kTickSamples);
    for (std::int32_t i = 0; i < kTickSamples; ++i) {
      seed = seed * 1664525u + 1013904223u;
      left[i] = level * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
      right[i] = -left[i];
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.ProcessAudio(inputs, outputs, kTickSamples);
    for (YTimerClient* client : timers.started) client->OnTimer();
    YWindows::Get()->OnTimer();
    system->ProcessPendingMessages();
    system->PaintNow(*editor);
  }
  // Where the controls showing the meters (multiparameters 29 and 30) sit in the editor's window.
  std::vector<YRect> MeterRects() const {
    std::vector<YRect> rects;
    for (const std::int32_t index : {28, 29}) {
      YMultiParameter* meter = plugin->GetMultiParameter(index);
      if (meter == nullptr) continue;
      for (YParameterControl* shown : meter->GUIControls) {
        auto* control = dynamic_cast<YControl*>(shown);
        if (control == nullptr) continue;
        const YPoint at = control->GetWindowPosition();
        const YSize size = control->GetEffectiveSize();
        rects.push_back({at.x, at.y, at.x + size.width - 1, at.y + size.height - 1});
      }
    }
    return rects;
  }
  // Where the equalizer graph sits in the editor's window.
  YRect GraphRect() const {
    for (YControl* each : editor->GetChildren()) {
      if (dynamic_cast<PellaryModuleEditor*>(each) == nullptr) continue;
      const YPoint at = each->GetWindowPosition();
      const YSize size = each->GetEffectiveSize();
      return {at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
    }
    ADD_FAILURE() << "no equalizer graph";
    return {};
  }
  // The equalizer graph's own editor.
  YGraphEditor* Graph() const {
    for (YControl* each : editor->GetChildren())
      if (auto* module = dynamic_cast<PellaryModuleEditor*>(each)) return &module->GetBands().GetGraph();
    return nullptr;
  }
  // The ticks, then what they presented.
  std::vector<platform::HeadlessWindowBackend::Presented> Presents(int ticks, float level) {
    backend->ClearPresented();
    for (int i = 0; i < ticks; ++i) Tick(level);
    return backend->GetPresented();
  }

  ManualTimers timers;
  platform::NativeWindowId hostWindow = 0;
  QuietInterface host;
  YAudioPlugin* plugin = nullptr;
  YProductGUIEditor* editor = nullptr;
  std::uint32_t seed = 12345;
};

TEST_F(EditorPaints, SilentProcessingPaintsNothing) {
  // The meters settle at the floor first.
  Presents(200, 0.0f);
  const auto presented = Presents(400, 0.0f);
  EXPECT_EQ(presented.size(), 0u);
  for (const auto& each : presented)
    ADD_FAILURE() << each.rect.x << "," << each.rect.y << " " << each.rect.width << "x" << each.rect.height;
}

// The bounding box of the rectangles, in the desktop's terms (exclusive right and bottom).
platform::NativeRect Bounds(const std::vector<YRect>& rects) {
  YRect all = rects.front();
  for (const YRect& each : rects) all = paint_rects::Union(all, each);
  return {all.left, all.top, all.right - all.left + 1, all.bottom - all.top + 1};
}

bool Inside(const platform::NativeRect& inner, const platform::NativeRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Meet(const platform::NativeRect& a, const YRect& b) {
  return a.x <= b.right && b.left < a.x + a.width && a.y <= b.bottom && b.top < a.y + a.height;
}

std::int64_t Area(const YRect& rect) { return std::int64_t(rect.right - rect.left + 1) * (rect.bottom - rect.top + 1); }

// Noise at -20 dBFS moves the meters and the equalizer graph's analyzer, and only what shows them is
// painted: each rectangle sent to the desktop lies in the box of the areas it touches, and a tick
// sends no more pixels than those areas cover (the box around areas far apart would be more).
TEST_F(EditorPaints, NoisePaintsOnlyWhereTheMetersAndTheAnalyzerAre) {
  std::vector<YRect> areas = MeterRects();
  ASSERT_GE(areas.size(), 4u) << "the bars, the lamps and the two meters";
  const YRect graph = GraphRect();
  areas.push_back(graph);
  std::int64_t shownArea = 0;
  for (const YRect& each : areas) shownArea += Area(each);
  constexpr int kTicks = 80;
  const auto presented = Presents(kTicks, kMinus20dBFSNoise);
  EXPECT_FALSE(presented.empty()) << "the meters follow the noise";
  std::int64_t presentedArea = 0;
  std::int32_t graphPaints = 0;
  for (const auto& each : presented) {
    presentedArea += std::int64_t(each.rect.width) * each.rect.height;
    graphPaints += Meet(each.rect, graph) ? 1 : 0;
    std::vector<YRect> touched;
    for (const YRect& area : areas)
      if (Meet(each.rect, area)) touched.push_back(area);
    ASSERT_FALSE(touched.empty()) << each.rect.x << "," << each.rect.y << " " << each.rect.width << "x"
                                  << each.rect.height;
    EXPECT_TRUE(Inside(each.rect, Bounds(touched)))
        << each.rect.x << "," << each.rect.y << " " << each.rect.width << "x" << each.rect.height;
  }
  EXPECT_LE(presentedArea, kTicks * shownArea);
  EXPECT_GE(graphPaints, 10) << "the analyzer follows the noise";
}

// The analyzer's spectra change on every tick of noise, the graph's labels around them don't: of
// the graph only the area its layers cover is painted again.
TEST_F(EditorPaints, NoiseRepaintsOfTheGraphOnlyTheAreaOfItsSpectra) {
  YGraphEditor* graph = Graph();
  ASSERT_NE(graph, nullptr);
  const YPoint at = graph->GetWindowPosition();
  const YRect& layers = graph->LayerRect;
  ASSERT_FALSE(layers.IsEmpty());
  const YRect inWindow = paint_rects::Moved(layers, at.x, at.y);
  const platform::NativeRect area{inWindow.left, inWindow.top, inWindow.right - inWindow.left + 1,
                                  inWindow.bottom - inWindow.top + 1};
  const YRect whole = GraphRect();
  ASSERT_LT(std::int64_t(area.width) * area.height, Area(whole)) << "the labels lie outside the layers";
  // The first ticks apply the analyzer's level range and colours, which repaints all of the graph.
  Presents(40, kMinus20dBFSNoise);
  std::int32_t graphPaints = 0;
  for (const auto& each : Presents(80, kMinus20dBFSNoise)) {
    if (!Meet(each.rect, whole)) continue;
    ++graphPaints;
    EXPECT_TRUE(Inside(each.rect, area)) << each.rect.x << "," << each.rect.y << " " << each.rect.width << "x"
                                         << each.rect.height;
  }
  EXPECT_GE(graphPaints, 10) << "the analyzer follows the noise";
}

// A host that hides the window the editor sits in gets no paint, however the meters move, and
// the editor shows all of itself again when the window shows.
TEST_F(EditorPaints, AHiddenEditorPaintsNothing) {
  backend->ShowForeignWindow(hostWindow, false);
  EXPECT_EQ(Presents(80, 0.1f).size(), 0u);
  backend->ShowForeignWindow(hostWindow, true);
  const auto presented = Presents(1, 0.1f);
  ASSERT_FALSE(presented.empty());
  const YSize size = editor->GetSize();
  EXPECT_TRUE(std::any_of(presented.begin(), presented.end(), [&](const auto& each) {
    return each.rect.x == 0 && each.rect.y == 0 && each.rect.width == size.width && each.rect.height == size.height;
  }));
}

// After silence the meters rest and paint nothing; the first loud tick paints them again.
TEST_F(EditorPaints, MetersRestAfterSilenceAndWakeOnTheFirstSound) {
  Presents(200, 0.0f);
  EXPECT_EQ(Presents(40, 0.0f).size(), 0u);
  EXPECT_FALSE(Presents(1, 0.3f).empty());
}

}  // namespace

namespace {

// The pixels of a rectangle of the editor's window as the desktop shows them.
std::vector<std::uint32_t> ShownPixels(const platform::HeadlessWindowBackend::Window& window, const YRect& rect) {
  std::vector<std::uint32_t> pixels;
  const std::int32_t width = window.attributes.rect.width;
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y)
    for (std::int32_t x = rect.left; x <= rect.right; ++x) pixels.push_back(window.screen[std::size_t(y) * width + x]);
  return pixels;
}

std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

YRect WindowRect(const YControl& control) {
  const YPoint at = control.GetWindowPosition();
  const YSize size = control.GetEffectiveSize();
  return {at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
}

}  // namespace

// A control that shows its value only while it or its leader is dragged: a drag shows the text,
// and once the button is up and the pointer gone the desktop shows again what it showed before
// (Slope and the shelf frequencies, whose readouts stand under them).
TEST_F(EditorPaints, TextShownWhileDraggingGoesWhenTheDragEnds) {
  struct Dragged {
    YControl* grabbed;
    YImageValueControl* shower;
  };
  std::vector<Dragged> dragged;
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    auto* knob = dynamic_cast<YImageValueControl*>(placed.control);
    if (knob == nullptr || !knob->ShowsUnitsOnlyWhileDragged()) continue;
    YControl* leader = knob->GetPrevious();
    dragged.push_back({leader != nullptr ? leader : knob, knob});
  }
  ASSERT_EQ(dragged.size(), 3u) << "Slope and two shelf frequencies";
  const auto* record = YWindowSystem::GetWindowRecord(*editor);
  ASSERT_NE(record, nullptr);
  const platform::NativeWindowId id = record->window.id;
  const platform::HeadlessWindowBackend::Window* window = backend->Find(id);
  ASSERT_NE(window, nullptr);
  // The left button (0), held while it moves (modifier 0x01).
  const auto send = [&](platform::NativeEvent::Kind kind, YPoint at, std::uint8_t held = 0x01) {
    platform::NativeEvent event;
    event.kind = kind;
    event.window = id;
    event.x = at.x;
    event.y = at.y;
    event.modifiers = held;
    backend->SetPointerPosition({at.x, at.y});
    backend->PostEvent(event);
    Tick(0.0f);
  };
  for (const Dragged& each : dragged) {
    SCOPED_TRACE(reinterpret_cast<const char*>(each.grabbed->GetName().ToCharBuffer(true).GetData()));
    const YRect area = WindowRect(*each.shower);
    const std::vector<std::uint32_t> before = ShownPixels(*window, area);
    const YRect grabbed = WindowRect(*each.grabbed);
    const YPoint from{(grabbed.left + grabbed.right) / 2, (grabbed.top + grabbed.bottom) / 2};
    ASSERT_EQ(editor->GetDeepestControlAt(from, true), each.grabbed);
    send(platform::NativeEvent::kMotion, from, 0);
    send(platform::NativeEvent::kButtonDown, from);
    send(platform::NativeEvent::kMotion, {from.x, from.y - 12});
    EXPECT_GT(Differing(ShownPixels(*window, area), before), 0u) << "no text while dragged";
    // Back where the drag began: the value is the one before it.
    send(platform::NativeEvent::kMotion, from);
    send(platform::NativeEvent::kButtonUp, from);
    backend->LeaveWindow(id);
    Tick(0.0f);
    EXPECT_EQ(Differing(ShownPixels(*window, area), before), 0u) << "the text stays after the drag";
  }
}
