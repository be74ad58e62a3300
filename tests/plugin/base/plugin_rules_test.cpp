/*
 * Checks single rules of the plug-in base on instances that are not bound to a host interface:
 * derived sizes, sleep, bypass, state ownership and the ties between container and child. Most
 * tests put the inputs in place with setters, call the one method that applies the rule and read
 * the result back. In the container tests the child's events are executed by hand and their effect
 * is read from the container.
 */
#include <gtest/gtest.h>

#include "foundation/threads/YReadWriteLock.h"
#include "support/PluginFixtures.h"

namespace {

class PluginRules : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(PluginRules, OversamplingFactorFollowsTheSettingIndexes) {
  struct Row {
    std::int32_t normal, offlineIndex;
    bool offline;
    std::int32_t factor;
  };
  // Indexes 0 to 7 give the factor index + 1, so 3 gives 4 and 7 gives 8; from 8 on it doubles
  // from 16 up to 1024 at 14. Values outside 0 to 14 are clamped: 20 gives 1024 and -1 gives 1.
  // Offline, the larger of the two indexes counts, so both 3/8 and 8/3 give 16; otherwise the
  // offline index is ignored.
  const Row rows[] = {{3, 8, false, 4}, {3, 8, true, 16}, {8, 3, true, 16}, {20, 0, false, 1024},
                      {-1, 0, false, 1},  {0, -5, true, 1}, {14, 0, false, 1024}, {7, 0, false, 8}};
  RecordingPlugin plugin(CreationInfoFor(module));
  for (const Row& row : rows) {
    plugin.SetOversamplingNormalValue(row.normal);
    plugin.SetOversamplingOfflineValue(row.offlineIndex);
    plugin.SetProcessingModeFlags(row.offline ? YAudioPlugin::Offline : 0);
    EXPECT_EQ(plugin.UpdateOversamplingFactor(), row.factor) << row.normal << " " << row.offlineIndex << " " << row.offline;
    EXPECT_EQ(plugin.GetFeatures().oversamplingFactor, row.factor);
  }
}

TEST_F(PluginRules, ProcessingUnitIsLimitedByTheChannelCount) {
  struct Row {
    std::int32_t blockMaximum, channels, unit;
  };
  // The limit drops in steps: none below 8 channels, 512 from 8, 256 from 16 and 128 from 32. The
  // unit is the smaller of limit and block length, so 100 samples with 32 channels stay 100, and a
  // length of 0 still gives 1.
  const Row rows[] = {{4096, 2, 4096}, {4096, 7, 4096}, {4096, 8, 512},  {4096, 15, 512}, {4096, 16, 256},
                      {4096, 31, 256}, {4096, 32, 128}, {4096, 64, 128}, {0, 2, 1},       {100, 32, 100}};
  RecordingPlugin plugin(CreationInfoFor(module));
  for (const Row& row : rows) {
    plugin.SetMaximumBlockLength(row.blockMaximum);
    plugin.SetProcessChannelCount(row.channels);
    plugin.UpdateProcessingUnit();
    EXPECT_EQ(plugin.GetProcessingUnit(), row.unit) << row.blockMaximum << " " << row.channels;
  }
}

TEST_F(PluginRules, ChannelCountsAreRaisedToTheMinimum) {
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.GetFeatures().minimumChannelCount = 2;
  EXPECT_EQ(plugin.AdjustChannelCount(1), 2);
  EXPECT_EQ(plugin.AdjustChannelCount(6), 6);
}

TEST_F(PluginRules, ResetSleepStateWakesAPluginThatMayNotSleep) {
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.SetHostSampleRate(44100.4);
  plugin.ResetSleepState();
  EXPECT_EQ(plugin.IsAsleep(), 1);
  EXPECT_NE(plugin.GetFeatures().operationFlags & YAudioPlugin::FeatureSettings::SleepAllowed, 0);
  // SleepAllowed is derived from MaySleep by ResetSleepState, so clearing the source bit has no
  // effect on it until the next reset.
  plugin.GetFeatures().operationFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::MaySleep);
  // A nonzero value, so that the reset to 0 checked below means something.
  plugin.SetSleepFlags(1);
  plugin.ResetSleepState();
  EXPECT_EQ(plugin.IsAsleep(), 0);
  EXPECT_EQ(plugin.GetFeatures().operationFlags & YAudioPlugin::FeatureSettings::SleepAllowed, 0);
  EXPECT_NE(plugin.GetProcessingModeFlags() & YAudioPlugin::SleepStateChanged, 0);
  // Two seconds of samples at the rate taken as 44100; rounding 2 * 44100.4 = 88200.8 would give
  // 88201 instead.
  EXPECT_EQ(plugin.GetSleepCountdown(), 88200);
  EXPECT_EQ(plugin.GetSleepFlags(), 0);
}

