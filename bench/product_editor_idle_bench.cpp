// The product's editor left open while a signal plays: at every frame of a 40 Hz update, the
// update step (meters and whatever else changed) and the paint of what it invalidated, on the
// headless window system with the software drawer. Against, in the same run, a full repaint of
// the same editor (everything invalidated) and one blit of a background as large as the skin
// (1800 x 1030), the least any repaint of the editor costs; the share of one core the idle editor
// takes at 40 frames a second is reported beside them. The audio between two frames (1200
// stereo samples of noise at -20 dBFS RMS and 48 kHz, so the meters move) runs outside the timed
// parts; a frame is
// the GUI's own tick (YWindows::OnTimer) and the paint of what it invalidated. And the
// opening: the editor made, its window created and painted once, then closed, against one full
// repaint of the open editor. And the editor while the host processes silence, against the same
// editor while the host processes nothing. And the equalizer graph: the GUI thread's cost of the
// open editor with the graph and its analyzer following noise, per second, against the audio
// thread's cost of the factory default processing that noise, in the same run; and the opening
// with the graph against the opening of the same editor whose definition has no graph.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/NoTimers.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/base/YAudioPlugin.h"
#include "product/CreatePluginInstance.h"
#include "product/CustomPlugin.h"
#include "storage/tree/YXMLItem.h"
#include "storage/files/YFile.h"
#include "tests/support/QuietInterface.h"

