#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "plugin/base/YAudioPlugin.h"
#include "product/CreatePluginInstance.h"
#include "foundation/events/YEventQueue.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/PluginFixtures.h"
#include "support/QuietInterface.h"

namespace host_table_load_test {

namespace {

// Counts what the host is told of changed row names.
class NameCountingInterface final : public QuietInterface {
 public:
  void UpdateParameterNames() override { ++nameUpdates; }
  int nameUpdates = 0;
};

struct Instance {
  Instance() {
    plugin = CreatePluginInstance(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
  }
  void Save(YXMLItem& root) {
    YMemoryStream bytes;
    EXPECT_TRUE(host.SaveSettings(bytes));
    YMemoryStream reader;
    reader.Attach(bytes.GetData(), bytes.GetSize());
    root.LoadFromStream(reader);
  }
  void Load(const YXMLItem& root) {
    YMemoryStream bytes;
    root.SaveToStream(bytes, true);
    ASSERT_TRUE(host.LoadSettings(bytes.GetData(), bytes.GetSize()));
  }
  // Every row as a host knows it: its place, name, visibility and value.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (std::int32_t i = 0; i < plugin->GetRowCount(); ++i) {
      const YAudioPluginBase::Parameter& row = *plugin->GetRow(i);
      rows.push_back(std::string(row.name) + (i < plugin->GetHostParameterCount() ? " host " : " own ") +
                     std::to_string(row.parameter->GetNormalized()));
    }
    return rows;
  }

  ManualTimers timers;
  NameCountingInterface host;
  YAudioPlugin* plugin = nullptr;
};

YXMLItem* FindItem(YXMLItem& item, const char* name) {
  if (item.GetName() == YString::FromLatin1(name)) return &item;
  for (YXMLItem* child = item.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (YXMLItem* found = FindItem(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// A load into an instance keeps its host table when the state's chain and what its rows are built
// from are the instance's; a state that changes them builds it again. Either way the rows and their
// values are those of a table built from scratch after the load.
TEST(HostTableLoad, KeptOnlyWhileTheLayoutHolds) {
  struct Case {
    const char* what;
    std::function<void(YXMLItem&)> edit;
    bool rebuilt;
    // Rows end with other names or values than before the load.
    bool differs = false;
  };
  const Case cases[] = {
      {"the same state", [](YXMLItem&) {}, false},
      {"values changed", [](YXMLItem& root) {
         YXMLItem* multi = FindItem(root, "MultiParameter1");
         ASSERT_NE(multi, nullptr);
         YVariant value;
         value.SetDouble(0.75);
         multi->SetAttribute(YString("Value"), value);
       }, false, true},
      // The load makes the range rows again from the stored targets: the rows end as they were,
      // but what they are built from changed on the way.
      {"a multiparameter's range rows switched off", [](YXMLItem& root) {
         YXMLItem* multi = FindItem(root, "MultiParameter0");
         ASSERT_NE(multi, nullptr);
         YVariant off;
         off.SetInt32(0);
         multi->SetAttribute(YString("ParameterRangesEnabled"), off);
       }, true},
      {"a processor less", [](YXMLItem& root) {
         YXMLItem* list = FindItem(root, "Plugins");
         ASSERT_NE(list, nullptr);
         ASSERT_NE(list->GetFirstSubItem(), nullptr);
         list->RemoveSubItem(list->GetFirstSubItem(), false);
       }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Instance loaded;
    YXMLItem state;
    loaded.Save(state);
    c.edit(state);
    const std::uint32_t built = loaded.plugin->GetBuiltLayoutGeneration();
    const std::vector<std::string> before = loaded.Rows();
    loaded.Load(state);
    EXPECT_EQ(loaded.plugin->GetBuiltLayoutGeneration() != built, c.rebuilt);

    Instance fresh;
    fresh.Load(state);
    YAudioPlugin::RefreshParameters(*fresh.plugin, false);
    EXPECT_EQ(loaded.Rows(), fresh.Rows());
    EXPECT_EQ(loaded.Rows() != before, c.differs);
  }
}

// The host hears that the row names changed exactly when the rows it was shown since it last
// heard take other names: never for the table a new instance shows it first, nor for a load that
// leaves every name as it was.
TEST(HostTableLoad, TheHostHearsOfChangedNamesExactlyWhenTheyChange) {
  Instance instance;
  const auto refreshed = [&] {
    GlobalEventQueue().ExecuteAll();
    return instance.host.nameUpdates;
  };
  EXPECT_EQ(refreshed(), 0) << "made";
  YXMLItem full;
  instance.Save(full);
  YXMLItem shorter;
  instance.Save(shorter);
  YXMLItem* list = FindItem(shorter, "Plugins");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetFirstSubItem(), nullptr);
  list->RemoveSubItem(list->GetFirstSubItem(), false);
  const struct {
    const char* what;
    const YXMLItem* state;
    int updates;
  } steps[] = {{"its own state", &full, 0},
               {"a processor less", &shorter, 1},
               {"again a processor less", &shorter, 1},
               {"the processor back", &full, 2}};
  for (const auto& step : steps) {
    instance.Load(*step.state);
    EXPECT_EQ(refreshed(), step.updates) << step.what;
  }
}

}  // namespace host_table_load_test
