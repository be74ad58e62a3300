#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "plugin/base/YBlockInbox.h"
#include "plugin/parameters/YBandSetParameter.h"
#include "plugin/parameters/YDecibelParameter.h"
#include "support/ProcessingPlugin.h"

namespace {

class PluginSetup : public ::testing::Test {
 protected:
  ProcessingPlugin& Make(std::int32_t maximumChannels = 8) {
    auto* made = new ProcessingPlugin(CreationInfoFor(module));
    made->GetFeatures().maximumChannelCount = maximumChannels;
    MockInterface& target = adapters.back().GetPlugin() == nullptr ? adapters.back() : adapters.emplace_back();
    target.SetPlugin(made, YString("VST3"));
    made->SetHostSampleRate(48000.0);
    return *made;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  // Rows a test adds, kept until the plug-ins are gone.
  std::vector<std::unique_ptr<YParameter>> addedRows;
  // Each owns its plug-in; the first is the one a test reads.
  std::deque<MockInterface> adapters;
  MockInterface& adapter = adapters.emplace_back();
};

TEST_F(PluginSetup, TheChannelModeDecidesTheChannelLayout) {
  struct Row {
    std::int32_t mode;
    std::int32_t busChannels;
    std::int32_t maximumChannels;
    std::vector<std::int32_t> switchedOff;
    bool contained;
    std::int32_t ambisonicsOrder;
    std::int32_t processed;
    std::int32_t process;
    std::uint8_t midSide;
    std::int32_t stride;
    std::int32_t modeInEffect;
  };
  const Row rows[] = {
      {3, 2, 8, {}, false, 0, 2, 1, 1, 2, 3},
      {5, 2, 8, {}, false, 0, 2, 2, 1, 2, 5},
      {0, 1, 8, {}, false, 0, 1, 1, 0, 2, 0},
      {11, 6, 8, {2}, false, 0, 6, 5, 0, 6, 11},
      {11, 6, 8, {0, 1, 2, 3, 4, 5}, false, 0, 6, 1, 0, 6, 11},
      {12, 32, 64, {}, false, 2, 16, 16, 0, 32, 12},
      {12, 64, 64, {}, false, -1, 4, 4, 0, 64, 12},
      {12, 64, 64, {}, false, 9, 1, 1, 0, 64, 12},
      {12, 8, 64, {}, false, 7, 1, 1, 0, 8, 12},
      {11, 2, 2, {}, false, 0, 2, 2, 0, 2, 0},
      {11, 12, 12, {}, true, 0, 12, 12, 0, 12, 11},
  };
  for (const Row& row : rows) {
    ProcessingPlugin& p = Make(row.maximumChannels);
    p.SetChannelModeSetting(row.mode);
    p.SetBusChannelCount(row.busChannels);
    p.GetSurroundSettings().ambisonicsOrder = row.ambisonicsOrder;
    p.GetSurroundSettings().ambisonicsCustomChannels = -3;
    for (std::int32_t c : row.switchedOff) p.GetSurroundSettings().channelEnabled[c] = 0;
    if (row.contained) {
      p.SetKindFlags(static_cast<std::uint8_t>(p.GetKindFlags() | YAudioPluginCore::Child));
      p.SetChannelStride(row.busChannels);
    }
    p.Setup();
    EXPECT_EQ(p.GetChannelMode(), row.modeInEffect) << row.mode << "/" << row.busChannels;
    EXPECT_EQ(p.GetProcessedChannelCount(), row.processed) << row.mode << "/" << row.busChannels;
    EXPECT_EQ(p.GetProcessChannelCount(), row.process) << row.mode << "/" << row.busChannels;
    EXPECT_EQ(p.GetContextRecord().midSide, row.midSide) << row.mode;
    EXPECT_EQ(p.GetChannelStride(), row.stride) << row.mode << "/" << row.busChannels;
    EXPECT_EQ(p.GetSleepCountdown(), YAudioPlugin::kSleepNow);
  }
}

TEST_F(PluginSetup, RatesAndTheFirstSetupsOversamplingDefault) {
  ProcessingPlugin& p = Make();
  p.GetFeatures().operationFlags |= YAudioPlugin::FeatureSettings::AutomaticOversampling;
  p.SetOversamplingNormalValue(3);
  p.SetOversamplingOfflineValue(2);
  p.SetHostSampleRate(96000.0);
  p.Setup();
  EXPECT_EQ(p.GetOversamplingNormalValue(), 0);
  EXPECT_EQ(p.GetOversamplingOfflineValue(), 0);
  EXPECT_EQ(p.sampleRate, 96000.0);
  EXPECT_EQ(p.GetLiveEditDelay(), 1920);
  p.SetOversamplingNormalValue(1);
  p.Setup();
  EXPECT_EQ(p.GetOversamplingNormalValue(), 1);
  EXPECT_EQ(p.sampleRate, 192000.0);
  EXPECT_EQ(p.GetEventTimeFactor(), 2);
  EXPECT_EQ(p.GetOversamplerStates().GetCount(), 2 * 1);
  ProcessingPlugin& unset = Make();
  unset.SetHostSampleRate(0.5);
  unset.Setup();
  EXPECT_EQ(unset.sampleRate, 0.0);
  EXPECT_EQ(unset.GetSleepCountdown(), 0);
}

TEST_F(PluginSetup, LatencyFollowsTheFactorAndTheReportingSwitch) {
  ProcessingPlugin& p = Make(2);
  p.latency = 100;
  p.SetOversamplingNormalValue(2);
  p.SetHqOversamplingValue(false);
  p.Setup();
  EXPECT_EQ(p.GetFeatures().oversamplingFactor, 3);
  EXPECT_EQ(p.GetProcessingLatency(), 33);
  p.SetHqOversamplingValue(true);
  p.Setup();
  ASSERT_GT(p.GetOversampler()->GetLatency(), 0);
  EXPECT_EQ(p.GetProcessingLatency(), 33 + p.GetOversampler()->GetLatency());
  EXPECT_EQ(p.GetEventTimeOffset(), p.GetOversampler()->GetLatency() * 3 / 2);
  p.SetEnableLatencyReporting(0);
  p.SetOversamplingNormalValue(0);
  p.Setup();
  EXPECT_EQ(p.GetReportedLatency(), 0);
  EXPECT_EQ(p.GetProcessingLatency(), 100);
  ASSERT_EQ(p.GetDryDelayLines().GetCount(), 2);
  EXPECT_EQ(p.GetDryDelayLines()[0]->GetLength(), 100);
}

TEST_F(PluginSetup, FactorsTailsAndTheLatencyLines) {
  EXPECT_EQ(YAudioPlugin::OversamplingIndexFor(12), 8);
  const std::pair<int, int> indexes[] = {{0, 0}, {1, 0}, {2, 1}, {8, 7}, {9, 8}, {16, 8}, {17, 9},
                                         {512, 13}, {513, 14}, {1024, 14}, {1025, 0}};
  for (const auto& [factor, index] : indexes) EXPECT_EQ(YAudioPlugin::OversamplingIndexFor(factor), index) << factor;
  ProcessingPlugin& p = Make(2);
  YAudioPlugin::SetOversamplingFactor(p, 12);
  EXPECT_EQ(p.GetOversamplingNormalValue(), 8);
  EXPECT_EQ(p.GetFeatures().oversamplingFactor, 16);
  p.tail = 0;
  p.SetOversamplingNormalValue(3);
  p.SetHqOversamplingValue(false);
  p.Setup();
  EXPECT_EQ(p.GetReportedTailLength(), 1024);
  // What hosts read is what the set-up, the latency checks or the timer published last.
  p.tail = -5;
  EXPECT_EQ(p.GetReportedTailLength(), 1024);
  p.PublishReportedTimes();
  EXPECT_EQ(p.GetReportedTailLength(), -1);
  p.tail = 400;
  p.SetOversamplingNormalValue(0);
  p.Setup();
  EXPECT_EQ(p.GetReportedTailLength(), 400);
  // Mono mode with latency: one pass-through line for the bus; the difference lines with the setting.
  p.latency = 20;
  p.SetChannelModeSetting(3);
  p.SetAuditionDifference(1);
  p.Setup();
  EXPECT_EQ(p.GetChannelModeDelayLines().GetCount(), 1);
  EXPECT_EQ(p.GetDifferenceDelayLines().GetCount(), 2);
  EXPECT_EQ(p.GetExtraChannelDelayLines().GetCount(), 0);
  // Without inputs the processing-rate lines of the channel mode stay as they were.
  p.SetInputBusCount(0);
  p.latency = 0;
  p.Setup();
  EXPECT_EQ(p.GetChannelModeDelayLines().GetCount(), 1);
  EXPECT_EQ(p.GetDryDelayLines().GetCount(), 0);
}

TEST_F(PluginSetup, LatencyChangedReportsAndTellsTheContainer) {
  ProcessingPlugin& p = Make(2);
  p.latency = 48;
  p.LatencyChanged();
  EXPECT_EQ(p.GetReportedPluginLatency(), 48);
  EXPECT_EQ(adapter.reportedLatency.load(), 48);
  EXPECT_EQ(adapter.latencyReportMark.load(), 1);
  ProcessingPlugin contained(CreationInfoFor(module));
  contained.SetKindFlags(static_cast<std::uint8_t>(contained.GetKindFlags() | YAudioPluginCore::Child));
  contained.SetHostSampleRate(48000.0);
  int raised = 0;
  struct Counter : YTrackedObject {
    int* count;
    void On(YAudioPluginBase::EventRecord&) { ++*count; }
  } counter;
  counter.count = &raised;
  contained.GetLatencyChangeEvent().AddHandler(&counter, &Counter::On);
  contained.LatencyChanged();
  EXPECT_EQ(raised, 1);
}

TEST_F(PluginSetup, InheritSetupHandsTheContainersConfiguration) {
  ProcessingPlugin& container = Make(8);
  container.SetBusChannelCount(6);
  container.SetOversamplingNormalValue(1);
  container.Setup();
  ProcessingPlugin contained(CreationInfoFor(module));
  contained.GetFeatures().maximumChannelCount = 16;
  contained.GetFeatures().minimumChannelCount = 2;
  container.SetProcessChannelCount(1);
  container.InheritSetup(contained, false);
  EXPECT_EQ(contained.GetFeatures().maximumChannelCount, 8);
  EXPECT_EQ(contained.GetChannelStride(), 6);
  EXPECT_EQ(contained.GetBusChannelCount(), 2);
  EXPECT_EQ(contained.GetProcessChannelCount(), 2);
  EXPECT_EQ(contained.GetHostSampleRate(), 96000.0);
  EXPECT_EQ(contained.sampleRate, 96000.0);
}

// The host's points reach its own plug-in at the host's rate: its set-up sizes its lane for the
// largest block. A contained module's lane starts with room for its rows alone, whatever the host's
// block, its own length or factor: what finds it full waits in its container's inbox.
TEST_F(PluginSetup, TheHostsPlugInsLaneIsSizedForTheHostsLargestBlockAModulesForItsRows) {
  struct Row {
    std::int32_t hostBlock;
    std::int32_t oversampling;
  };
  for (const Row row : {Row{256, 0}, Row{256, 2}, Row{4096, 0}}) {
    SCOPED_TRACE(testing::Message() << row.hostBlock << " samples, oversampling index " << row.oversampling);
    ProcessingPlugin& container = Make(2);
    container.SetMaximumBlockLength(row.hostBlock);
    container.Setup();
    ProcessingPlugin contained(CreationInfoFor(module));
    contained.SetOversamplingNormalValue(row.oversampling);
    container.AttachChildPlugin(&contained, false);
    container.InheritSetup(contained, true);
    const std::int32_t moduleRoom = YAudioLane::RoomForRows(contained.GetRowCount());
    EXPECT_EQ(container.GetAudioLane().GetCapacity(), std::max(4 * row.hostBlock, 2 * container.GetRowCount() + 16));
    EXPECT_EQ(contained.GetAudioLane().GetCapacity(), moduleRoom);
    // A host's smaller block at a later set-up (a VST 2.4 host's after the rate's) leaves less.
    container.SetMaximumBlockLength(128);
    container.Setup();
    container.InheritSetup(contained, true);
    EXPECT_EQ(container.GetAudioLane().GetCapacity(), std::max(4 * 128, 2 * container.GetRowCount() + 16));
    EXPECT_EQ(contained.GetAudioLane().GetCapacity(), moduleRoom);
    contained.SetParentPlugin(nullptr);
  }
}

// The modules of one container keep the samples of their processing buffers in one block: they run
// one after another. The container's own stay apart, as do those of a module's nested modules,
// which run inside its call. Each module's three runs keep the lengths its own buffers had and do
// not overlap.
TEST_F(PluginSetup, AContainersModulesShareOneBlockOfProcessingSamples) {
  ProcessingPlugin& container = Make(2);
  container.SetMaximumBlockLength(512);
  container.Setup();
  ProcessingPlugin first(CreationInfoFor(module));
  ProcessingPlugin second(CreationInfoFor(module));
  ProcessingPlugin nested(CreationInfoFor(module));
  container.AttachChildPlugin(&first, false);
  container.AttachChildPlugin(&second, false);
  container.InheritSetup(first, true);
  container.InheritSetup(second, true);
  first.AttachChildPlugin(&nested, false);
  first.InheritSetup(nested, true);
  auto data = [](const ProcessingPlugin& p) { return p.GetProcessingBuffers().dryCopy.GetData(); };
  EXPECT_EQ(data(first), data(second));
  EXPECT_NE(data(container), data(first));
  EXPECT_NE(data(nested), data(first));
  for (const ProcessingPlugin* p : {&container, &first, &second, &nested}) {
    const YProcessingBuffers& b = p->GetProcessingBuffers();
    const std::int32_t inputs = std::max(p->GetInputBusCount(), 0);
    EXPECT_EQ(b.dryCopy.GetLength(), std::max(inputs * p->GetProcessChannelCount() * b.GetHostSamples(), 1));
    EXPECT_EQ(b.delayed.GetLength(), b.GetProcessingSamples());
    EXPECT_EQ(b.routedCopy.GetLength(), 2 * b.GetProcessingSamples());
    EXPECT_GE(b.delayed.GetData(), b.dryCopy.GetData() + b.dryCopy.GetLength());
    EXPECT_GE(b.routedCopy.GetData(), b.delayed.GetData() + b.delayed.GetLength());
  }
  nested.SetParentPlugin(nullptr);
  second.SetParentPlugin(nullptr);
  first.SetParentPlugin(nullptr);
}

// A set-up takes over every row's stored value: each band set takes over its bands' values and
// hears of the change once, as its first row would tell it, not once per row (every take-over
// refreshes all of its bands). Rows synced on their own still tell their set each time, and so
// does a row that a set syncs while it is told (one outside the table here).
TEST_F(PluginSetup, EachBandSetTakesOverItsBandsOncePerSetup) {
  struct CountingBandSet : YBandSetLink {
    void OnBandParameterChanged(YParameterBase& parameter) override {
      ++changes;
      if (first == nullptr) first = &parameter;
    }
    void TakeOverBandValues() override {
      ++takeOvers;
      if (YParameterBase* row = std::exchange(syncs, nullptr)) row->SyncApplied();
    }
    int changes = 0;
    int takeOvers = 0;
    YParameterBase* first = nullptr;
    YParameterBase* syncs = nullptr;
  };
  ProcessingPlugin& p = Make(2);
  CountingBandSet sets[3];
  static double outsideValue = 0.0;
  YBandSetParameter<YDecibelParameter> outside(outsideValue, 0.0, 1.0);
  outside.BandSet = &sets[2];
  sets[0].syncs = &outside;
  static double values[5] = {};
  const char* const names[5] = {"Gain 1", "Gain 2", "Gain 3", "Gain 4", "Gain 5"};
  std::vector<YBandSetParameter<YDecibelParameter>*> rows;
  for (int i = 0; i < 5; ++i) {
    auto row = std::make_unique<YBandSetParameter<YDecibelParameter>>(values[i], 0.0, 1.0);
    row->SetupContinuousParameter(nullptr, YString::Literal(names[i]), YString(), YString());
    p.AddParameterRow(row.get(), YString());
    row->BandSet = &sets[i < 3 ? 0 : 1];
    rows.push_back(row.get());
    addedRows.push_back(std::move(row));
  }
  p.Setup();
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(sets[s].takeOvers, 1) << s;
    EXPECT_EQ(sets[s].changes, 1) << s;
    EXPECT_EQ(sets[s].first, rows[s == 0 ? 0 : 3]) << s;
  }
  EXPECT_EQ(sets[2].takeOvers, 1);
  EXPECT_EQ(sets[2].changes, 1);
  rows[0]->SyncApplied();
  rows[1]->SyncApplied();
  EXPECT_EQ(sets[0].takeOvers, 3);
  EXPECT_EQ(sets[0].changes, 3);
  for (auto* row : rows) row->BandSet = nullptr;
  outside.BandSet = nullptr;
}

}  // namespace
