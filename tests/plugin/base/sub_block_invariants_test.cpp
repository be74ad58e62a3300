/*
 * Feeds one plug-in 400 blocks of random length, with parameter changes and MIDI events drawn at
 * random, and checks after each block how ProcessSubBlocks cut it and what it left pending. The
 * test keeps its own model beside the plug-in: the newest target of a row and the absolute sample
 * at which an event is due. Changes and events are scheduled before the block runs, and offsets
 * past its end carry over, so the model's clock moves on only after the checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/PluginFixtures.h"
#include "support/SubBlockPlugin.h"

namespace sub_block_invariants_test {

namespace {

constexpr std::int32_t kUndetermined = AutomationPoint::kUndeterminedTime;

// Random host blocks with random changes (offsets inside and past the block, undetermined times,
// changes below 1e-8, bursts of more than 64 on one parameter) and random MIDI events, checked
// against what each block must keep true.
TEST(SubBlockInvariants, RandomBlocksKeepTheirInvariants) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  constexpr std::int32_t kParameters = 4;
  SubBlockPlugin plugin(CreationInfoFor(module), kParameters);
  // Reserved before the loop, which later demands no allocation; blocks stay at 2048 samples or
  // fewer.
  plugin.ReserveProcessingStorage(4096);
  plugin.GetSharedContexts()[0]->maxLFOBlockSize = 64;
  // The new interval takes effect only through this call.
  plugin.UpdateSubBlockSizes();
  plugin.Parameter(2).SetFlags(YParameterBase::ShortSubBlocks, true);
  std::vector<float> left(4096), right(4096);
  float* channels[2] = {left.data(), right.data()};

  // The fixed seed repeats the sequence from run to run, though another standard library may draw
  // other numbers from the same distribution.
  std::mt19937 random(20261217);
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<double> last(kParameters);
  for (std::int32_t i = 0; i < kParameters; ++i) last[static_cast<std::size_t>(i)] = plugin.Value(i);
  // Events by their id: the absolute sample at which each is due.
  std::map<int, std::int64_t> dueAt;
  std::int64_t blockStart = 0;
  int nextId = 0;
  int allocations = 0;

  for (int block = 0; block < 400; ++block) {
    const std::int32_t n = uniform(0, 9) == 0 ? uniform(1, 8) : uniform(1, 2048);
    for (int c = uniform(0, 6); c > 0; --c) {
      const std::int32_t row = uniform(0, kParameters - 1);
      // A reference, so the tiny change below builds on the newest target and the assignment at
      // the end updates the model.
      double& value = last[static_cast<std::size_t>(row)];
      const int kind = uniform(0, 9);
      std::int32_t time = uniform(-4, n + 300);
      if (kind == 0) time = kUndetermined;
      double target = uniform(0, 1000) / 1000.0;
      if (kind == 1) target = std::fmin(std::fmax(value + 5e-9, 0.0), 1.0);
      if (kind == 2) {
        // A burst that overflows the node.
        for (int b = 1; b <= 70; ++b) plugin.ScheduleEdit(b * std::max(n / 80, 1), row, uniform(0, 1000) / 1000.0);
        // Puts the final change behind the whole burst: for n = 2048 the burst ends at 70 * 25 =
        // 1750 and this lands at 2548.
        time = n + 500;
      }
      plugin.ScheduleEdit(time, row, target);
      value = target;
    }
    for (int e = uniform(0, 8); e > 0; --e) {
      const std::int32_t time = uniform(-3, n + 100);
      // Note numbers have 7 bits, so ids repeat after 128 events. With at most 8 events a block
      // that takes 16 blocks or more, while an event lies at most 100 samples past its block.
      const int id = nextId++ & 0x7F;
      dueAt[id] = blockStart + std::max(time, 0);
      const std::uint8_t message[4] = {0x90, static_cast<std::uint8_t>(id), 1, 0};
      plugin.ScheduleMIDIEvent(time, message);
    }
    plugin.Clear();
    {
      // Counts during processing alone; the map and the trace text allocate outside this scope.
      AllocationCounter counter;
      plugin.ProcessSubBlocks(channels, channels, n);
      allocations += counter.GetCount();
    }
    SCOPED_TRACE("block " + std::to_string(block) + " of " + std::to_string(n));
    std::int32_t sum = 0;
    for (const SubBlockPlugin::SubBlock& sub : plugin.subBlocks) {
      ASSERT_GE(sub.length, 1);
      ASSERT_EQ(sub.offset, sum);
      for (std::size_t k = 0; k < sub.eventCount; ++k) {
        const int id = plugin.events[sub.firstEvent + k];
        // An event has to open its sub-block: one due at sample 100 may not sit inside a sub-block
        // that starts at 64.
        EXPECT_EQ(dueAt[id], blockStart + sub.offset) << "event " << id;
      }
      sum += sub.length;
    }
    ASSERT_EQ(sum, n);
    // Nodes move between the two lists and none is lost, so their sum stays the row count.
    EXPECT_EQ(plugin.GetAutomationNodes().GetCount() + plugin.GetFreeAutomationNodes().GetCount(), plugin.GetRowCount());
    for (std::int32_t row = 0; row < kParameters; ++row) {
      const AutomationNode* node = plugin.GetAutomationNodes().Find(row);
      if (node == nullptr) {
        EXPECT_NEAR(plugin.Value(row), last[static_cast<std::size_t>(row)], 1e-8) << "row " << row;
      } else {
        // A node lives only while its last target lies ahead.
        EXPECT_GT(node->points[node->pointCount - 1].time, 0) << "row " << row;
        EXPECT_GE(node->pointCount, 2);
      }
    }
    for (std::int32_t i = 0; i < plugin.GetPendingMIDIEventCount(); ++i) {
      EXPECT_GE(plugin.GetMidiQueue().GetItems()[i].time, 0);
    }
    blockStart += n;
  }
  // Quiet blocks bring every parameter to its last value.
  for (int block = 0; block < 8; ++block) plugin.ProcessSubBlocks(channels, channels, 2048);
  // Changes reach at most 500 samples past their block, so the first quiet block already passes
  // them.
  EXPECT_TRUE(plugin.GetAutomationNodes().IsEmpty());
  for (std::int32_t row = 0; row < kParameters; ++row) {
    EXPECT_NEAR(plugin.Value(row), last[static_cast<std::size_t>(row)], 1e-8) << "row " << row;
  }
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(allocations, 0);
  }
}

}  // namespace

}  // namespace sub_block_invariants_test