TEST_F(PluginRules, TheMenuItemShowsTheBypassAndTogglesIt) {
  RecordingPlugin plugin(CreationInfoFor(module));
  EXPECT_EQ(plugin.GetItemFlags(), 0x24);
  EXPECT_TRUE(plugin.GetItemHelpText().IsEmpty());
  YCaptionRef caption = plugin.GetItemCaption();
  EXPECT_EQ(Printable(caption.GetText()), "Kelvory");
  EXPECT_EQ(caption.GetAlignment(), 24);
  EXPECT_EQ(caption.Get().ColorIndex, 0);
  // The result is true for switching on and off alike, so it does not tell the bypass state.
  EXPECT_TRUE(plugin.OnItemChosen());
  EXPECT_TRUE(plugin.IsBypassed());
  EXPECT_EQ(plugin.GetItemCaption().Get().ColorIndex, 2);
  EXPECT_TRUE(plugin.OnItemChosen());
  EXPECT_FALSE(plugin.IsBypassed());
}

TEST_F(PluginRules, ShrinkingTheOversamplerStatesDeletesOrDetaches) {
  struct State : YAudioPlugin::OversamplerState {
    explicit State(int* deleted) : deleted(deleted) {}
    ~State() override { ++*deleted; }
    int* deleted;
  };
  struct Row {
    std::int32_t from, to;
    bool detach;
    std::int32_t count, capacity, deleted;
  };
  // A target above the count changes nothing, and a negative one acts as 0. Capacity shrinks too:
  // 3 states keep room for 4, 2 for 2 and none for 0. The last row detaches, so the two dropped
  // states are not deleted.
  const Row rows[] = {{5, 3, false, 3, 4, 2}, {5, 2, false, 2, 2, 3}, {5, 0, false, 0, 0, 5},
                      {3, 5, false, 3, 4, 0}, {5, -1, false, 0, 0, 5}, {5, 3, true, 3, 4, 0}};
  for (const Row& row : rows) {
    int deleted = 0;
    // Outlives the plug-in but not the counter declared before it, which the states' destructors
    // still increment.
    std::vector<std::unique_ptr<State>> detached;
    {
      RecordingPlugin plugin(CreationInfoFor(module));
      for (int i = 0; i < row.from; ++i) plugin.GetOversamplerStates().Append(new State(&deleted));
      std::vector<State*> dropped;
      // Noted before the shrink, since the array gives up these entries. Without detaching, the
      // pointers dangle afterwards and must not be followed.
      for (int i = std::max(row.to, 0); i < row.from; ++i) dropped.push_back(static_cast<State*>(plugin.GetOversamplerStates()[i]));
      plugin.ShrinkOversamplerStates(row.to, row.detach);
      EXPECT_EQ(plugin.GetOversamplerStates().GetCount(), row.count) << row.from << " -> " << row.to;
      EXPECT_EQ(plugin.GetOversamplerStates().GetCapacity(), row.capacity) << row.from << " -> " << row.to;
      // Read while the plug-in still exists, so the states it keeps are not counted.
      EXPECT_EQ(deleted, row.deleted) << row.from << " -> " << row.to;
      // Detached states belong to the caller; unless taken over here they would leak.
      if (row.detach) {
        for (State* state : dropped) detached.emplace_back(state);
      }
    }
  }
}

