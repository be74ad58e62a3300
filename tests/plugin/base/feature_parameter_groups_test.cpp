/*
 * Checks which rows a plug-in's features add to its parameter table, under what names and whether
 * the host sees them. A test fills a RecordingPlugin with small GroupFeature objects or sets its
 * feature flags, has the groups or the parameter order built, and then compares the rows as text
 * or looks at what the targets resolved to. Further tests follow a MIDI value to its handlers, and
 * call SyncLFOPhase on bare records without a plug-in, where the first call for a slot sets the
 * phase and rate that later calls take over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "plugin/base/YFeatureTarget.h"
#include "plugin/parameters/YBoolParameter.h"
#include "support/PluginFixtures.h"
#include "support/StringPrinting.h"

namespace {

// A feature with host parameters of its own and one controller target.
class GroupFeature final : public YPluginFeature {
 public:
  // Each bool has an allocation of its own, so the one a parameter is built on keeps its address
  // while the vectors grow. An empty list of names gives a feature without rows, which is what the
  // target test needs.
  explicit GroupFeature(std::vector<std::string> names) {
    for (const std::string& name : names) {
      values.push_back(std::make_unique<bool>(false));
      parameters.push_back(std::make_unique<YBoolParameter>(*values.back()));
      parameters.back()->SetupBoolParameter(nullptr, YString::FromLatin1(name.c_str()), YString(), YString(), false, 0, true);
    }
  }
  std::int32_t GetHostParameterCount() const override { return static_cast<std::int32_t>(parameters.size()); }
  // The index must lie between 0 and GetHostParameterCount() - 1, since the vector access does not
  // check it. The feature keeps ownership of the parameter.
  YParameter* GetHostParameter(std::int32_t i) const override { return parameters[i].get(); }
  void ResolveTargets(YParameterOwner& plugin) override { target.Resolve(plugin); }
  bool TargetsParameter(const YParameterOwner& plugin, const YParameterBase* parameter) const override {
    return target.Targets(plugin, parameter);
  }

  // Declared before the parameters and so destroyed after them: no parameter outlives the bool it
  // was built on.
  std::vector<std::unique_ptr<bool>> values;
  std::vector<std::unique_ptr<YBoolParameter>> parameters;
  YFeatureTarget target;
};

class FeatureParameterGroups : public ::testing::Test {
 protected:
  // The rows of a plug-in as "name" or "(name)" for rows hidden from the host, from row first on.
  static std::vector<std::string> Rows(const YAudioPluginBase& plugin, std::int32_t first = 0) {
    std::vector<std::string> rows;
    for (std::int32_t i = first; i < plugin.GetRowCount(); ++i) {
      const YAudioPluginBase::Parameter& row = *plugin.GetRow(i);
      const std::string name = row.name;
      // The Counted flag decides, so one string comparison checks name and visibility together: a
      // counted "Param 1" stays as it is, an uncounted "Bypass" becomes "(Bypass)".
      rows.push_back(row.parameter->HasFlags(YParameterBase::Counted) ? name : "(" + name + ")");
    }
    return rows;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(FeatureParameterGroups, BuiltInsAndLFOsAreHiddenAndMultiParametersShown) {
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.GetFeatures().multiParameterCount = 2;
  plugin.CreateMultiParameters(2);
  // The position in the list, counted from 1, goes into the row's name. That keeps the two "Rate"
  // parameters apart as "Mod 1 - Rate" and "Mod 2 - Rate", while the controller below gets its
  // group's name without a number.
  plugin.GetLfos().Append(new GroupFeature({"Rate", "Depth"}));
  plugin.GetLfos().Append(new GroupFeature({"Rate"}));
  plugin.GetMidiControllers().Append(new GroupFeature({"CC 1"}));
  // The qualified name calls the base class's version without virtual dispatch, whatever
  // RecordingPlugin itself does with this call.
  plugin.YAudioPluginBase::UpdateParameterOrder(false);
  std::vector<std::string> rows = Rows(plugin);
  // The base gives the built-ins their rows from the parameter list; the feature rows follow.
  for (const char* expected :
       {"(Mod 1 - Rate)", "(Mod 1 - Depth)", "(Mod 2 - Rate)", "Param 1", "Param 2", "MIDI controllers - CC 1"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
  }
  for (const std::string builtIn : {"Bypass", "Oversampling (normal)", "Oversampling (offline)", "HQ oversampling"}) {
    // Exactly one hidden row and no shown one: a built-in that got a row twice, or got one the
    // host sees, fails here, which the search for expected names above would miss.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "(" + builtIn + ")"), 1) << builtIn;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), builtIn), 0) << builtIn;
  }
  plugin.ClearParameters();
}

TEST_F(FeatureParameterGroups, BypassAndOversamplingRowsFollowTheirFlags) {
  struct Row {
    std::uint8_t globalSettingFlags, featureSetFlags, roleFlags;
    bool bypass, oversampling;
  };
  // The first row has both groups, and each of the others changes one bit. Clearing 0x10 in
  // globalSettingFlags (0x78 to 0x68) removes the bypass row; clearing 0x01 in featureSetFlags
  // (0x0B to 0x0A) or setting 0x80 in roleFlags (0x08 to 0x88) removes the three oversampling
  // rows.
  const Row rows[] = {
      {0x78, 0x0B, 0x08, true, true},
      {0x68, 0x0B, 0x08, false, true},
      {0x78, 0x0A, 0x08, true, false},
      {0x78, 0x0B, 0x88, true, false},
  };
  for (const Row& row : rows) {
    RecordingPlugin plugin(CreationInfoFor(module));
    plugin.GetFeatures().globalSettingFlags = row.globalSettingFlags;
    plugin.GetFeatures().featureSetFlags = row.featureSetFlags;
    plugin.GetFeatures().roleFlags = row.roleFlags;
    // Without the parameter list only the feature groups make rows.
    plugin.CreateFeatureGroups();
    const std::vector<std::string> made = Rows(plugin);
    std::vector<std::string> expected;
    // The order of the pushes matters, as whole vectors are compared: bypass comes before the
    // oversampling rows.
    if (row.bypass) expected.push_back("(Bypass)");
    if (row.oversampling) {
      for (const char* name : {"(Oversampling (normal))", "(Oversampling (offline))", "(HQ oversampling)"})
        expected.push_back(name);
    }
    // Without the casts the std::uint8_t flags would print as characters.
    EXPECT_EQ(made, expected) << int(row.globalSettingFlags) << " " << int(row.featureSetFlags) << " " << int(row.roleFlags);
    plugin.ClearParameters();
  }
}

TEST_F(FeatureParameterGroups, TheArpeggiatorVersionFollowsTheProgramModuleNameWithoutCaseOrAccents) {
  struct Row {
    YString moduleName;
    std::int32_t version;
  };
  // The whole name has to match: a trailing "1" is enough to give version 0, while other case or
  // an accented first letter still gives 91100.
  const Row rows[] = {{"YXXX", 91100}, {"yxxx", 91100}, {Units(u"\u00DDxXx"), 91100}, {"Kelvory", 0}, {"YXXX1", 0}};
  for (const Row& row : rows) {
    // Declared before the plug-in that is created for it, so that it is destroyed after it.
    FakeModule named(row.moduleName);
    RecordingPlugin plugin(CreationInfoFor(named));
    EXPECT_EQ(plugin.GetArpeggiatorVersion(), row.version) << Printable(row.moduleName);
    auto* arpeggiator = new GroupFeature({"Arp mode", "Arp rate"});
    arpeggiator->parameters[0]->Version = 95000;  // a newer version stays
    // Ownership passes to the plug-in here; the plain pointer stays behind so that the versions
    // can be read after the groups are built.
    plugin.SetArpeggiator(std::unique_ptr<YPluginFeature>(arpeggiator));
    // With both flag sets at zero there are no bypass or oversampling rows, so the list below can
    // name the arpeggiator's two rows exactly.
    plugin.GetFeatures().globalSettingFlags = 0;
    plugin.GetFeatures().featureSetFlags = 0;
    plugin.CreateFeatureGroups();
    EXPECT_EQ(Rows(plugin), (std::vector<std::string>{"Arpeggiator - Arp mode", "Arpeggiator - Arp rate"}));
    EXPECT_EQ(arpeggiator->parameters[0]->Version, 95000);
    // The second parameter was given no version, so it ends with the plug-in's: 91100 for "YXXX",
    // 0 for "Kelvory". The first keeps its 95000 in both cases.
    EXPECT_EQ(arpeggiator->parameters[1]->Version, row.version) << Printable(row.moduleName);
    plugin.ClearParameters();
  }
}

TEST_F(FeatureParameterGroups, AContainedPluginsRowsJoinTheHostUnderItsName) {
  struct Row {
    bool onlyMultiParameters, hide, hostMerges;
  };
  const Row rows[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, true}, {false, false, false}};
  for (const Row& row : rows) {
    RecordingPlugin host(CreationInfoFor(module));
    RecordingPlugin contained(CreationInfoFor(module));
    // The complement is computed as an int, hence the cast back to the width of the flags.
    if (!row.hostMerges) host.GetFeatures().containerFlags &= static_cast<std::uint8_t>(~YAudioPlugin::FeatureSettings::MergesChildGroups);
    if (row.onlyMultiParameters) contained.GetFeatures().multiParameterFeatureFlags |= YAudioPlugin::FeatureSettings::GroupsOnlyMultiParameters;
    contained.CreateMultiParameters(1);
    // The rows of the argument end up in the object the call is made on. The test builds none for
    // the contained plug-in itself: after a merging call both tables are filled, otherwise both
    // stay empty.
    host.AddParameterGroupsTo(contained, YString("EQ 1"), row.hide);
    const std::string label = std::string(row.onlyMultiParameters ? "only multi" : "all") + (row.hide ? " hidden" : "");
    if (!row.hostMerges) {
      EXPECT_EQ(host.GetRowCount(), 0);
      EXPECT_EQ(contained.GetRowCount(), 0);
      // Skipping the two clears at the end of the loop is fine here, as both tables were just seen
      // to be empty.
      continue;
    }
    ASSERT_GT(contained.GetRowCount(), 0) << label;
    const std::vector<std::string> made = Rows(host);
    if (row.onlyMultiParameters) {
      // Bypass comes along even when only multi-parameters are asked for, and is hidden whatever
      // the hide argument says; that argument shows in "Param 1" alone.
      EXPECT_EQ(made, (std::vector<std::string>{row.hide ? "(EQ 1 - Param 1)" : "EQ 1 - Param 1", "(EQ 1 - Bypass)"}))
          << label;
    } else {
      // This has to stop the test on a mismatch, because the loop uses one index for both tables.
      ASSERT_EQ(host.GetRowCount(), contained.GetRowCount()) << label;
      for (std::int32_t i = 0; i < host.GetRowCount(); ++i) {
        EXPECT_EQ(std::string(host.GetRow(i)->name), "EQ 1 - " + std::string(contained.GetRow(i)->name)) << label;
        if (row.hide) {
          EXPECT_FALSE(host.GetRow(i)->parameter->HasFlags(YParameterBase::Counted)) << label;
        }
      }
    }
    for (std::int32_t i = 0; i < host.GetRowCount(); ++i) EXPECT_TRUE(host.GetRow(i)->prefixed) << label;
    // The contained plug-in is declared later and so destroyed first. The host's rows, which came
    // from it, are cleared while it still exists.
    host.ClearParameters();
    contained.ClearParameters();
  }
}

TEST_F(FeatureParameterGroups, ControllerTargetsResolveAndOnlyResolvedOnesAreFeatureParameters) {
  RecordingPlugin plugin(CreationInfoFor(module));
  auto* controller = new GroupFeature({});
  controller->target.parameterName = YString("Bypass");
  auto* unnamed = new GroupFeature({});
  unnamed->target.row = 5;  // stale: an empty name resolves to none
  auto* noteController = new GroupFeature({});
  noteController->target.parameterName = YString("No such parameter");
  plugin.GetMidiControllers().Append(controller);
  plugin.GetMidiControllers().Append(unnamed);
  plugin.GetNoteControllers().Append(noteController);
  plugin.YAudioPluginBase::UpdateParameterOrder(true);
  // A row of -1 would be no valid index for the lookup that follows, so the test stops here if the
  // name was not found.
  ASSERT_GE(controller->target.row, 0);
  EXPECT_EQ(plugin.GetHostRowParameter(controller->target.row), &plugin.GetBypass());
  EXPECT_EQ(unnamed->target.row, -1);
  EXPECT_EQ(noteController->target.row, -1);
  // Both are built-in parameters; what separates them is that a controller targets Bypass and no
  // feature targets HQ oversampling.
  EXPECT_TRUE(plugin.IsFeatureParameter(&plugin.GetBypass()));
  EXPECT_FALSE(plugin.IsFeatureParameter(&plugin.GetHqOversampling()));
  plugin.ClearParameters();
}

TEST_F(FeatureParameterGroups, AMIDIValueAlwaysReachesTheMIDIHandlers) {
  struct Listener : YTrackedObject {
    void OnMIDI(YAudioPlugin::MIDIParameterRecord& record) { calls.emplace_back(record.index, record.value); }
    std::vector<std::pair<std::int32_t, double>> calls;
  } listener;
  MockInterface host;
  auto* plugin = new RecordingPlugin(CreationInfoFor(module));
  host.SetPlugin(plugin, YString("VST3"));
  ASSERT_GT(plugin->GetRowCount(), 0);
  plugin->GetMIDIParameterEvent().AddHandler(&listener, &Listener::OnMIDI);
  const double sent = plugin->GetRow(0)->GetSentValue();
  plugin->SetParameterFromMIDI(0, sent + 1e-9);  // too small to echo
  EXPECT_EQ(plugin->GetRow(0)->GetSentValue(), sent);
  plugin->SetParameterFromMIDI(0, 0.75);
  EXPECT_EQ(plugin->GetRow(0)->GetSentValue(), 0.75);
  // Two calls for one visible change: the step of 1e-9 left the sent value alone but still reached
  // the handler.
  ASSERT_EQ(listener.calls.size(), 2u);
  EXPECT_EQ(listener.calls[1], std::make_pair(0, 0.75));
  plugin->GetMIDIParameterEvent().RemoveHandlersOf(&listener);
}

TEST(SyncLFOPhase, TheFirstLFOOfASlotSetsThePhaseAndTheOthersTakeIt) {
  YLFOPhaseRecord records[2];
  // Block 1: the first LFO of slot 1 sets phase 0.25 and rate 0.001 for 500 samples.
  double phase = 0.25;
  double rate = 0.001;
  // The end phase is start plus rate times samples: 0.25 + 0.001 x 500 = 0.75. The result is false
  // because this call sets the record and has nothing to adopt.
  EXPECT_FALSE(YAudioPlugin::SyncLFOPhase(records, 2, 1, phase, rate, 500));
  EXPECT_EQ(records[1].taken, 1);
  EXPECT_DOUBLE_EQ(records[1].startPhase, 0.25);
  EXPECT_DOUBLE_EQ(records[1].endPhase, 0.75);
  // The second takes phase and rate, and tells that its own rate differs.
  double secondPhase = 0.9;
  double secondRate = 0.002;
  // Phase and rate are passed by reference and overwritten: 0.9 becomes 0.25 and 0.002 becomes
  // 0.001.
  EXPECT_TRUE(YAudioPlugin::SyncLFOPhase(records, 2, 1, secondPhase, secondRate, 500));
  EXPECT_DOUBLE_EQ(secondPhase, 0.25);
  EXPECT_DOUBLE_EQ(secondRate, 0.001);
  // Same rate: false, same phase.
  double thirdPhase = 0.5;
  double thirdRate = 0.001;
  EXPECT_FALSE(YAudioPlugin::SyncLFOPhase(records, 2, 1, thirdPhase, thirdRate, 500));
  EXPECT_DOUBLE_EQ(thirdPhase, 0.25);
  // Each of the three calls for this slot counted, whether it set the record or took from it.
  EXPECT_EQ(records[1].useCount, 3);
  // The other slot and slots outside the records are untouched.
  EXPECT_EQ(records[0].useCount, 0);
  double outside = 0.5;
  // Slot 2 of two records, slot -1 and a null array are all refused with false, and the caller's
  // phase stays at 0.5.
  EXPECT_FALSE(YAudioPlugin::SyncLFOPhase(records, 2, 2, outside, rate, 500));
  EXPECT_FALSE(YAudioPlugin::SyncLFOPhase(records, 2, -1, outside, rate, 500));
  EXPECT_FALSE(YAudioPlugin::SyncLFOPhase(nullptr, 2, 0, outside, rate, 500));
  EXPECT_EQ(outside, 0.5);
}

TEST(SyncLFOPhase, ARecordResetToItsChangeCountIsFreeForANewRate) {
  YLFOPhaseRecord record;
  double phase = 0.5;
  double rate = 0.01;
  YAudioPlugin::SyncLFOPhase(&record, 1, 0, phase, rate, 10);
  EXPECT_DOUBLE_EQ(record.endPhase, 0.6);
  // Reset outside (a new block): the use count back at the count at change.
  record.useCount = record.countAtChange;
  double newPhase = 0.1;
  double newRate = 0.02;
  // With the use count back at countAtChange this call counts as the first again, so it may set a
  // new rate and returns false.
  EXPECT_FALSE(YAudioPlugin::SyncLFOPhase(&record, 1, 0, newPhase, newRate, 100));
  EXPECT_DOUBLE_EQ(record.rate, 0.02);
  EXPECT_DOUBLE_EQ(record.startPhase, 0.1);
  EXPECT_NEAR(record.endPhase, 0.1, 1e-12);  // 100 x 0.02 + 0.1 = 2.1
  // A taken record refuses a different rate until it is reset.
  double otherPhase = 0.7;
  double otherRate = 0.03;
  // The caller takes the record's start phase and rate, 0.1 and 0.02, in place of its own 0.7 and
  // 0.03.
  EXPECT_TRUE(YAudioPlugin::SyncLFOPhase(&record, 1, 0, otherPhase, otherRate, 100));
  EXPECT_DOUBLE_EQ(otherRate, 0.02);
  EXPECT_DOUBLE_EQ(otherPhase, 0.1);
}

}  // namespace
