#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/PluginFixtures.h"

namespace {

// A plug-in whose parameter list is only the test's parameters.
class TablePlugin : public RecordingPlugin {
 public:
  explicit TablePlugin(const YPluginCreationInfo& info) : RecordingPlugin(info) { parameterList.Clear(); }

  void Add(const char* name, bool visible) {
    values.push_back(false);
    parameters.emplace_back(values.back());
    YBoolParameter& parameter = parameters.back();
    parameter.SetupBoolParameter(this, YString::Literal(name), YString(), YString(), false, 0, true);
    parameter.SetFlags(YParameterBase::Counted, visible);
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < GetRowCount(); ++i) names.push_back(GetRow(i)->name);
    return names;
  }

  std::deque<bool> values;
  std::deque<YBoolParameter> parameters;
};

class HostParameterTable : public ::testing::Test {
 protected:
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
};

TEST_F(HostParameterTable, VisibleRowsComeFirstInTheirOrder) {
  struct Row {
    std::vector<std::pair<const char*, bool>> parameters;
    std::vector<std::string> order;
    std::int32_t visible;
  };
  const Row rows[] = {
      {{{"A", false}, {"B", false}, {"C", true}, {"D", true}}, {"C", "D", "A", "B"}, 2},
      {{{"A", false}, {"B", false}, {"C", true}}, {"C", "B", "A"}, 1},
      {{{"A", true}, {"B", false}}, {"A", "B"}, 1},
      {{}, {}, 0},
  };
  for (const Row& row : rows) {
    TablePlugin plugin(CreationInfoFor(module));
    for (const auto& [name, visible] : row.parameters) plugin.Add(name, visible);
    plugin.UpdateParameterOrder(true);
    EXPECT_EQ(plugin.RowNames(), row.order) << row.order.size();
    EXPECT_EQ(plugin.GetHostParameterCount(), row.visible);
    for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i) {
      EXPECT_EQ(plugin.GetRow(i)->index, i);
      EXPECT_EQ(plugin.GetRow(i)->parameter->HostIndex, i);
      EXPECT_TRUE(plugin.GetRow(i)->parameter->HasFlags(YParameterBase::HostRegistered));
    }
    // A second build on a built table, or one on a plug-in that keeps no table, changes nothing.
    plugin.Add("E", true);
    plugin.UpdateParameterOrder(true);
    if (!row.order.empty()) {
      EXPECT_EQ(plugin.RowNames(), row.order);
    }
    plugin.ClearParameters();
    plugin.parameterFlags &= static_cast<std::uint8_t>(~YAudioPluginBase::KeepsHostTable);
    plugin.UpdateParameterOrder(true);
    EXPECT_EQ(plugin.GetRowCount(), 0);
  }
}

TEST_F(HostParameterTable, AContainedModuleKeepsItsOrderAndPrefixedRowsKeepTheirParameter) {
  TablePlugin child(CreationInfoFor(module));
  child.kindFlags |= YAudioPluginCore::Child;
  child.Add("Hidden", false);
  child.Add("Gain", true);
  child.UpdateParameterOrder(true);
  EXPECT_EQ(child.RowNames(), (std::vector<std::string>{"Hidden", "Gain"}));
  TablePlugin container(CreationInfoFor(module));
  YAudioPluginBase::Parameter* row = container.AddPrefixedRow(*child.GetRow(1), YString("Pellary 1"));
  EXPECT_STREQ(row->name, "Pellary 1 - Gain");
  EXPECT_TRUE(row->prefixed);
  EXPECT_EQ(row->parameter, &child.parameters[1]);
  EXPECT_EQ(row->owner, &container);
  EXPECT_EQ(child.parameters[1].Plugin, static_cast<YParameterOwner*>(&child));
}

TEST_F(HostParameterTable, TheFingerprintIsTheMD5OfTheVisibleNames) {
  MockInterface adapter;
  auto* plugin = new TablePlugin(CreationInfoFor(module));
  plugin->Add("Gain", true);
  plugin->Add("Hidden", false);
  plugin->Add("Frequency", true);
  plugin->Add("Q", true);
  EXPECT_TRUE(plugin->ComputeParameterFingerprint().IsEmpty());
  adapter.SetPlugin(plugin, YString("VST3"));
  // printf 'GainFrequencyQ' | md5sum
  EXPECT_EQ(Printable(plugin->parameterFingerprint), "DD5AE359677DF343484B6E1D2D8C2393");
  plugin->kindFlags |= YAudioPluginCore::Child;
  EXPECT_TRUE(plugin->ComputeParameterFingerprint().IsEmpty());
}

TEST_F(HostParameterTable, TheHostHearsOfChangedNamesOnlyOrWhenForced) {
  MockInterface adapter;
  auto* plugin = new TablePlugin(CreationInfoFor(module));
  plugin->Add("Gain", true);
  plugin->Add("Frequency", true);
  adapter.SetPlugin(plugin, YString("VST"));
  EXPECT_EQ(adapter.nameUpdates, 0);
  plugin->UpdateParameterFingerprint(false);
  EXPECT_EQ(adapter.nameUpdates, 0);
  plugin->UpdateParameterFingerprint(true);
  EXPECT_EQ(adapter.nameUpdates, 1);
  plugin->parameters[1].SetFlags(YParameterBase::Counted, false);
  plugin->ClearParameters();
  plugin->UpdateParameterOrder(true);
  plugin->UpdateParameterFingerprint(false);
  EXPECT_EQ(adapter.nameUpdates, 2);
  // printf 'Gain' | md5sum
  EXPECT_EQ(Printable(plugin->parameterFingerprint), "35D72FA7D84F4AE67D705373D1D44B88");
}

}  // namespace