namespace {

constexpr std::int32_t kFrameSamples = 1200;  // 25 ms at 48 kHz
// Uniform noise of this span has an RMS level of -20 dBFS (0.1 = span / sqrt(12)).
constexpr float kNoiseSpan = 0.34641f;

using Clock = std::chrono::steady_clock;

// The headless window system with the software drawer, and data folders of the run's own.
struct Ground {
  Ground() : folder(std::filesystem::temp_directory_path() / ("kelvory-idle-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    YFile::ForgetSystemPaths();
    GetGPUSettings().enable = 0;
    YWindows::SetGPUSettingsPath(YString::FromLatin1((folder / "GPU.xml").c_str()));
    YDesktopControl::InstallAsRootControlFactory();
    auto system = std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>());
    windows = system.get();
    module.InitializeGUI(std::move(system));
  }
  ~Ground() {
    YWindowsModule::SetRootControlFactory(nullptr);
    YWindows::SetGPUSettingsPath("");
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  YWindowsModule module;
  YWindowSystem* windows = nullptr;
};

// The product as a host holds it, stereo at 48 kHz.
struct Product {
  Product() {
    SetTimerService(&timers);
    plugin = CreatePluginInstance(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
    for (auto* channel : {&left, &right, &outLeft, &outRight}) channel->resize(kFrameSamples);
  }
  ~Product() {
    plugin->DestroyPluginWindow();
    SetTimerService(nullptr);
  }
  // The editor's root with its own window, shown and painted once.
  YControl* Open(YWindowSystem& windows) {
    if (!plugin_calls::CreateEditor(*plugin)) return nullptr;
    auto* editor = dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(*plugin));
    if (editor == nullptr) return nullptr;
    // Shown as a host shows it (an own window here, with no host window to embed in), so the
    // editor counts as open.
    plugin_calls::ShowEditorIn(*plugin, nullptr);
    YBitmap shot;
    windows.TakeScreenshot(*editor, shot);
    return editor;
  }
  // Open, or the benchmark skipped with the reason.
  YControl* OpenOrSkip(benchmark::State& state, YWindowSystem& windows) {
    YControl* editor = Open(windows);
    if (editor == nullptr) state.SkipWithError("the product's editor did not open");
    return editor;
  }
  // One frame's audio: uniform noise of the span, zeros for 0.
  void Play(float level) {
    for (std::int32_t i = 0; i < kFrameSamples; ++i) {
      seed = seed * 1664525u + 1013904223u;
      left[i] = level * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
      right[i] = -left[i];
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.ProcessAudio(inputs, outputs, kFrameSamples);
  }

  NoTimers timers;
  QuietInterface host;
  YAudioPlugin* plugin = nullptr;
  std::vector<float> left, right, outLeft, outRight;
  std::uint32_t seed = 12345;
};

double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// The measured and the reference time of one round, and their ratio.
void Report(benchmark::State& state, double oursNs, double referenceNs) {
  state.counters["ours_ns"] = oursNs;
  state.counters["reference_ns"] = referenceNs;
  state.counters["ratio"] = oursNs / referenceNs;
}

// The editor's tick and paint at 40 Hz while noise plays, and a full repaint of the same editor,
// per frame; frames where a graph is shown and frames where the Graph button has collapsed it
// take turns in rounds, each after a few untimed frames that settle the switch.
void IdleEditorAt40Hz(benchmark::State& state) {
  Ground ground;
  Product product;
  YControl* editor = product.OpenOrSkip(state, *ground.windows);
  if (editor == nullptr) return;
  auto& productEditor = dynamic_cast<YProductGUIEditor&>(*editor);
  if (!productEditor.HasBandViews() || productEditor.AreBandViewsCollapsed()) {
    state.SkipWithError("the product's editor did not open with its graph shown");
    return;
  }
  YBitmap skin{YSize{1800, 1030}};
  skin.Fill(0xFF402010);
  YBitmap target{YSize{1800, 1030}};
  YDrawerStyle* noStyle = nullptr;
  YDrawerToYBitmap blitter(noStyle, nullptr, &target);
  const auto tick = [&] {
    YWindows::Get()->OnTimer();
    ground.windows->PaintNow(*editor);
  };
  // A second of noise first: the meters have risen from their floor, as in an editor left open.
  for (int i = 0; i < 40; ++i) {
    product.Play(kNoiseSpan);
    tick();
  }
  struct Times {
    Clock::duration idle{}, full{};
    std::int64_t frames = 0;
  };
  Times shown, collapsed;
  Clock::duration blit{};
  const auto measure = [&](Times& times) {
    for (int i = 0; i < 16; ++i) {
      product.Play(kNoiseSpan);
      const auto start = Clock::now();
      // The GUI thread's tick (the editor's timer runs the update step, the values the audio
      // posted reach their controls, what changed is invalidated), then the paint of it.
      tick();
      const auto idleEnd = Clock::now();
      editor->InvalidateAll();
      editor->FlushInvalidation();
      ground.windows->PaintNow(*editor);
      times.idle += idleEnd - start;
      times.full += Clock::now() - idleEnd;
      ++times.frames;
    }
  };
  // The Graph button's click, then frames enough for the switch's own repaint and the graph's
  // analyzer to settle.
  const auto pressGraph = [&] {
    productEditor.RunControlCommand(YString("graph"));
    for (int i = 0; i < 8; ++i) {
      product.Play(kNoiseSpan);
      tick();
    }
  };
  for (auto _ : state) {
    measure(shown);
    pressGraph();
    if (!productEditor.AreBandViewsCollapsed()) {
      state.SkipWithError("the Graph button did not collapse the graph");
      return;
    }
    measure(collapsed);
    pressGraph();
    for (int i = 0; i < 16; ++i) {
      const auto start = Clock::now();
      blitter.BitBlt(YRect{0, 0, 1799, 1029}, skin, YPoint{0, 0}, 255, kPaintCopy);
      blit += Clock::now() - start;
    }
  }
  const auto perFrame = [](Clock::duration total, std::int64_t frames) { return Nanoseconds(total) / frames; };
  const double idleNs = perFrame(shown.idle, shown.frames), fullNs = perFrame(shown.full, shown.frames),
               blitNs = perFrame(blit, shown.frames);
  const double collapsedNs = perFrame(collapsed.idle, collapsed.frames),
               collapsedFullNs = perFrame(collapsed.full, collapsed.frames);
  Report(state, idleNs, fullNs);
  state.counters["blit_ns"] = blitNs;
  state.counters["ratio_to_blit"] = idleNs / blitNs;
  state.counters["core_percent_at_40fps"] = idleNs * 40.0 / 1e9 * 100.0;
  // A second of the editor's ticks against one full repaint of the editor with its graph.
  state.counters["second_to_one_full_repaint"] = idleNs * 40.0 / fullNs;
  // The same with the graph collapsed, against the same reference, and against one full repaint
  // of the collapsed editor.
  state.counters["collapsed_ns"] = collapsedNs;
  state.counters["collapsed_core_percent_at_40fps"] = collapsedNs * 40.0 / 1e9 * 100.0;
  state.counters["collapsed_second_to_one_full_repaint"] = collapsedNs * 40.0 / fullNs;
  state.counters["collapsed_full_ns"] = collapsedFullNs;
  state.counters["collapsed_second_to_own_full_repaint"] = collapsedNs * 40.0 / collapsedFullNs;
}
BENCHMARK(IdleEditorAt40Hz)->Unit(benchmark::kMillisecond)->Iterations(8);

// The open editor while the host processes silence, against the same editor while the host
// processes nothing, in one run: the GUI thread's tick and its paint at 40 Hz, after a few
// seconds of silence have brought the meters to rest.
void SilentProcessingAgainstStopped(benchmark::State& state) {
  Ground ground;
  Product product;
  YControl* editor = product.OpenOrSkip(state, *ground.windows);
  if (editor == nullptr) return;
  const auto tick = [&] {
    YWindows::Get()->OnTimer();
    ground.windows->PaintNow(*editor);
  };
  for (int i = 0; i < 200; ++i) {
    product.Play(0.0f);
    tick();
  }
  Clock::duration silent{}, stopped{};
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      product.Play(0.0f);
      const auto start = Clock::now();
      tick();
      const auto silentEnd = Clock::now();
      tick();
      stopped += Clock::now() - silentEnd;
      silent += silentEnd - start;
      ++frames;
    }
  }
  const double silentNs = Nanoseconds(silent) / frames, stoppedNs = Nanoseconds(stopped) / frames;
  Report(state, silentNs, stoppedNs);
}
BENCHMARK(SilentProcessingAgainstStopped)->Unit(benchmark::kMillisecond)->Iterations(200);

void OpenTheEditor(benchmark::State& state) {
  Ground ground;
  Clock::duration open{}, repaint{};
  std::int64_t rounds = 0;
  for (auto _ : state) {
    Product product;
    const auto start = Clock::now();
    YControl* editor = product.OpenOrSkip(state, *ground.windows);
    const auto opened = Clock::now();
    if (editor == nullptr) return;
    editor->InvalidateAll();
    editor->FlushInvalidation();
    ground.windows->PaintNow(*editor);
    const auto painted = Clock::now();
    product.plugin->DestroyPluginWindow();
    open += opened - start;
    repaint += painted - opened;
    ++rounds;
  }
  const double openNs = Nanoseconds(open) / rounds, repaintNs = Nanoseconds(repaint) / rounds;
  Report(state, openNs, repaintNs);
  state.counters["open_ms"] = openNs / 1e6;
}
BENCHMARK(OpenTheEditor)->Unit(benchmark::kMillisecond)->Iterations(6);

// Per frame of 1200 samples (the GUI's 40 Hz tick): the audio thread's processing of the noise, and
// the GUI thread's tick and paint of the open editor, whose graph shows the analyzer of that noise.
void GraphAndAnalyzerAgainstAudio(benchmark::State& state) {
  Ground ground;
  Product product;
  YControl* editor = product.OpenOrSkip(state, *ground.windows);
  if (editor == nullptr) return;
  Clock::duration gui{}, audio{};
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      const auto start = Clock::now();
      product.Play(kNoiseSpan);
      const auto played = Clock::now();
      YWindows::Get()->OnTimer();
      ground.windows->PaintNow(*editor);
      gui += Clock::now() - played;
      audio += played - start;
      ++frames;
    }
  }
  const double guiNs = Nanoseconds(gui) / frames, audioNs = Nanoseconds(audio) / frames;
  Report(state, guiNs, audioNs);
  state.counters["gui_ms_per_second"] = guiNs * 40.0 / 1e6;
  state.counters["audio_ms_per_second"] = audioNs * 40.0 / 1e6;
}
BENCHMARK(GraphAndAnalyzerAgainstAudio)->Unit(benchmark::kMillisecond)->Iterations(8);

