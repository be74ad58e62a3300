// The product editor's first open in a fresh process against a warm open, as a host opens it: the
// built-in style made (a host's first editor starts the GUI module with it), the editor built from
// the definition, its native window made and shown, and its first frame painted.
// Cold: each sample runs in a child forked before anything of the GUI was made, so the skin's
// images, the font faces, the style and every cache the first frame fills are empty, as after the
// library's load. Warm: the same child closes the editor and opens it again nine times, with what
// the first open made kept; "warm_ms" is the median of the first three reopens, "warm9_ms" that of
// all nine (the heap settles over the first few) and "ratio9" cold over it. The ratio is cold over
// warm (medians over the children);
// "style_ms", "build_ms" and "paint_ms" split the cold open; "peak_mb" is the child's peak resident
// size after the opens; "cold_faults" and "warm_faults" are the page faults of the cold open and of
// the first reopen (pages the system was asked to make in one call count too).
// The cold open follows the plug-in's creation with no gap. The creation starts the idle-priority
// read of the style package; the open takes the package when the read has ended by then, else
// reads its own. On one core the read can run only inside the creation: "create_ms" (the GUI
// module's window system and the plug-in, not part of the cold figure) shows the work moved there.
// The parent process must not start the GUI: this program holds no other benchmark.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/HeadlessProduct.h"
#include "foundation/system/YLibraryGlobals.h"
#include "gui/controls/styling/YModuleStyles.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// What one child measured, in milliseconds; a negative cold figure is a failed child.
struct Sample {
  double style = 0;
  double build = 0;
  double paint = 0;
  double warm = 0;
  double warm9 = 0;
  // The child's peak resident size after the opens, in megabytes.
  double peak = 0;
  // The plug-in's creation before the open, with the GUI module's window system.
  double create = 0;
  // The page faults of the cold open and of the first warm reopen.
  double coldFaults = 0;
  double warmFaults = 0;
  double Cold() const { return style + build + paint; }
};

// The editor's native window made and shown and its first frame painted into a bitmap of its size,
// made anew for each open as a new window's surface is: a warm open keeps nothing of the window.
// The caller frees the bitmap after the open's time is read, as a window's surface goes when the
// window closes.
void ShowAndPaint(CustomPlugin& plugin, YBitmap& back) {
  plugin.PrepareEditorWindow(true);
  auto* editor = dynamic_cast<YProductGUIEditor*>(plugin.GetEditorRoot());
  editor->ShowWindow();
  back.SetSize(editor->GetSize());
  editor->PaintWhole();
  editor->PerformPaintDispatch(back);
  benchmark::DoNotOptimize(back.GetPixels());
}

double PageFaultsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_minflt + usage.ru_majflt);
}

// Runs in the child: the framework started as at the library's load (not timed), then one cold
// open and nine warm ones.
Sample MeasureInFreshProcess() {
  Sample sample;
  YLibraryGlobals::Get().Start();
  const auto creating = Clock::now();
  HeadlessProduct ground;
  const double faultsBefore = PageFaultsSoFar();
  const auto start = Clock::now();
  if (YImageRepository::GetDecodeCount() != 0) return {-1, 0, 0, 0};
  YModuleStyles::CreateStyle(&ground.module, nullptr);
  const auto styled = Clock::now();
  if (!ground.plugin->CreateEditor()) return {-1, 0, 0, 0};
  const auto built = Clock::now();
  YBitmap firstBack;
  ShowAndPaint(*ground.plugin, firstBack);
  const auto painted = Clock::now();
  sample.coldFaults = PageFaultsSoFar() - faultsBefore;
  sample.create = Milliseconds(start - creating);
  sample.style = Milliseconds(styled - start);
  sample.build = Milliseconds(built - styled);
  sample.paint = Milliseconds(painted - built);
  ground.plugin->DestroyPluginWindow();
  firstBack.Clear();
  std::array<double, 9> warm{};
  for (double& each : warm) {
    YBitmap back;
    const double reopenFaultsBefore = PageFaultsSoFar();
    const auto again = Clock::now();
    ground.plugin->CreateEditor();
    ShowAndPaint(*ground.plugin, back);
    each = Milliseconds(Clock::now() - again);
    if (&each == &warm[0]) sample.warmFaults = PageFaultsSoFar() - reopenFaultsBefore;
    ground.plugin->DestroyPluginWindow();
  }
  std::array<double, 3> firstThree{warm[0], warm[1], warm[2]};
  std::sort(firstThree.begin(), firstThree.end());
  sample.warm = firstThree[1];
  std::sort(warm.begin(), warm.end());
  sample.warm9 = warm[4];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  sample.peak = double(usage.ru_maxrss) / 1024.0;
  return sample;
}

// One child's sample through a pipe; the child leaves without running the static destructors.
Sample SampleInChild() {
  int ends[2];
  if (pipe(ends) != 0) return {-1, 0, 0, 0};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const Sample sample = MeasureInFreshProcess();
    const ssize_t written = write(ends[1], &sample, sizeof sample);
    _exit(written == ssize_t(sizeof sample) ? 0 : 1);
  }
  close(ends[1]);
  Sample sample{-1, 0, 0, 0};
  if (child > 0 && read(ends[0], &sample, sizeof sample) != ssize_t(sizeof sample)) sample = {-1, 0, 0, 0};
  close(ends[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return sample;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void ColdOpenAgainstWarmOpen(benchmark::State& state) {
  std::vector<Sample> samples;
  for (auto _ : state) {
    const Sample sample = SampleInChild();
    if (sample.style < 0) {
      state.SkipWithError("the child found the GUI started or could not open the editor");
      return;
    }
    samples.push_back(sample);
  }
  auto median = [&](double (*part)(const Sample&)) {
    std::vector<double> values;
    for (const Sample& sample : samples) values.push_back(part(sample));
    return Median(values);
  };
  const double cold = median([](const Sample& s) { return s.Cold(); });
  const double warm = median([](const Sample& s) { return s.warm; });
  const double warm9 = median([](const Sample& s) { return s.warm9; });
  state.counters["ours_ns"] = cold * 1e6;
  state.counters["reference_ns"] = warm * 1e6;
  state.counters["ratio"] = cold / warm;
  state.counters["cold_ms"] = cold;
  state.counters["warm_ms"] = warm;
  state.counters["warm9_ms"] = warm9;
  state.counters["ratio9"] = cold / warm9;
  state.counters["create_ms"] = median([](const Sample& s) { return s.create; });
  state.counters["style_ms"] = median([](const Sample& s) { return s.style; });
  state.counters["build_ms"] = median([](const Sample& s) { return s.build; });
  state.counters["paint_ms"] = median([](const Sample& s) { return s.paint; });
  state.counters["cold_faults"] = median([](const Sample& s) { return s.coldFaults; });
  state.counters["warm_faults"] = median([](const Sample& s) { return s.warmFaults; });
  state.counters["peak_mb"] = median([](const Sample& s) { return s.peak; });
}
BENCHMARK(ColdOpenAgainstWarmOpen)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
