#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "foundation/threads/YLocker.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "plugin/parameters/YIntParameter.h"
#include "support/PluginFixtures.h"

// A plug-in with the base's own row handlers over parameters the test adds: continuous ones
// (visible or hidden) and stepped ones, all stored. Its store can be made to fail, and can run a
// hook while it loads (to take the locks the real load takes).
class EditPlugin : public RecordingPlugin {
 public:
  explicit EditPlugin(const YPluginCreationInfo& info) : RecordingPlugin(info) { parameterList.Clear(); }

  // The rows are the test's parameters alone: no feature rows.
  void CreateParameterGroups() override { YAudioPluginBase::CreateParameterGroups(); }

  YFormattedParameter& AddContinuous(const char* name, bool visible = true) {
    values.push_back(0.0);
    continuous.emplace_back(values.back());
    YFormattedParameter& parameter = continuous.back();
    parameter.SetupContinuousParameter(this, YString::FromLatin1(name), YString(), YString());
    parameter.SetFlags(YParameterBase::Counted, visible);
    return parameter;
  }

  YIntParameter& AddStepped(const char* name, std::int32_t maximum) {
    integers.push_back(0);
    stepped.emplace_back(integers.back());
    YIntParameter& parameter = stepped.back();
    parameter.Setup(this, YString::FromLatin1(name), YString(), YString(), 0);
    parameter.Value.Min = 0;
    parameter.Value.Max = maximum;
    return parameter;
  }

  void Store(const YStoreContext& context) override {
    ++stores;
    if (failStore) throw YException(YString("The store failed."));
    if (!context.IsSaving() && onLoad) onLoad();
    YAudioPlugin::Store(context);
  }

  // The row's parameter value, normalised.
  double Value(std::int32_t row) const { return GetRow(row)->parameter->GetNormalized(); }
  // An edit as the editor makes it: the value set and applied, then the user-edit event.
  void Edit(std::int32_t row, double value) {
    YParameter& parameter = *GetRow(row)->parameter;
    if (parameter.SetNormalized(value)) parameter.ApplyNormalized(value);
    YParameterRecord record;
    record.parameter = &parameter;
    parameter.FireUserEdit(record);
  }

  std::deque<double> values;
  std::deque<YFormattedParameter> continuous;
  std::deque<std::int32_t> integers;
  std::deque<YIntParameter> stepped;
  int stores = 0;
  bool failStore = false;
  std::function<void()> onLoad;
};

// An EditPlugin bound to a MockInterface and initialised, so that undo records.
struct BoundEditPlugin {
  explicit BoundEditPlugin(FakeModule& module, const std::function<void(EditPlugin&)>& add)
      : plugin(new EditPlugin(CreationInfoFor(module))) {
    add(*plugin);
    host.SetPlugin(plugin, YString("VST3"));
    host.log.clear();
  }

  MockInterface host;
  EditPlugin* plugin;
};