// The opening as above, with the graph and with the definition's graph item taken out first.
void OpenWithTheGraphAgainstWithout(benchmark::State& state) {
  Ground ground;
  Clock::duration with{}, without{};
  std::int64_t rounds = 0;
  const auto timeOpen = [&](bool graph, Clock::duration& total) {
    Product product;
    if (!graph) {
      YXMLItem& definition = dynamic_cast<CustomPlugin&>(*product.plugin).state->definition;
      for (YXMLItem* item = definition.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
        if (item->GetAttributeString("type", YString()).CompareNoCase(YString("bandview")) != 0) continue;
        item->Delete();
        break;
      }
    }
    const auto start = Clock::now();
    YControl* editor = product.Open(*ground.windows);
    total += Clock::now() - start;
    product.plugin->DestroyPluginWindow();
    return editor != nullptr;
  };
  for (auto _ : state) {
    if (!timeOpen(true, with) || !timeOpen(false, without)) {
      state.SkipWithError("the product's editor did not open");
      return;
    }
    ++rounds;
  }
  const double withNs = Nanoseconds(with) / rounds, withoutNs = Nanoseconds(without) / rounds;
  Report(state, withNs, withoutNs);
  state.counters["with_ms"] = withNs / 1e6;
  state.counters["without_ms"] = withoutNs / 1e6;
}
BENCHMARK(OpenWithTheGraphAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
