/*
 * Checks how ProcessSubBlocks cuts a host block at events, parameter changes and size limits, and
 * what the plug-in sees in each piece. The tests schedule input on a recording plug-in, run a
 * block and compare the recorded lengths, values, events and pointers. A recorded value is the one
 * the parameter reaches at the end of that sub-block. The limits come from UpdateSubBlockSizes,
 * which has to run again after a change of LFOs, intervals, processing unit or multiparameter
 * modes; processing alone does not refresh them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugin/base/YPluginFeature.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/PluginFixtures.h"
#include "support/SubBlockPlugin.h"
#include "values/editing/LastBlockTempo.h"

namespace sub_block_loop_test {

namespace {

constexpr std::int32_t kUndetermined = AutomationPoint::kUndeterminedTime;

// Stereo input and output buffers of one bus with the plug-in's pointer layout.
struct Buffers {
  explicit Buffers(std::int32_t samples)
      : left(static_cast<std::size_t>(samples)), right(left), outLeft(left), outRight(left),
        inputs{left.data(), right.data()}, outputs{outLeft.data(), outRight.data()} {}

  // Declared in the order the constructor needs: left is sized first, the other three copy it, and
  // the pointer arrays below take the addresses last.
  std::vector<float> left, right, outLeft, outRight;
  // These point into the vectors above, so a Buffers must be neither copied nor resized.
  float* inputs[2];
  float* outputs[2];
};

// An LFO that is switched on and counts the sub-blocks it ran.
class RunningLFO final : public YPluginFeature {
 public:
  // With LFOs enabled, this alone brings the sub-block maximum down to the LFO interval.
  bool IsRunning() const override { return true; }
  void ProcessInputBlock(float**, std::int32_t samples, std::int32_t) override { blocks.push_back(samples); }
  std::vector<std::int32_t> blocks;
};

// Queues a note-on that carries the id as its note number, which is how Events() lists it
// afterwards.
void Event(YAudioPlugin& plugin, std::int32_t time, int id) {
  const std::uint8_t message[4] = {0x90, static_cast<std::uint8_t>(id), 100, 0};
  plugin.ScheduleMIDIEvent(time, message);
}

// The members are public because the table rows reach them through a SubBlockLoop reference, which
// protected access would refuse from the derived test class.
class SubBlockLoop : public ::testing::Test {
 public:
  SubBlockLoop() {
    plugin.ReserveProcessingStorage(4096);
    plugin.UpdateSubBlockSizes();
  }

  // The buffers are gone on return, so a test that compares channel pointers has to keep Buffers
  // of its own.
  void Process(std::int32_t samples) {
    Buffers buffers(samples);
    plugin.ProcessSubBlocks(buffers.inputs, buffers.outputs, samples);
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeClock clock;
  FakeModule module;
  // Declared last: it is built from module, and it is destroyed before the fakes above it.
  SubBlockPlugin plugin{CreationInfoFor(module)};
};

using Lengths = std::vector<std::int32_t>;
using Values = std::vector<double>;
using EventLists = std::vector<std::vector<int>>;

TEST_F(SubBlockLoop, BlocksAreCutAtEventsChangesAndLimits) {
  struct Row {
    const char* what;
    std::int32_t samples;
    std::function<void(SubBlockLoop&)> setUp;
    // Lengths, values of parameter 0 and event ids, with one entry per sub-block. Empty lengths
    // mark the burst row, whose expectations are computed after the run.
    Lengths lengths;
    Values values;
    EventLists events;
  };
  const Row rows[] = {
      {"events at 0, 100 and 100", 512,
       [](SubBlockLoop& t) {
         Event(t.plugin, 0, 1);
         Event(t.plugin, 100, 2);
         Event(t.plugin, 100, 3);
       },
       {100, 412}, {0.0, 0.0}, {{1}, {2, 3}}},
      {"an event at the block length waits", 512, [](SubBlockLoop& t) { Event(t.plugin, 512, 1); }, {512}, {0.0},
       {{}}},
      {"a negative time is due at once", 512, [](SubBlockLoop& t) { Event(t.plugin, -7, 1); }, {512}, {0.0}, {{1}}},
      {"nothing scheduled, a block longer than the processing unit", 2500, [](SubBlockLoop&) {},
       {1024, 1024, 452}, {0.0, 0.0, 0.0}, {{}, {}, {}}},
      {"an LFO with MaxLFOBlockSize 256", 1024,
       [](SubBlockLoop& t) {
         // All three are needed for the cut at 256: the interval, a running LFO and LFOs enabled.
         // The update then turns them into the maximum.
         t.plugin.GetSharedContexts()[0]->maxLFOBlockSize = 256;
         t.plugin.GetLfos().Append(new RunningLFO);
         t.plugin.SetLfosEnabled(1);
         t.plugin.UpdateSubBlockSizes();
       },
       {256, 256, 256, 256}, {0.0, 0.0, 0.0, 0.0}, {{}, {}, {}, {}}},
      {"a limit of 0", 4, [](SubBlockLoop& t) { t.plugin.SetSubBlockMaximum(0); }, {1, 1, 1, 1},
       {0.0, 0.0, 0.0, 0.0}, {{}, {}, {}, {}}},
      {"changes at 100 and 300", 512,
       [](SubBlockLoop& t) {
         // The piece that ends at a change already carries its target: samples 0 to 100 report 0.5
         // and 100 to 300 report 0.75. The last 212 samples hold 0.75.
         t.plugin.ScheduleEdit(100, 0, 0.5);
         t.plugin.ScheduleEdit(300, 0, 0.75);
       },
       {100, 200, 212}, {0.5, 0.75, 0.75}, {{}, {}, {}}},
      {"an undetermined time reaches its value at the block end", 512,
       [](SubBlockLoop& t) { t.plugin.ScheduleEdit(kUndetermined, 0, 0.5); }, {512}, {0.5}, {{}}},
      {"an undetermined time after two targets ends on the newest value", 512,
       [](SubBlockLoop& t) {
         t.plugin.ScheduleEdit(100, 0, 0.25);
         t.plugin.ScheduleEdit(300, 0, 0.75);
         // Replaces both targets still ahead, so no cut remains at 100 or 300 and the block runs
         // whole.
         t.plugin.ScheduleEdit(kUndetermined, 0, 0.5);
       },
       {512}, {0.5}, {{}}},
      {"SampleAccurateEvents off", 512,
       [](SubBlockLoop& t) {
         // The change still arrives, but its offset no longer cuts the block: all 512 samples run
         // with 0.5.
         t.plugin.SetSampleAccurateEvents(0);
         t.plugin.ScheduleEdit(100, 0, 0.5);
       },
       {512}, {0.5}, {{}}},
      {"a ramped parameter keeps sub-blocks at the ramp limit", 512,
       [](SubBlockLoop& t) {
         // The ramp rises by 64 / 400 = 0.16 per sub-block. After six of them, at 384, 16 samples
         // are left to the target at 400. The next sub-block is still held to 64, which leaves 48.
         t.plugin.SetRampLimit(64);
         t.plugin.Parameter(0).SetFlags(YParameterBase::ShortSubBlocks, true);
         t.plugin.ScheduleEdit(400, 0, 1.0);
       },
       {64, 64, 64, 64, 64, 64, 16, 64, 48}, {0.16, 0.32, 0.48, 0.64, 0.8, 0.96, 1.0, 1.0, 1.0},
       {{}, {}, {}, {}, {}, {}, {}, {}, {}}},
      {"an event that schedules a change 10 samples ahead", 512,
       [](SubBlockLoop& t) {
         Event(t.plugin, 100, 1);
         // The offset counts from the sub-block the event opens, so the change lands at 100 + 10 =
         // 110. The event runs before the length of that sub-block is settled; otherwise the cut
         // after 10 samples would be missed.
         t.plugin.onEvent = [&t](const std::uint8_t*) { t.plugin.ScheduleEdit(10, 0, 0.5); };
       },
       {100, 10, 402}, {0.0, 0.5, 0.5}, {{}, {1}, {}}},
      {"more than 64 changes of one parameter", 512,
       [](SubBlockLoop& t) {
         for (int i = 1; i <= 70; ++i) t.plugin.ScheduleEdit(5 * i, 0, 0.01 * i);
       },
       {}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows share one plug-in, so whatever a setUp changes has to be undone here; a new row
    // that touches another setting needs its own reset.
    plugin.Clear();
    plugin.ResetAutomationLists();
    plugin.ClearMIDIQueue();
    plugin.Parameter(0).ApplyNormalized(0.0);
    plugin.Parameter(0).SetFlags(YParameterBase::ShortSubBlocks, false);
    plugin.SetSampleAccurateEvents(1);
    plugin.SetRampLimit(256);
    plugin.onEvent = nullptr;
    plugin.GetLfos().Clear();
    plugin.GetSharedContexts()[0]->maxLFOBlockSize = 32;
    // Also lifts the maximum back to 1024 after the rows that lowered it.
    plugin.UpdateSubBlockSizes();
    // Comes after the update, which would overwrite the limits some rows set directly, such as the
    // maximum of 0 and the ramp limit of 64.
    row.setUp(*this);
    Process(row.samples);
    if (row.lengths.empty()) {
      // 62 targets five samples apart, the last point overwritten up to 350, then the rest.
      Lengths expected(62, 5);
      // The 62 targets end at 310. Changes 63 to 70 share one point, which ends at 350, so 40
      // samples lead to it and 512 - 350 = 162 follow.
      expected.push_back(40);
      expected.push_back(162);
      EXPECT_EQ(plugin.Lengths(), expected);
      EXPECT_DOUBLE_EQ(plugin.Values(0)[61], 0.01 * 62);
      EXPECT_DOUBLE_EQ(plugin.Values(0)[62], 0.01 * 70);
      EXPECT_DOUBLE_EQ(plugin.Value(0), 0.01 * 70);
    } else {
      EXPECT_EQ(plugin.Lengths(), row.lengths);
      const Values seen = plugin.Values(0);
      ASSERT_EQ(seen.size(), row.values.size());
      for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], row.values[i], 1e-12) << "sub-block " << i;
      EXPECT_EQ(plugin.Events(), row.events);
    }
    // The offset is not reset after a block: with changes at 100 and 300 it stays at 300.
    EXPECT_EQ(plugin.GetSubBlockOffset(), plugin.subBlocks.back().offset);
  }
}

TEST_F(SubBlockLoop, AReachedTargetFreesItsNodeBeforeTheNextSubBlock) {
  plugin.ScheduleEdit(100, 0, 0.5);
  plugin.ScheduleEdit(300, 0, 0.75);
  Process(512);
  ASSERT_EQ(plugin.subBlocks.size(), 3u);
  EXPECT_EQ(plugin.subBlocks[0].pendingNodes, 1);
  // The second sub-block runs from 100 to 300 and is given the value at its end, so the last
  // target counts as reached, and the node is free, before it runs.
  EXPECT_EQ(plugin.subBlocks[1].pendingNodes, 0);
  EXPECT_EQ(plugin.GetFreeAutomationNodes().GetCount(), plugin.GetRowCount());
}

TEST_F(SubBlockLoop, AnEventBeyondTheBlockRunsInALaterBlockAtItsRemainingOffset) {
  Event(plugin, 700, 1);
  Process(512);
  EXPECT_EQ(plugin.Events(), (EventLists{{}}));
  ASSERT_EQ(plugin.GetPendingMIDIEventCount(), 1);
  // Times left in the queue are rebased to the next block: 700 - 512 = 188.
  EXPECT_EQ(plugin.GetMidiQueue().GetItems()[0].time, 188);
  // Drops the records of the first block, so the lists below describe the second alone.
  plugin.Clear();
  Process(512);
  EXPECT_EQ(plugin.Lengths(), (Lengths{188, 324}));
  EXPECT_EQ(plugin.Events(), (EventLists{{}, {1}}));
  // The handler sees a time relative to the sub-block the event opens, hence 0 and not 188.
  EXPECT_EQ(plugin.dispatchTimes, (std::vector<std::int32_t>{0}));
}

TEST_F(SubBlockLoop, PointersMoveOnWithEverySubBlockAndTheTransportFollows) {
  plugin.transportRecord.tempo = 120.0;
  plugin.transportRecord.position = 4.0;
  plugin.transportRecord.samplePosition = 1000;
  // Splits the block at 100, so the last pointers and the transport belong to the second
  // sub-block.
  Event(plugin, 100, 1);
  Buffers buffers(512);
  float* const inputs[2] = {buffers.inputs[0], buffers.inputs[1]};
  plugin.ProcessSubBlocks(buffers.inputs, buffers.outputs, 512);
  EXPECT_EQ(plugin.lastInputs[0], inputs[0] + 100);
  EXPECT_EQ(plugin.lastOutputs[1], buffers.outRight.data() + 100);
  // The caller's arrays stay as they were.
  EXPECT_EQ(buffers.inputs[0], inputs[0]);
  // The record stands at the start of the last sub-block, 1000 + 100, not at the end of the block.
  EXPECT_EQ(plugin.transportRecord.samplePosition, 1100);
  // 120 beats a minute are 2 a second, so 100 samples at 48000 Hz add 100 * 2 / 48000 beats.
  EXPECT_DOUBLE_EQ(plugin.transportRecord.position, 4.0 + 100 * 2.0 / 48000.0);
  EXPECT_DOUBLE_EQ(LastBlockTempo.load(), 120.0);
  EXPECT_EQ(plugin.GetLastBlockTime(), clock.Get());
}

TEST_F(SubBlockLoop, APlugInWithoutInputsGetsNoInputArray) {
  plugin.SetInputBusCount(0);
  // Forces a second sub-block: the missing array must stay null when the pointers move on, too.
  Event(plugin, 100, 1);
  Process(512);
  ASSERT_EQ(plugin.subBlocks.size(), 2u);
  EXPECT_EQ(plugin.lastInputs, nullptr);
}

// Without modulation the maximum is the processing unit; a running LFO lowers it to the interval
// if that is smaller. The ramp limit is the smaller of interval and unit either way.
TEST_F(SubBlockLoop, SubBlockLimitsFollowModulationAndTheOption) {
  struct Row {
    const char* what;
    bool lfo;
    std::int32_t interval;
    std::int32_t offlineInterval;
    bool offline;
    std::int32_t unit;
    std::int32_t maximum;
    std::int32_t ramp;
  };
  const Row rows[] = {
      {"nothing modulated", false, 256, 2048, false, 1024, 1024, 256},
      {"an LFO runs", true, 256, 2048, false, 1024, 256, 256},
      {"the processing unit is smaller", true, 256, 2048, false, 128, 128, 128},
      {"offline takes the smaller interval", true, 256, 64, true, 1024, 64, 64},
      {"a stored interval of 0 acts as 1", true, 0, 2048, false, 1024, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    plugin.GetLfos().Clear();
    if (row.lfo) plugin.GetLfos().Append(new RunningLFO);
    // Enabled in every row, so the presence of a running LFO alone decides whether GetLfosActive
    // is 1.
    plugin.SetLfosEnabled(1);
    plugin.GetSharedContexts()[0]->maxLFOBlockSize = row.interval;
    plugin.GetSharedContexts()[0]->maxLFOBlockSizeOffline = row.offlineInterval;
    plugin.SetProcessingModeFlags(row.offline ? YAudioPlugin::Offline : 0);
    plugin.SetProcessingUnit(row.unit);
    plugin.UpdateSubBlockSizes();
    EXPECT_EQ(plugin.GetSubBlockMaximum(), row.maximum);
    EXPECT_EQ(plugin.GetRampLimit(), row.ramp);
    EXPECT_EQ(plugin.GetLfosActive(), row.lfo ? 1 : 0);
  }
}

// The block looks only at the multiparameters that switch, trigger or meter, as it last found
// them: a mode that changes after a look, set directly or loaded, is seen at the next one.
TEST_F(SubBlockLoop, SubBlockLimitsFollowEveryChangeOfAMultiParametersMode) {
  struct Row {
    const char* what;
    std::function<void(YMultiParameter&)> change;
    std::int32_t maximum;
    std::uint8_t metering;
  };
  // Sets the mode the way a stored state does, by its name in an item, instead of assigning the
  // field.
  const auto load = [](YMultiParameter& m, const char* mode) {
    YXMLItem item("MultiParameter0");
    item.SetAttribute(YString("Mode"), TextValue(YString::FromLatin1(mode)));
    m.StoreSettings(Loading(item));
  };
  // A switch or trigger shortens sub-blocks and meters only while its ramp is active. A meter
  // meters at all times but leaves the maximum alone, and in a glide the ramp flag has no effect.
  const Row rows[] = {
      {"nothing changed", [](YMultiParameter&) {}, 1024, 0},
      {"a switch in its ramp", [](YMultiParameter& m) {
         m.Mode = YMultiParameter::Switch;
         m.RampActive = true;
       }, 256, 1},
      {"a trigger in its ramp", [](YMultiParameter& m) {
         m.Mode = YMultiParameter::Trigger;
         m.RampActive = true;
       }, 256, 1},
      {"a switch at rest", [](YMultiParameter& m) { m.Mode = YMultiParameter::Switch; }, 1024, 0},
      {"a glide with a ramp flag left", [](YMultiParameter& m) { m.RampActive = true; }, 1024, 0},
      {"a meter", [](YMultiParameter& m) { m.Mode = YMultiParameter::Meter; }, 1024, 1},
      {"a loaded meter", [&](YMultiParameter& m) { load(m, "Meter"); }, 1024, 1},
      {"a loaded switch in its ramp", [&](YMultiParameter& m) {
         load(m, "Switch");
         m.RampActive = true;
       }, 256, 1},
  };
  plugin.CreateMultiParameters(3);
  YOwnedPointerArray<YMultiParameter>& multiParameters = plugin.GetMultiParameters();
  plugin.GetSharedContexts()[0]->maxLFOBlockSize = 256;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (YMultiParameter* m : multiParameters) {
      if (m->Mode != YMultiParameter::Normal) m->Mode = YMultiParameter::Normal;
      m->RampActive = false;
    }
    // A first look with all modes normal, so that the row's change comes after a look and has to
    // be noticed by the next one.
    plugin.UpdateSubBlockSizes();
    EXPECT_EQ(plugin.GetSubBlockMaximum(), 1024);
    EXPECT_EQ(plugin.GetMultiParametersMetering(), 0);
    // The last of three, so a look that stopped at an earlier one would miss the change.
    YMultiParameter& last = *multiParameters[multiParameters.GetCount() - 1];
    row.change(last);
    plugin.UpdateSubBlockSizes();
    EXPECT_EQ(plugin.GetSubBlockMaximum(), row.maximum);
    EXPECT_EQ(plugin.GetMultiParametersMetering(), row.metering);
    // The block after it finds the same.
    plugin.UpdateSubBlockSizes();
    EXPECT_EQ(plugin.GetSubBlockMaximum(), row.maximum);
    // A ramp that ends is seen without a change of mode.
    last.RampActive = false;
    plugin.UpdateSubBlockSizes();
    // Metering is not compared here, since a meter goes on metering without a ramp.
    EXPECT_EQ(plugin.GetSubBlockMaximum(), 1024);
  }
}

}  // namespace

}  // namespace sub_block_loop_test
