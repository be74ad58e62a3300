#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/text/YFormatter.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockInbox.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YIntParameter.h"

namespace {

// A plug-in of a few continuous and stepped host rows, past its set-up, without a host.
class BenchPlugin final : public YAudioPlugin {
 public:
  BenchPlugin() : YAudioPlugin(YPluginCreationInfo(nullptr, YString("Bench"), YString("Bench"))) {
    parameterList.Clear();
    for (int i = 0; i < 8; ++i) {
      values.push_back(0.0);
      continuous.emplace_back(values.back());
      YString name("C");
      name.Append(FormatInteger(i, 10, 0, u' '));
      continuous.back().SetupContinuousParameter(this, name, YString(), YString());
    }
    steps.push_back(0);
    stepped.emplace_back(steps.back());
    stepped.back().Setup(this, YString("S"), YString(), YString(), 0);
    stepped.back().Value.Max = 8;
    UpdateParameterOrder(true);
    blockFlags = 0;
  }

  std::deque<double> values;
  std::deque<YFormattedParameter> continuous;
  std::deque<std::int32_t> steps;
  std::deque<YIntParameter> stepped;
};

// Holds a lock on a thread of its own for the life of the object.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(YLockable& lock) {
    thread = std::thread([&] {
      lock.Lock(true, true);
      std::unique_lock<std::mutex> guard(mutex);
      held = true;
      changed.notify_all();
      changed.wait(guard, [&] { return released; });
      lock.Unlock(true);
    });
    std::unique_lock<std::mutex> guard(mutex);
    changed.wait(guard, [&] { return held; });
  }
  ~HeldElsewhere() {
    {
      std::lock_guard<std::mutex> guard(mutex);
      released = true;
    }
    changed.notify_all();
    thread.join();
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  std::thread thread;
};

double Value(int i) { return (i & 63) / 64.0; }

}  // namespace

// A continuous row set by the host at a sample offset: locks tried, the value set, the change
// sent to the inbox; against scheduling the same point directly.
static void BM_SetParameterFromHost_Continuous(benchmark::State& state) {
  BenchPlugin plugin;
  CompareWithReference(
      state, [&](int i) { plugin.SetParameterFromHost(1 + (i & 31), i & 7, Value(i)); },
      [&](int i) { plugin.ScheduleEdit(1 + (i & 31), i & 7, 1.0 - Value(i)); });
}
BENCHMARK(BM_SetParameterFromHost_Continuous);

// The same on the blocks' own thread between two blocks, as a host's audio thread sends its
// points: the change waits in the audio lane, which a block's start empties (here the end of each
// batch, whose 256 points a lane reserved for the largest block holds).
static void BM_SetParameterFromHost_BlocksThread(benchmark::State& state) {
  BenchPlugin plugin;
  plugin.ReserveProcessingStorage(4096);
  // A thread of its own, since the mark of a thread that ran a block stays with it.
  std::thread([&] {
    { const YAudioThreadScope ran; }
    CompareWithReference(
        state,
        [&](int i) {
          plugin.SetParameterFromHost(1 + (i & 31), i & 7, Value(i));
          if (i == 255) plugin.GetAudioLane().Drain([](const YRowChange&) { return true; });
        },
        [&](int i) { plugin.ScheduleEdit(1 + (i & 31), i & 7, 1.0 - Value(i)); });
  }).join();
}
BENCHMARK(BM_SetParameterFromHost_BlocksThread)->UseRealTime();

// A stepped row: set and applied at once, its display marked.
static void BM_SetParameterFromHost_Stepped(benchmark::State& state) {
  BenchPlugin plugin;
  CompareWithReference(
      state, [&](int i) { plugin.SetParameterFromHost(1, 8, (i & 1) != 0 ? 1.0 : 0.0); },
      [&](int i) { plugin.ScheduleEdit(1 + (i & 31), i & 7, Value(i)); });
}
BENCHMARK(BM_SetParameterFromHost_Stepped);

// The table lock held by another thread: the change goes to the inbox unset, for the block to set.
static void BM_SetParameterFromHost_Dropped(benchmark::State& state) {
  BenchPlugin plugin;
  HeldElsewhere held(plugin.GetParameterTableLock());
  CompareWithReference(
      state, [&](int i) { plugin.SetParameterFromHost(1, i & 7, Value(i)); },
      [&](int i) { plugin.ScheduleEdit(1 + (i & 31), i & 7, Value(i)); });
}
BENCHMARK(BM_SetParameterFromHost_Dropped);

// A full lane of a module's every row, as a host that sets each row in turn fills it between two
// of the module's blocks: each change gives way the row's own pending one, the oldest, which the
// lane finds and frees in place. Against copying the lane's bytes (21 a change) once, which a lane
// that moved its changes down did for each push.
static void BM_AudioLane_FullGivesWay(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  YAudioLane lane;
  lane.Resize(rows, rows);
  for (std::int32_t row = 0; row < rows; ++row) lane.Push(YRowChange{row, 0, 0.5, YRowChange::HostApply});
  std::vector<std::uint8_t> from(static_cast<std::size_t>(rows) * 21, 1);
  std::vector<std::uint8_t> to(from.size());
  CompareWithReference(
      state, [&](int i) { benchmark::DoNotOptimize(lane.Push(YRowChange{i % rows, i, Value(i), YRowChange::HostApply})); },
      [&](int) {
        std::copy(from.begin(), from.end(), to.begin());
        benchmark::DoNotOptimize(to.data());
      });
  state.SetLabel("a push into a full lane vs one copy of the lane's bytes");
}
BENCHMARK(BM_AudioLane_FullGivesWay)->Arg(80)->Arg(600);