TEST_F(PluginRules, AttachingAChildSharesTheContextAndForwardsItsEvents) {
  RecordingPlugin container(CreationInfoFor(module));
  container.SetKindFlags(static_cast<std::uint8_t>(container.GetKindFlags() | YAudioPluginCore::Container));
  container.GetFeatures().lineageFlags |= YAudioPlugin::FeatureSettings::NoPhaseSynchronization;
  // With this bit cleared the child does not keep its own buses: the two inputs set below come
  // down to one.
  container.GetFeatures().containerFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::ChildrenKeepBuses);
  // Declared after the container so that it is destroyed first: once attached, its shared contexts
  // point into the container's own record.
  RecordingPlugin child(CreationInfoFor(module));
  child.SetInputBusCount(2);
  container.AttachChildPlugin(&child, true);
  EXPECT_EQ(child.GetParentPlugin(), &container);
  EXPECT_NE(child.GetKindFlags() & YAudioPluginCore::Child, 0);
  EXPECT_NE(child.GetKindFlags() & YAudioPluginCore::Container, 0);
  EXPECT_EQ(child.GetSharedContexts()[0], &container.GetContextRecord());
  EXPECT_EQ(child.GetSharedContexts()[1], &container.GetContextRecord());
  EXPECT_EQ(child.GetModulationDefaults(), container.GetModulationDefaults());
  EXPECT_EQ(child.GetChannelModeSetting(), YAudioPlugin::kSurroundChannelMode);
  EXPECT_EQ(child.GetInputBusCount(), 1);
  EXPECT_NE(child.GetFeatures().lineageFlags & YAudioPlugin::FeatureSettings::NoPhaseSynchronization, 0);
  EXPECT_NE(child.GetFeatures().compositionFlags & YAudioPlugin::FeatureSettings::IsChild, 0);
  EXPECT_EQ(child.GetFeatures().controllerCount, 0);
  EXPECT_EQ(child.GetUndoSuppression(), 1);
  ASSERT_EQ(container.GetAttachedCount(), 1);
  EXPECT_EQ(container.GetAttached(0), static_cast<YMIDIProcessorBase*>(&child));
  // A setting written through the module's shared record is the container's.
  child.GetSharedContexts()[1]->maxLFOBlockSize = 77;
  EXPECT_EQ(container.GetContextRecord().maxLFOBlockSize, 77);

  // Event 3 always reaches the container; event 2 only while it does not defer rebuilds.
  container.SetMaximumBlockLength(300);
  YAudioPluginBase::EventRecord record;
  child.GetBlockSizeEvent().ExecuteImmediately(record);
  EXPECT_EQ(container.GetProcessingUnit(), 300);
  container.SetHostSampleRate(48000.0);
  record.flag = true;
  child.GetLatencyChangeEvent().ExecuteImmediately(record);
  // A quarter of a second at the host rate: 48000 / 4 = 12000.
  EXPECT_EQ(container.GetRecheckCountdown(), 12000);
  child.ShutdownPlugin();
}

TEST_F(PluginRules, AContainerDeferringRebuildsIgnoresItsChildsParameterChange) {
  struct CountingPlugin : RecordingPlugin {
    using RecordingPlugin::RecordingPlugin;
    // Replaces the inherited rebuild, so the count shows whether the child's event got through.
    void UpdateParameterOrder() override { ++rebuilds; }
    int rebuilds = 0;
  };
  for (bool deferred : {false, true}) {
    CountingPlugin container(CreationInfoFor(module));
    RecordingPlugin child(CreationInfoFor(module));
    container.AttachChildPlugin(&child, false);
    if (deferred) container.SetParameterFlag(YAudioPluginBase::RebuildsDeferred, true);
    YAudioPluginBase::EventRecord record;
    child.GetParameterChangeEvent().ExecuteImmediately(record);
    EXPECT_EQ(container.rebuilds, deferred ? 0 : 1) << deferred;
    child.ShutdownPlugin();
  }
}

