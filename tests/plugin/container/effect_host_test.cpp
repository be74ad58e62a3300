/*
 * Tests a plug-in that contains other plug-ins, each held by a processor: how calls are passed
 * down, how answers are combined, and how the contained plug-ins are set up, metered and deleted.
 * The fixture's children write their calls into one shared journal, so a test clears it, calls the
 * host and compares which children were reached and in what order. Fields on the children and
 * processors choose the answers that the host has to combine. Processors are made with a bare new
 * because they append themselves to their host, which deletes them later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/container/YAudioPluginWithFXProcessor.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

namespace {

using Calls = std::vector<std::string>;

// A contained plug-in that writes every forwarded call into the shared journal and answers with
// chosen values.
class RecordingChild final : public RecordingPlugin {
 public:
  // The journal is held by reference and shared between the children, which makes the order
  // between them visible. It has to outlive them.
  RecordingChild(const YPluginCreationInfo& info, Calls& journal, std::string name)
      : RecordingPlugin(info), journal(journal), name(std::move(name)) {}

  void FinishSettingsLoad() override { Log("FinishSettingsLoad"); }
  void Setup() override {
    Log("Setup");
    // The base set-up still runs after the log entry, whereas the other logged overrides replace
    // the base behaviour.
    YAudioPlugin::Setup();
  }
  void ApplyPendingEditorSize() override { Log("ApplyPendingEditorSize"); }
  void ProcessUpdate() override {
    Log("ProcessUpdate");
    // Thrown after logging, so the journal shows that the call arrived even though it failed.
    if (throwInUpdate) throw std::runtime_error("update failed");
  }
  void ResetPlayState() override { Log("ResetPlayState"); }
  bool RebuildParameterTable() override {
    Log("RebuildParameterTable");
    return rebuilds;
  }
  bool IsFeatureParameter(const YParameter*) const override {
    Log("IsFeatureParameter");
    return feature;
  }
  void OnLatencyChanged() override { Log("OnLatencyChanged"); }
  void ResetSleepState() override {
    Log("ResetSleepState");
    // Clears one bit and leaves the others. The complement is an int, hence the cast back to eight
    // bits.
    if (!maySleep) features.operationFlags.fetch_and(static_cast<std::uint8_t>(~FeatureSettings::SleepAllowed));
  }
  // This answer and the next are not logged, so asking for them leaves the journal as it was.
  std::int32_t GetSleepTail() const override { return tail; }
  bool MaySleep() const override { return maySleep; }

  bool rebuilds = false;
  bool feature = false;
  bool maySleep = true;
  bool throwInUpdate = false;
  std::int32_t tail = 0;

 private:
  void Log(const char* call) const { journal.push_back(name + " " + call); }
  Calls& journal;
  std::string name;
};

// A processor whose switch the tests turn.
class SwitchedProcessor final : public YAudioPluginWithFX::Processor {
 public:
  using Processor::Processor;
  // The switch can turn a processor off but not force it on: the base condition still has to hold.
  bool IsActive() const override { return active && Processor::IsActive(); }
  bool active = true;
};

// A factory that makes plug-ins of type Plugin from the creation record and extra arguments.
template <typename Plugin, typename... Extra>
YModuleDescriptor::Factory Making(Plugin** made, Extra... extra) {
  // The extra arguments are copied into the factory, so a journal is passed as a pointer to reach
  // the caller's object. The variable behind made is written when the factory runs, which happens
  // inside the processor's constructor; null means that the caller does not need the plug-in.
  return [made, extra...](const YPluginCreationInfo& info) -> YAudioPlugin* {
    auto* plugin = new Plugin(info, extra...);
    if (made != nullptr) *made = plugin;
    return plugin;
  };
}

class EffectHost : public ::testing::Test {
 protected:
  // A host with the contained plug-ins child0 .. child<n-1>.
  void AddChildren(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "child" + std::to_string(i);
      RecordingChild* made = nullptr;
      // Takes name by copy but made by reference. That is enough here because the constructor
      // below runs the factory before made goes out of scope; a later run would write to a dead
      // variable.
      const YModuleDescriptor::Factory factory = [&, name](const YPluginCreationInfo& info) -> YAudioPlugin* {
        made = new RecordingChild(info, journal, name);
        return made;
      };
      processors.push_back(new SwitchedProcessor(host, YString("Slot"), YString::FromLatin1(name.c_str()),
                                                 YString("Slot"), factory, true));
      children.push_back(made);
      // Numbered by hand because most tests run no host set-up, which would assign the indices.
      // Counting starts at 0 on each call, so a second AddChildren in one test would repeat
      // indices.
      children.back()->SetIndexInParent(i);
    }
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  Calls journal;
  // Declared after the journal and the module, so it is destroyed before them; the children it
  // deletes refer to that journal.
  YAudioPluginWithFX host{CreationInfoFor(module)};
  // Plain observers, like the processors below: the host owns both, and the pointers die with its
  // entries.
  std::vector<RecordingChild*> children;
  std::vector<SwitchedProcessor*> processors;
};

TEST_F(EffectHost, ForwardedCallsReachEveryContainedPluginInIndexOrder) {
  AddChildren(3);
  struct Row {
    const char* call;
    // A plain function pointer is enough because the lambdas in the table capture nothing and
    // convert to it.
    void (*run)(YAudioPluginWithFX&);
  };
  const Row rows[] = {
      {"FinishSettingsLoad", [](YAudioPluginWithFX& h) { h.FinishSettingsLoad(); }},
      {"ApplyPendingEditorSize", [](YAudioPluginWithFX& h) { h.ApplyPendingEditorSize(); }},
      {"ProcessUpdate", [](YAudioPluginWithFX& h) { h.ProcessUpdate(); }},
      {"ResetPlayState", [](YAudioPluginWithFX& h) { h.ResetPlayState(); }},
      {"RebuildParameterTable", [](YAudioPluginWithFX& h) { h.RebuildParameterTable(); }},
      {"IsFeatureParameter", [](YAudioPluginWithFX& h) { h.IsFeatureParameter(&h.GetBypass()); }},
      {"OnLatencyChanged", [](YAudioPluginWithFX& h) { h.OnLatencyChanged(); }},
      {"ResetSleepState", [](YAudioPluginWithFX& h) { h.ResetSleepState(); }},
  };
  // Needed for the last row: a host without this flag does not pass ResetSleepState on, and its
  // journal would stay empty.
  host.GetFeatures().operationFlags |= YAudioPlugin::FeatureSettings::MaySleep;
  for (const Row& row : rows) {
    journal.clear();
    row.run(host);
    const std::string call = row.call;
    // Comparing the whole journal also proves that no child was called twice and that no other
    // logged call slipped in.
    EXPECT_EQ(journal, (Calls{"child0 " + call, "child1 " + call, "child2 " + call})) << call;
  }
}

TEST_F(EffectHost, TheHostsOwnStepComesFirstOrLastAsTabled) {
  AddChildren(2);
  // The latency change: the host's own countdown is reset before the children hear of it.
  host.SetRecheckCountdown(7);
  journal.clear();
  host.OnLatencyChanged();
  EXPECT_EQ(host.GetRecheckCountdown(), -1);
  // The play state: the children first, then the host's arpeggiator.
  class Arpeggiator final : public YPluginFeature {
   public:
    explicit Arpeggiator(Calls& journal) : journal(journal) {}
    void ResetPlayState() override { journal.push_back("host ResetPlayState"); }
    Calls& journal;
  };
  host.SetArpeggiator(std::make_unique<Arpeggiator>(journal));
  journal.clear();
  host.ResetPlayState();
  EXPECT_EQ(journal, (Calls{"child0 ResetPlayState", "child1 ResetPlayState", "host ResetPlayState"}));
  host.SetArpeggiator(nullptr);
}

TEST_F(EffectHost, CombinedAnswers) {
  // Without entries: the plug-in's own answers.
  EXPECT_EQ(host.GetSleepTail(), 0);
  EXPECT_TRUE(host.MaySleep());
  EXPECT_FALSE(host.RebuildParameterTable());
  EXPECT_FALSE(host.IsFeatureParameter(&host.GetBypass()));
  AddChildren(3);
  children[0]->tail = 100;
  children[1]->tail = 4800;
  children[2]->tail = -5;
  // The longest tail of the active children counts: 4800 out of 100, 4800 and -5. With child 1
  // switched off below, 100 is left, and the negative tail does not pull it down.
  EXPECT_EQ(host.GetSleepTail(), 4800);
  processors[1]->active = false;
  EXPECT_EQ(host.GetSleepTail(), 100);
  children[1]->maySleep = false;  // switched off: not asked
  EXPECT_TRUE(host.MaySleep());
  children[2]->maySleep = false;
  EXPECT_FALSE(host.MaySleep());
  children[2]->SetBypassValue(true);  // bypassed: not asked
  EXPECT_TRUE(host.MaySleep());
  // Child 1 is still switched off at this point, yet its answer counts. Unlike the tail and sleep
  // questions, the table rebuild also reaches inactive children.
  children[1]->rebuilds = true;
  EXPECT_TRUE(host.RebuildParameterTable());
  children[0]->feature = true;
  journal.clear();
  EXPECT_TRUE(host.IsFeatureParameter(&host.GetBypass()));
  EXPECT_EQ(journal, Calls{"child0 IsFeatureParameter"});  // stops at the first yes
}

TEST_F(EffectHost, TheProcessingUnitIsTheSmallestOfTheContainedOnesAndAtLeastOne) {
  struct Row {
    std::int32_t hostBlock;
    std::vector<std::int32_t> contained;
    std::int32_t unit;
  };
  // The unit is the minimum of the host's block and the contained units, raised to 1 if needed.
  // {16, {64, 32}} stays at the host's 16, while {64, 0} and {-3} have minima of 0 and -3 and both
  // end at 1. Without children the host's own 128 remains.
  const Row rows[] = {{128, {64, 32}, 32}, {128, {}, 128}, {16, {64, 32}, 16}, {128, {64, 0}, 1}, {128, {-3}, 1}};
  for (const Row& row : rows) {
    YAudioPluginWithFX plugin(CreationInfoFor(module));
    for (std::int32_t unit : row.contained) {
      RecordingPlugin* child = nullptr;
      new YAudioPluginWithFX::Processor(plugin, YString("Slot"), YString("Slot 1"), YString("Slot"),
                                        Making<RecordingPlugin>(&child), true);
      // The pointer is already filled in, because the constructor above has run the factory.
      child->SetProcessingUnit(unit);
    }
    plugin.SetMaximumBlockLength(row.hostBlock);
    plugin.UpdateProcessingUnit();
    EXPECT_EQ(plugin.GetProcessingUnit(), row.unit) << row.hostBlock;
  }
}

TEST_F(EffectHost, ASleeplessContainedPluginKeepsTheHostAwakeAndStopsTheWalk) {
  AddChildren(3);
  host.GetFeatures().operationFlags |= YAudioPlugin::FeatureSettings::MaySleep;
  children[1]->maySleep = false;
  journal.clear();
  host.ResetSleepState();
  // Child 1 clears SleepAllowed in its own features, which ends the walk before child 2 and leaves
  // the host's bit clear as well.
  EXPECT_EQ(journal, (Calls{"child0 ResetSleepState", "child1 ResetSleepState"}));
  EXPECT_EQ(host.GetFeatures().operationFlags & YAudioPlugin::FeatureSettings::SleepAllowed, 0);
  // A host that may not sleep asks nobody.
  host.GetFeatures().operationFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::MaySleep);
  journal.clear();
  host.ResetSleepState();
  EXPECT_TRUE(journal.empty());
}

TEST_F(EffectHost, AFailingContainedUpdateStaysInsideTheGuard) {
  AddChildren(2);
  children[0]->throwInUpdate = true;
  journal.clear();
  EXPECT_NO_THROW(host.ProcessUpdate());
  // The exception is caught around the whole walk and not around each child, so child 1 misses
  // this update.
  EXPECT_EQ(journal, Calls{"child0 ProcessUpdate"});
}

TEST_F(EffectHost, CollectPluginsAndTheSetUpNumberTheContainedPlugins) {
  AddChildren(2);
  YArray<YAudioPlugin*, 0> plugins;
  host.CollectPlugins(plugins);
  // A fatal check, because the lines below index three elements.
  ASSERT_EQ(plugins.GetCount(), 3);
  EXPECT_EQ(plugins[0], &host);
  EXPECT_EQ(plugins[1], children[0]);
  EXPECT_EQ(plugins[2], children[1]);
  // A wrong index on purpose: the set-up has to renumber the children by their place and not keep
  // what they hold.
  children[0]->SetIndexInParent(9);
  host.SetHostSampleRate(48000.0);
  host.sampleRate = 48000.0;
  host.SetProcessChannelCount(2);
  // The qualified name calls this class's own version directly, without virtual dispatch. It hands
  // the host's sample rate and channel count down to the children.
  host.YAudioPluginWithFX::Setup_Locked();
  EXPECT_EQ(children[0]->GetIndexInParent(), 0);
  EXPECT_EQ(children[1]->GetIndexInParent(), 1);
  EXPECT_EQ(children[1]->sampleRate, 48000.0);
  EXPECT_EQ(children[1]->GetProcessChannelCount(), 2);
}

TEST_F(EffectHost, TheEndOfALoadSetsEachContainedPluginUpOnceBeforeItFinishes) {
  AddChildren(2);
  host.SetHostSampleRate(48000.0);
  host.SetProcessChannelCount(2);
  host.GetFeatures().lifecycleFlags |= YAudioPlugin::FeatureSettings::Initialized;
  journal.clear();
  host.OnSettingsLoaded();
  // The host's set-up reaches each child from the host's own values: a set-up of its own before
  // would be undone.
  Calls steps;
  // Other calls may be logged during the load, so two kinds are picked out. The blank before the
  // name makes the whole call name match and not just its end.
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(steps), [](const std::string& call) {
    return call.ends_with(" Setup") || call.ends_with(" FinishSettingsLoad");
  });
  // The set-ups of both children come before the first finish, so a finishing child can rely on
  // its siblings being set up.
  EXPECT_EQ(steps, (Calls{"child0 Setup", "child1 Setup", "child0 FinishSettingsLoad", "child1 FinishSettingsLoad"}));
  EXPECT_EQ(children[1]->sampleRate, 48000.0);
}

TEST_F(EffectHost, GainAndLevelReportsReduceTheBuffers) {
  const float half[] = {0.5f, 0.75f, 1.0f};
  const float quarter[] = {0.9f, 0.25f, 1.0f};
  const float high[] = {1.5f, 1.5f, 1.5f};
  const float mixed[] = {0.25f, -0.8f, 0.5f};
  struct Row {
    const char* label;
    std::vector<const float*> buffers;
    bool nullArray;
    std::int32_t samples;
    float smallest, largest;
  };
  // Smallest gain keeps the sign, so -0.8 wins over 0.25, while the largest value uses magnitudes.
  // With a first channel the minimum comes from the samples alone, and 1.5 is not capped. With the
  // first channel missing it starts at 1.0, so {nullptr, high} gives 1.0 and 1.5. Without an array
  // or with a sample count of zero or less, the neutral pair 1.0 and 0.0 comes back.
  const Row rows[] = {
      {"0.5 and 0.25", {half, quarter}, false, 3, 0.25f, 1.0f},
      {"first alone", {high}, false, 3, 1.5f, 1.5f},
      {"first missing", {nullptr, high}, false, 3, 1.0f, 1.5f},
      {"no array", {}, true, 3, 1.0f, 0.0f},
      {"mixed signs", {mixed, half}, false, 3, -0.8f, 1.0f},
      {"no samples", {half, quarter}, false, 0, 1.0f, 0.0f},
      {"negative count", {half}, false, -4, 1.0f, 0.0f},
  };
  for (const Row& row : rows) {
    const float* const* buffers = row.nullArray ? nullptr : row.buffers.data();
    const auto channels = static_cast<std::int32_t>(row.buffers.size());
    EXPECT_EQ(YAudioPluginWithFX::SmallestGain(buffers, row.samples, channels), row.smallest) << row.label;
    EXPECT_EQ(YAudioPluginWithFX::LargestMagnitude(buffers, row.samples, channels), row.largest) << row.label;
  }
}

TEST_F(EffectHost, ReportsFeedTheMetersOfTheReportingPluginsProcessor) {
  using Meter = YAudioPluginWithFX::Processor::Meter;
  // Without processors nothing happens, whoever reports.
  RecordingPlugin stranger(CreationInfoFor(module));
  const float gains[] = {0.5f, 0.25f};
  const float* buffers[] = {gains};
  // With no processors there is no meter to feed, so an unknown reporter and a null one must both
  // pass without effect.
  host.ReportGainSignals(&stranger, buffers, 2, 1);
  host.ReportLevelSignals(nullptr, buffers, 2, 1);
  AddChildren(2);
  host.SetMeterDecay(0.0);  // no memory: the meters show this block alone
  host.ReportGainSignals(children[1], buffers, 2, 1);
  host.ReportLevelSignals(children[1], buffers, 2, 1);
  // The smallest gain 0.25 is shown in decibels, about -12.04, while the level meter shows the
  // largest magnitude 0.5 as it is.
  EXPECT_NEAR(processors[1]->GetMeter(Meter::GainReduction).GetEdited(), 20.0 * std::log10(0.25), 1e-6);
  EXPECT_NEAR(processors[1]->GetMeter(Meter::LevelDetector).GetEdited(), 0.5, 1e-7);
  // Processor 0 keeps the first values of its meters, 0 dB and 1.0, so the report went to the
  // reporter's processor alone.
  EXPECT_EQ(processors[0]->GetMeter(Meter::GainReduction).GetEdited(), 0.0);
  EXPECT_EQ(processors[0]->GetMeter(Meter::LevelDetector).GetEdited(), 1.0);
  // A plug-in whose index names another processor's plug-in is not that processor's.
  stranger.SetIndexInParent(0);
  host.ReportLevelSignals(&stranger, buffers, 2, 1);
  EXPECT_EQ(processors[0]->GetMeter(Meter::LevelDetector).GetEdited(), 1.0);
}

TEST_F(EffectHost, ShutdownAndDestructionDeleteTheProcessorsWithTheirPlugins) {
  // Declared outside the block so that it outlives the plug-in, whose deletion is noted in it.
  RecordingPlugin::Journal lives;
  {
    YAudioPluginWithFX plugin(CreationInfoFor(module));
    new YAudioPluginWithFX::Processor(plugin, YString("Slot"), YString("Slot 1"), YString("Slot"),
                                      Making<RecordingPlugin>(nullptr, &lives), true);
    EXPECT_FALSE(lives.destroyed);
  }
  EXPECT_TRUE(lives.destroyed);
  RecordingPlugin::Journal shut;
  YAudioPluginWithFX plugin(CreationInfoFor(module));
  new YAudioPluginWithFX::Processor(plugin, YString("Slot"), YString("Slot 1"), YString("Slot"),
                                    Making<RecordingPlugin>(nullptr, &shut), true);
  // Shutdown already deletes the processors and empties the entry list, so the destructor that
  // runs later finds none left.
  plugin.ShutdownPlugin();
  EXPECT_TRUE(shut.destroyed);
  EXPECT_EQ(plugin.GetEntryCount(), 0);
  // The module plug-in was shut down before it was deleted.
  EXPECT_NE(std::find(shut.calls.begin(), shut.calls.end(), "ShutdownPlugin"), shut.calls.end());
}

TEST_F(EffectHost, AProcessorMakesItsModuleAttachesItAndAppendsItself) {
  RecordingPlugin* made = nullptr;
  auto* processor = new YAudioPluginWithFX::Processor(host, YString("Pel"), YString("Pellary 1"), YString("Pellary"),
                                                      Making<RecordingPlugin>(&made), true);
  // Fatal on failure, because the next line reads entry 0.
  ASSERT_EQ(host.GetEntryCount(), 1);
  EXPECT_EQ(host.GetEntry(0), processor);
  EXPECT_EQ(processor->GetPlugin(), made);
  EXPECT_EQ(made->GetParentPlugin(), &host);
  EXPECT_NE(made->GetKindFlags() & YAudioPluginCore::Child, 0);
  EXPECT_TRUE(processor->IsActive());
  EXPECT_TRUE(processor->enabledValue);
  // The meters carry their names, ranges and first values.
  using Meter = YAudioPluginWithFX::Processor::Meter;
  struct Row {
    Meter meter;
    const char* name;
    double min, max, value;
  };
  // The linear meters start at the top of their range and the decibel level meters at the bottom;
  // gain reduction starts at 0 dB, which means no reduction.
  const Row rows[] = {{Meter::In, "Meters - In", 0.0, 1.0, 1.0},
                      {Meter::Out, "Meters - Out", 0.0, 1.0, 1.0},
                      {Meter::LevelDetector, "Meters - Level detector", 0.0, 1.0, 1.0},
                      {Meter::InDecibels, "Meters - In dB", -80.0, 0.0, -80.0},
                      {Meter::OutDecibels, "Meters - Out dB", -80.0, 0.0, -80.0},
                      {Meter::GainReduction, "Meters - Gain reduction", -40.0, 0.0, 0.0}};
  for (const Row& row : rows) {
    YFormattedParameter& meter = processor->GetMeter(row.meter);
    EXPECT_EQ(Printable(meter.GetName(false)), row.name);
    EXPECT_EQ(meter.Value.Min, row.min) << row.name;
    EXPECT_EQ(meter.Value.Max, row.max) << row.name;
    EXPECT_EQ(meter.GetEdited(), row.value) << row.name;
  }
  // A factory that fails or makes nothing adds no processor.
  const YModuleDescriptor::Factory nothing = [](const YPluginCreationInfo&) -> YAudioPlugin* { return nullptr; };
  // When a constructor throws, new releases the memory itself. An entry left in the host would
  // then point to freed memory, which is why the count must still be 1 at the end.
  EXPECT_THROW(new YAudioPluginWithFX::Processor(host, YString("X"), YString("X 1"), YString("X"), nothing, true),
               YException);
  EXPECT_THROW(new YAudioPluginWithFX::Processor(host, YString("X"), YString("X 1"), YString("X"),
                                                 YModuleDescriptor::Factory(), true),
               YException);
  EXPECT_EQ(host.GetEntryCount(), 1);
}

TEST_F(EffectHost, ANestedModuleIsInactiveAndANestedOwnerShowsNoMeters) {
  // Set before the processor is made, because the module takes the flag over at its creation.
  host.GetFeatures().roleFlags |= YAudioPlugin::FeatureSettings::NoOversamplingGroups;
  host.processorFlags |= YAudioPluginWithFX::ShowsMeters;
  auto* processor = new YAudioPluginWithFX::Processor(host, YString("Pel"), YString("Pellary 1"), YString("Pellary"),
                                                      Making<RecordingPlugin>(nullptr), true);
  EXPECT_FALSE(processor->IsActive());  // the module inherited the nested flag
  // The nested flag outweighs ShowsMeters: the meters stay unnamed, and registering them below
  // adds no row.
  EXPECT_TRUE(processor->GetMeter(YAudioPluginWithFX::Processor::In).GetName(false).IsEmpty());
  const std::int32_t rows = host.GetRowCount();
  processor->RegisterHostParameters(host, processor->fullName);
  EXPECT_EQ(host.GetRowCount(), rows);
}

TEST_F(EffectHost, MeterRowsFollowTheMetersBitAndTheModulesFlags) {
  struct Row {
    bool meters;
    std::uint8_t moduleFlags;
    std::vector<std::string> rows;
  };
  const std::vector<std::string> four = {"Pellary 1 - Meters - In", "Pellary 1 - Meters - In dB",
                                         "Pellary 1 - Meters - Out", "Pellary 1 - Meters - Out dB"};
  // Each list extends a copy of another, which also fixes the order: gain reduction comes before
  // the level detector when both are present.
  std::vector<std::string> withReduction = four;
  withReduction.push_back("Pellary 1 - Meters - Gain reduction");
  std::vector<std::string> withBoth = withReduction;
  withBoth.push_back("Pellary 1 - Meters - Level detector");
  std::vector<std::string> withLevel = four;
  withLevel.push_back("Pellary 1 - Meters - Level detector");
  // In the module's flags 0x20 adds the gain reduction row and 0x40 the level detector row. The
  // first case sets both bits but switches the meters off, so no rows appear.
  const Row rows[] = {{false, 0x60, {}},
                      {true, 0, four},
                      {true, 0x20, withReduction},
                      {true, 0x40, withLevel},
                      {true, 0x60, withBoth}};
  for (const Row& row : rows) {
    YAudioPluginWithFX plugin(CreationInfoFor(module));
    plugin.processorFlags = row.meters ? YAudioPluginWithFX::ShowsMeters : 0;
    RecordingPlugin* made = nullptr;
    auto* processor = new YAudioPluginWithFX::Processor(plugin, YString("Pel"), YString("Pellary 1"),
                                                        YString("Pellary"), Making<RecordingPlugin>(&made), true);
    // Set after construction and before registration, so the rows have to follow the flags as they
    // are when RegisterHostParameters runs.
    made->GetFeatures().roleFlags |= row.moduleFlags;
    // The plug-in may have rows of its own; counting from here compares just the new ones.
    const std::int32_t first = plugin.GetRowCount();
    processor->RegisterHostParameters(plugin, processor->fullName);
    std::vector<std::string> names;
    for (std::int32_t i = first; i < plugin.GetRowCount(); ++i) names.push_back(plugin.GetRow(i)->name);
    // The cast prints the flags as a number, since an eight-bit value would be streamed as a
    // character.
    EXPECT_EQ(names, row.rows) << int(row.moduleFlags) << row.meters;
  }
}

TEST_F(EffectHost, StepMetersTakeThePeakAsRootAndDecibels) {
  host.processorFlags |= YAudioPluginWithFX::ShowsMeters;
  host.SetMeterDecay(0.0);
  auto* processor = new YAudioPluginWithFX::Processor(host, YString("Pel"), YString("Pellary 1"), YString("Pellary"),
                                                      Making<RecordingPlugin>(nullptr), true);
  using Meter = YAudioPluginWithFX::Processor::Meter;
  const float left[] = {0.1f, -0.25f, 0.2f};
  const float right[] = {0.05f, 0.0f, -0.125f};
  const float* channels[] = {left, right};
  // The peak is the largest magnitude over both channels, 0.25 from the sample -0.25. The linear
  // meter shows its square root, 0.5, and the decibel meter takes the peak itself, about -12.04
  // dB.
  processor->UpdateInputMeters(channels, 3, 2);
  EXPECT_NEAR(processor->GetMeter(Meter::In).GetEdited(), 0.5, 1e-7);
  EXPECT_NEAR(processor->GetMeter(Meter::InDecibels).GetEdited(), 20.0 * std::log10(0.25), 1e-5);
  // Silence: the linear meter targets 0, the decibel meter stays at the bottom of its range.
  const float silent[] = {0.0f, 0.0f, 0.0f};
  const float* quiet[] = {silent};
  processor->UpdateOutputMeters(quiet, 3, 1);
  // The logarithm of zero would be minus infinity, so silence has to end at the range's lower
  // limit of -80.
  EXPECT_EQ(processor->GetMeter(Meter::OutDecibels).GetEdited(), -80.0);
  // No first channel, no array, or meters off: nothing moves.
  const float* missing[] = {nullptr, left};
  processor->UpdateOutputMeters(missing, 3, 2);
  processor->UpdateOutputMeters(nullptr, 3, 2);
  host.processorFlags = 0;
  // The same signal gave about -12 dB at the input, so a reading still at -80 shows that the
  // cleared flag stopped the update.
  processor->UpdateOutputMeters(channels, 3, 2);
  EXPECT_EQ(processor->GetMeter(Meter::OutDecibels).GetEdited(), -80.0);
}

}  // namespace
