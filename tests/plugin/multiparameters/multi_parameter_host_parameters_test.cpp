/*
 * Checks which rows a multiparameter registers for the host, with what names and versions, and how
 * its optional range proxies come and go. The fixture clears the plug-in's rows after
 * initialization, so Rows shows only what RegisterHostParameters added, in order.
 * CreateRangeParameters brings the proxy block in line with its switch and has to run again after
 * the switch changes. Setting and then applying a proxy drives the targets of its multiparameter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/multiparameters/ProcessSwitches.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterTargetProxies.h"
#include "support/MultiParameterPlugin.h"
#include "support/PluginFixtures.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "storage/tree/YXMLItem.h"

namespace {

class MultiParameterHostRows : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = std::make_unique<RecordingPlugin>(CreationInfoFor(module));
    // The count has to be set before InitializePlugin, so that the multiparameters Multi returns
    // exist afterwards.
    plugin->GetFeatures().multiParameterCount = 2;
    plugin->InitializePlugin();
    plugin->ClearParameters();
  }
  void TearDown() override { plugin->ShutdownPlugin(); }

  YMultiParameter& Multi(std::int32_t index) { return *plugin->GetMultiParameter(index); }

  // "name version" and a "*" for a Counted row, one entry per row.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (std::int32_t i = 0; i < plugin->GetRowCount(); ++i) {
      const YAudioPluginBase::Parameter& row = *plugin->GetRow(i);
      rows.push_back(std::string(row.name) + " " + std::to_string(row.parameter->Version) +
                     (row.parameter->HasFlags(YParameterBase::Counted) ? " *" : ""));
    }
    return rows;
  }

  // These stand before plugin so that they are destroyed after it and outlive everything it may
  // still use.
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  std::unique_ptr<RecordingPlugin> plugin;
};

TEST_F(MultiParameterHostRows, ValueEnabledAndVisibleWithoutDetails) {
  Multi(1).RegisterHostParameters();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Param 2 0 *", "MultiParameters - Param 2 - Enabled 100500",
                                              "MultiParameters - Param 2 - Visible 0"}));
  // The row points at the multiparameter's own Value, so the host works on it directly and not on
  // a copy.
  EXPECT_EQ(plugin->GetRow(0)->parameter, &Multi(1).Value);
}

TEST_F(MultiParameterHostRows, DetailsAndRangeProxies) {
  plugin->GetOwnMultiParameterHostOptions().exposeDetails = true;
  YMultiParameter& m = Multi(0);
  m.ParameterRangesEnabled = true;
  // The proxies must exist before registering, or their rows are missing, as in the raised-tag
  // case, which exposes details without them.
  ASSERT_TRUE(m.CreateRangeParameters());
  m.RegisterHostParameters();
  // The order matters as much as the names: the proxies of parameter 1 come before the switch
  // time, speed and step count, those of the other parameters after them.
  std::vector<std::string> expected = {"Param 1 0 *",
                                       "MultiParameters - Param 1 - Enabled 100500",
                                       "MultiParameters - Param 1 - Visible 0",
                                       "MultiParameters - Param 1 - Parameter 1 Value 3",
                                       "MultiParameters - Param 1 - Parameter 1 MaxValue 3",
                                       "MultiParameters - Param 1 - Parameter 1 Range 3",
                                       "MultiParameters - Param 1 - Switch time 3",
                                       "MultiParameters - Param 1 - Speed 80501",
                                       "MultiParameters - Param 1 - Step count 100400"};
  // Adds 7 * 3 = 21 rows to the 9 above. Parameters 2 to 4 carry version 71, and 5 to 8 carry
  // 120000.
  for (int n = 2; n <= 8; ++n)
    for (const char* selector : {"Value", "MaxValue", "Range"})
      expected.push_back("MultiParameters - Param 1 - Parameter " + std::to_string(n) + " " + selector +
                         (n <= 4 ? " 71" : " 120000"));
  EXPECT_EQ(Rows(), expected);
}

TEST_F(MultiParameterHostRows, TheRaisedTagOptionAndATagBase) {
  plugin->GetOwnMultiParameterHostOptions().exposeDetails = true;
  // Raising lifts Value from 0 and the switch time from 3 to 30. Visible stays at 0, and versions
  // already above 30 keep their number.
  plugin->GetOwnMultiParameterHostOptions().raisedTags = true;
  Multi(0).RegisterHostParameters();
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "Param 1 30 *", "MultiParameters - Param 1 - Enabled 100500",
                        "MultiParameters - Param 1 - Visible 0", "MultiParameters - Param 1 - Switch time 30",
                        "MultiParameters - Param 1 - Speed 80501", "MultiParameters - Param 1 - Step count 100400"}));

  plugin->ClearParameters();
  plugin->GetOwnMultiParameterHostOptions() = {};
  plugin->GetOwnMultiParameterHostOptions().tagBase = 200000;
  // The base takes effect from this index on: multiparameter 0 keeps its usual versions, while
  // index 1 gets 200000 for Value and Enabled and keeps 0 for Visible.
  plugin->GetOwnMultiParameterHostOptions().tagBaseIndex = 1;
  Multi(0).RegisterHostParameters();
  Multi(1).RegisterHostParameters();
  // The Value row's version is set, not raised: the 30 of before goes.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Param 1 0 *", "MultiParameters - Param 1 - Enabled 100500",
                                              "MultiParameters - Param 1 - Visible 0", "Param 2 200000 *",
                                              "MultiParameters - Param 2 - Enabled 200000",
                                              "MultiParameters - Param 2 - Visible 0"}));
}

TEST_F(MultiParameterHostRows, ValuesBelowTheFirstTaggedIndexAreMarked) {
  // Index 0 lies below 1, so its Value gets a negative mark: -2 when the plug-in stands alone, -1
  // when it sits in a container. Index 1 keeps version 0.
  plugin->GetOwnMultiParameterHostOptions().firstTaggedIndex = 1;
  Multi(0).RegisterHostParameters();
  Multi(1).RegisterHostParameters();
  EXPECT_EQ(Multi(0).Value.Version, -2);
  EXPECT_EQ(Multi(1).Value.Version, 0);

  RecordingPlugin container(CreationInfoFor(module));
  container.InitializePlugin();
  plugin->SetParentPlugin(&container);
  plugin->ClearParameters();
  Multi(0).RegisterHostParameters();
  // The container is a local, so the link to it is removed before it shuts down. The version set
  // while registering remains for the check below.
  plugin->SetParentPlugin(nullptr);
  container.ShutdownPlugin();
  EXPECT_EQ(Multi(0).Value.Version, -1);
}

TEST_F(MultiParameterHostRows, TheDefaultNameComesBackFirst) {
  // Registering puts the default name back before it adds the row, so a changed name does not
  // reach the host's row.
  Multi(0).Value.Name = "Renamed";
  Multi(0).RegisterHostParameters();
  EXPECT_EQ(std::string(plugin->GetRow(0)->name), "Param 1");
}

// Flattens the proxies target by target, so entry 3 * t + s is Proxies[t][s]: entry 7 is target 2,
// selector 1, which reads "Parameter 3 MaxValue".
std::vector<std::string> ProxyNames(const YMultiParameter& m) {
  std::vector<std::string> names;
  for (const auto& target : m.RangeParameters->Proxies)
    for (const YMultiParameterTargetProxy& proxy : target) names.push_back(Printable(proxy.GetName(false)));
  return names;
}

TEST(MultiParameterRangeParameters, FollowTheSwitch) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  EXPECT_EQ(m.RangeParameters, nullptr);
  // The result says whether the block was made or dropped by this call, not whether it exists.
  // With block and switch already in agreement the call does nothing and returns false.
  EXPECT_FALSE(m.CreateRangeParameters());
  m.ParameterRangesEnabled = true;
  EXPECT_TRUE(m.CreateRangeParameters());
  ASSERT_NE(m.RangeParameters, nullptr);
  const std::vector<std::string> names = ProxyNames(m);
  ASSERT_EQ(names.size(), 24u);
  EXPECT_EQ(names[0], "Parameter 1 Value");
  EXPECT_EQ(names[7], "Parameter 3 MaxValue");
  EXPECT_EQ(names[23], "Parameter 8 Range");
  // The split lies between parameters 4 and 5. New proxies of the first four are Counted with
  // version 0; once registered they show version 3 or 71 and no Counted mark, as the rows above
  // list them.
  const YMultiParameterTargetProxy& early = m.RangeParameters->Proxies[3][2];
  const YMultiParameterTargetProxy& late = m.RangeParameters->Proxies[4][0];
  EXPECT_EQ(early.Version, 0);
  EXPECT_TRUE(early.HasFlags(YParameterBase::Counted));
  EXPECT_EQ(late.Version, 120000);
  EXPECT_FALSE(late.HasFlags(YParameterBase::Counted));
  EXPECT_EQ(late.Lock, &m.ListLock);

  EXPECT_FALSE(m.CreateRangeParameters());
  // Clearing the switch leaves the block in place; the next call is what drops it.
  m.ParameterRangesEnabled = false;
  EXPECT_TRUE(m.CreateRangeParameters());
  EXPECT_EQ(m.RangeParameters, nullptr);
  EXPECT_FALSE(m.CreateRangeParameters());
}

TEST(MultiParameterRangeParameters, AnAppliedProxyUpdatesTheTargets) {
  // The flag is global and takes effect while the plug-in is constructed, so it is put back right
  // after that to keep it from other tests.
  ForceRangeParameters.store(true);
  MultiParameterPlugin plugin(1);
  ForceRangeParameters.store(false);
  YMultiParameter& m = plugin[0];
  ASSERT_NE(m.RangeParameters, nullptr);
  RecordingParameter& gain = plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  link.FullRange = 4;
  *link.MaxValue.Value.Target = 1.0;
  m.SetValue(1.0);
  // As the host does it: set, then apply.
  YMultiParameterTargetProxy& maxValue = m.RangeParameters->Proxies[0][1];
  // The value stands at 1.0, where the target equals the maximum, so lowering the maximum from 1.0
  // to 0.25 drives the gain to 0.25.
  maxValue.SetNormalized(0.25);
  maxValue.ApplyNormalized(0.25);
  ASSERT_FALSE(gain.set.empty());
  EXPECT_DOUBLE_EQ(gain.set.back(), 0.25);
  // Without the forcing switch the next check drops the block.
  EXPECT_TRUE(m.CreateRangeParameters());
}

// The multiparameter hears its proxies' applies without a handler in their events: an event is
// made only for what listens to a proxy, and the multiparameter has driven its targets before such
// a handler runs.
TEST(MultiParameterRangeParameters, ProxiesHoldNoEventUntilSomethingListensAndTheUpdateComesFirst) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ParameterRangesEnabled = true;
  ASSERT_TRUE(m.CreateRangeParameters());
  for (const auto& target : m.RangeParameters->Proxies)
    for (const YMultiParameterTargetProxy& proxy : target) EXPECT_FALSE(proxy.AppliedEvent.IsMade());
  RecordingParameter& gain = plugin.AddRow("Gain");
  YMultiParameterTarget& link = plugin.AddTarget(0, 0);
  link.FullRange = 4;
  *link.MaxValue.Value.Target = 1.0;
  m.SetValue(1.0);
  struct Listener : YTrackedObject {
    // Notes how often the target had been set when the handler ran. If that equals the final
    // number, no set came after the handler.
    void OnApplied(YParameterRecord&) { seenSets = gain->set.size(); }
    RecordingParameter* gain = nullptr;
    std::size_t seenSets = 0;
  } listener;
  listener.gain = &gain;
  YMultiParameterTargetProxy& maxValue = m.RangeParameters->Proxies[0][1];
  maxValue.AppliedEvent.AddHandler(&listener, &Listener::OnApplied);
  maxValue.SetNormalized(0.25);
  maxValue.ApplyNormalized(0.25);
  ASSERT_FALSE(gain.set.empty());
  EXPECT_DOUBLE_EQ(gain.set.back(), 0.25);
  EXPECT_EQ(listener.seenSets, gain.set.size());
}

TEST(MultiParameterRangeParameters, PruningKeepsTheSwitchOnlyWhileAProxyIsModulated) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.ParameterRangesEnabled = true;
  m.PruneOptionalParameters();
  // Without the proxies nothing changes.
  EXPECT_TRUE(m.ParameterRangesEnabled);
  m.CreateRangeParameters();
  // One modulated proxy among the 24 is enough to keep the switch on.
  plugin.targeted = &m.RangeParameters->Proxies[6][2];
  m.PruneOptionalParameters();
  EXPECT_TRUE(m.ParameterRangesEnabled);
  plugin.targeted = nullptr;
  // Pruning only turns the switch off. The block itself goes with the next CreateRangeParameters,
  // which reports the change.
  m.PruneOptionalParameters();
  EXPECT_FALSE(m.ParameterRangesEnabled);
  EXPECT_TRUE(m.CreateRangeParameters());
  EXPECT_EQ(m.RangeParameters, nullptr);
}

TEST(MultiParameterRangeParameters, LoadingTheSwitchMakesTheBlock) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  YXMLItem item("MultiParameter0");
  // The presence of this sub-item, empty as it is, turns the switch on, and the load makes the
  // block without a separate CreateRangeParameters call.
  item.AddSubItem(YString("Parameter"));
  m.StoreSettings(Loading(item));
  EXPECT_TRUE(m.ParameterRangesEnabled);
  EXPECT_NE(m.RangeParameters, nullptr);
}

}  // namespace
