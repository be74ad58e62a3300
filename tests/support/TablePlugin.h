#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "plugin/parameters/YSectionHeader.h"
#include "support/PluginFixtures.h"

// A plug-in whose parameter list holds only the test's parameters and section headers, in the
// order they were added; it records what its row handlers deliver.
class TablePlugin : public RecordingPlugin {
 public:
  explicit TablePlugin(const YPluginCreationInfo& info) : RecordingPlugin(info) { parameterList.Clear(); }

  // The rows are the test's parameters alone: no feature rows.
  void CreateParameterGroups() override { YAudioPluginBase::CreateParameterGroups(); }

  YBoolParameter& Add(const char* name, bool visible = true) {
    values.push_back(false);
    parameters.emplace_back(values.back());
    YBoolParameter& parameter = parameters.back();
    parameter.SetupBoolParameter(this, YString::FromLatin1(name), YString(), YString(), false, 0, true);
    parameter.SetFlags(YParameterBase::Counted, visible);
    return parameter;
  }

  YSectionHeader& AddHeader(const char* name, std::uint8_t sectionFlags) {
    headers.emplace_back(sectionFlags);
    YSectionHeader& header = headers.back();
    header.SetNames(this, YString::FromLatin1(name), YString("~"), YString());
    return header;
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < GetRowCount(); ++i) names.push_back(GetRow(i)->name);
    return names;
  }

  void SetParameterFromMIDI(std::int32_t row, double, std::optional<std::uint32_t>) override {
    delivered.push_back("notify " + std::to_string(row));
  }
  void EchoToHost(std::int32_t row, double, std::optional<std::uint32_t>) override {
    delivered.push_back("echo " + std::to_string(row));
  }
  void ApplyLiveEdit(std::int32_t row, double) override { delivered.push_back("live " + std::to_string(row)); }
  void TouchAutomation(std::int32_t row, bool begin) override {
    delivered.push_back((begin ? "begin " : "end ") + std::to_string(row));
  }

  std::deque<bool> values;
  std::deque<YBoolParameter> parameters;
  std::deque<YSectionHeader> headers;
  std::vector<std::string> delivered;
};