TEST_F(PluginRules, AContainerWithOwnLocksGivesItsChildReaderWriterLocks) {
  RecordingPlugin container(CreationInfoFor(module));
  RecordingPlugin child(CreationInfoFor(module));
  EXPECT_EQ(dynamic_cast<YReadWriteLock*>(child.GetProcessingLock()), nullptr);
  container.SetSetupFlag(YAudioPluginCore::OwnLocks, true);
  container.AttachChildPlugin(&child, false);
  // The getter now returns a different lock object, so a pointer fetched before attaching must not
  // be kept.
  EXPECT_NE(dynamic_cast<YReadWriteLock*>(child.GetProcessingLock()), nullptr);
  EXPECT_NE(dynamic_cast<YReadWriteLock*>(child.GetSettingsLock()), nullptr);
  EXPECT_NE(child.GetSetupFlags() & YAudioPluginCore::OwnLocks, 0);
  child.ShutdownPlugin();
}

TEST_F(PluginRules, ReportGainSignalsPassesNothingWhenAGainBufferIsTooSmall) {
  RecordingPlugin parent(CreationInfoFor(module));
  RecordingPlugin child(CreationInfoFor(module));
  parent.GetFeatures().midiSettings[1] |= 0x10;
  child.GetFeatures().midiSettings[1] |= 0x10;
  parent.SetProcessChannelCount(2);
  child.SetProcessChannelCount(2);
  for (RecordingPlugin* plugin : {&parent, &child}) {
    for (int c = 0; c < 2; ++c) {
      auto* buffer = new YAlignedArray<float, 0>;
      // The child's second buffer holds 2 samples, too few for the block of 4; the other three
      // fit.
      buffer->SetCount(c == 1 && plugin == &child ? 2 : 4);
      // A value that the reported gains never take, so an untouched buffer can be told apart.
      for (float& sample : *buffer) sample = -1.0f;
      plugin->GetGainBuffers().Append(buffer);
    }
  }
  child.SetParentPlugin(&parent);
  const float left[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  // The second channel has no gain signal; the last check shows that it is reported as 1.0.
  const float* buffers[2] = {left, nullptr};
  child.ReportGainSignals(&child, buffers, 4, 2);
  // The child's first channel is written before the short second one is met, but nothing goes on
  // to the parent.
  EXPECT_EQ((*child.GetGainBuffers()[0])[3], 0.5f);
  EXPECT_EQ((*parent.GetGainBuffers()[0])[0], -1.0f);
  child.GetGainBuffers()[1]->SetCount(4);
  child.ReportGainSignals(&child, buffers, 4, 2);
  EXPECT_EQ((*parent.GetGainBuffers()[0])[0], 0.5f);
  EXPECT_EQ((*parent.GetGainBuffers()[1])[0], 1.0f);
  // The link was set by hand without attaching, so it is taken back by hand before either plug-in
  // is destroyed.
  child.SetParentPlugin(nullptr);
}

TEST_F(PluginRules, PrepareProcessingContextAppliesAPendingSetupOnce) {
  struct Counting : RecordingPlugin {
    using RecordingPlugin::RecordingPlugin;
    void OnSetupApplied() override { ++applied; }
    int applied = 0;
  };
  Counting plugin(CreationInfoFor(module));
  plugin.SetSetupFlag(YAudioPluginCore::SetupPending, true);
  plugin.PrepareProcessingContext(nullptr);
  EXPECT_EQ(plugin.applied, 1);
  // The return value is the set-up flags. The pending bit was used up by the first call, so this
  // one does not apply the set-up again and the count stays 1.
  EXPECT_EQ(plugin.PrepareProcessingContext(nullptr), plugin.GetSetupFlags());
  EXPECT_EQ(plugin.applied, 1);
}

}  // namespace
