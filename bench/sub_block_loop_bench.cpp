/*
 * Measures what the plug-in base adds around signal processing: the loop that runs a block in
 * pieces, and the two calls that queue its work. The test plug-in only copies its inputs, so
 * nearly all the time beyond the reference belongs to that loop. It also counts its ProcessSignal
 * calls, from which the first benchmark works out the pieces per block. Changes and events have to
 * be queued before ProcessSubBlocks is called for the block they belong to.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "bench/Comparison.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/parameters/YFormattedParameter.h"

namespace {

constexpr std::int32_t kBlock = 512;

// A stereo plug-in of continuous parameters whose own processing copies its inputs to its outputs.
class PassThroughPlugin final : public YAudioPlugin {
 public:
  explicit PassThroughPlugin(std::int32_t parameterCount) : YAudioPlugin(YPluginCreationInfo()) {
    // Emptied first so that the edits below, which address parameters by row from 0, meet only the
    // ones made here.
    parameterList.Clear();
    for (std::int32_t i = 0; i < parameterCount; ++i) {
      parameters.emplace_back();
      parameters.back().SetupContinuousParameter(this, YString("P"), YString(), YString());
    }
    // No host opens this plug-in, so the constructor sets up by hand what ProcessSubBlocks needs,
    // once all parameters exist.
    UpdateParameterOrder(true);
    asleep = 0;
    sampleRate = 48000.0;
    ReserveProcessingStorage(kBlock);
    UpdateSubBlockSizes();
  }

  void ProcessSignal(float** inputs, float** outputs, std::int32_t samples) override {
    // Both arrays need two valid channels that don't overlap, as memcpy requires.
    for (int c = 0; c < 2; ++c) {
      std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<std::size_t>(samples));
    }
    ++subBlocks;
  }

  // A deque leaves its elements in place when emplace_back grows it, so a parameter keeps its
  // address after its setup.
  std::deque<YFormattedParameter> parameters;
  std::int64_t subBlocks = 0;
};

// The pointer arrays are initialised from the vectors, so they must stay declared after them. A
// copy of this struct would still point into the source's vectors.
struct StereoBuffers {
  std::vector<float> in[2] = {std::vector<float>(kBlock, 0.25f), std::vector<float>(kBlock, -0.25f)};
  std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
};

}  // namespace

// One 512-sample block through the sub-block loop with its automation changes and MIDI events
// scheduled as a host would, against the same ProcessSignal called once on the same buffers.
static void BM_ProcessSubBlocks(benchmark::State& state) {
  const auto automated = static_cast<std::int32_t>(state.range(0));
  const auto events = static_cast<std::int32_t>(state.range(1));
  PassThroughPlugin plugin(automated);
  StereoBuffers buffers;
  std::int64_t blocks = 0;
  CompareWithReference(
      state,
      [&](int i) {
        const double value = (i & 1) != 0 ? 0.75 : 0.25;
        // Times run from 1 to 511, never 0, and are distinct for up to 64 parameters: p = 13 gives
        // 482, p = 14 wraps to 8.
        for (std::int32_t p = 0; p < automated; ++p) plugin.ScheduleEdit(1 + (p * 37) % (kBlock - 1), p, value);
        // Offsets start at 0 and wrap, so they don't arrive in time order: e = 8 gives 488, e = 9
        // gives 37.
        for (std::int32_t e = 0; e < events; ++e) {
          const std::uint8_t message[4] = {0x90, static_cast<std::uint8_t>(e & 0x7F), 100, 0};
          plugin.ScheduleMIDIEvent((e * 61) % kBlock, message);
        }
        plugin.ProcessSubBlocks(buffers.inputs, buffers.outputs, kBlock);
        ++blocks;
      },
      [&](int) {
        plugin.ProcessSignal(buffers.inputs, buffers.outputs, kBlock);
        benchmark::DoNotOptimize(buffers.out[0].data());
      });
  // The reference's calls were counted too: one per block.
  const double subBlocks = static_cast<double>(plugin.subBlocks - blocks) / static_cast<double>(blocks);
  // With 1000 blocks of five pieces each, the plug-in has counted 6000 calls, and (6000 - 1000) /
  // 1000 gives 5.
  state.counters["sub_blocks"] = subBlocks;
  state.counters["ns_per_block"] = state.counters["ours_ns"];
  state.counters["ns_per_sub_block"] = subBlocks > 0 ? state.counters["ours_ns"] / subBlocks : 0.0;
}
BENCHMARK(BM_ProcessSubBlocks)->ArgsProduct({{0, 1, 16, 64}, {0, 8, 64}})->ArgNames({"automated", "events"});

// Queueing one MIDI event, against appending it to a plain array.
static void BM_ScheduleMIDIEvent(benchmark::State& state) {
  PassThroughPlugin plugin(0);
  struct Entry {
    std::int32_t time;
    std::uint8_t message[4];
  };
  std::vector<Entry> plain(1024);
  std::int32_t plainCount = 0;
  const std::uint8_t message[4] = {0x90, 60, 100, 0};
  CompareWithReference(
      state,
      [&](int i) {
        // Emptying at 1024 entries bounds the queue, at the same count where the plain array
        // wraps.
        if (plugin.GetPendingMIDIEventCount() >= 1024) plugin.ClearMIDIQueue();
        plugin.ScheduleMIDIEvent(i, message);
      },
      [&](int i) {
        if (plainCount >= 1024) plainCount = 0;
        Entry& entry = plain[static_cast<std::size_t>(plainCount++)];
        entry.time = i;
        std::memcpy(entry.message, message, sizeof(message));
        benchmark::DoNotOptimize(entry);
      });
}
BENCHMARK(BM_ScheduleMIDIEvent);

// Scheduling one automation change (a new point on one of 64 ramps), against appending the
// change to a plain array.
static void BM_ScheduleEdit(benchmark::State& state) {
  PassThroughPlugin plugin(64);
  struct Change {
    std::int32_t time;
    std::int32_t row;
    double value;
  };
  std::vector<Change> plain(1024);
  std::int32_t plainCount = 0;
  CompareWithReference(
      state,
      [&](int i) {
        // Calls 0 to 63 put a point at time 1 on each row, calls 64 to 127 one at time 9 with the
        // other value. After call 1023, at time 121, the lists are reset with 16 points per row.
        plugin.ScheduleEdit(1 + (i >> 6) * 8, i & 63, (i & 64) != 0 ? 0.75 : 0.25);
        if ((i & 1023) == 1023) plugin.ResetAutomationLists();
      },
      [&](int i) {
        if (plainCount >= 1024) plainCount = 0;
        plain[static_cast<std::size_t>(plainCount++)] = Change{1 + (i >> 6) * 8, i & 63, (i & 64) != 0 ? 0.75 : 0.25};
        benchmark::DoNotOptimize(plain.data());
      },
      1.0, 1024);
}
BENCHMARK(BM_ScheduleEdit);
