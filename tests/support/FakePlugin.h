/*
 * Stands in for a plug-in and its parameters, so a test can steer lookups and see what was sent.
 * Rows enter through AddRow or AddParameterRow, which number each parameter by its position, and
 * the host-row and legacy-name lookups answer from that same list. Multiparameter values and their
 * dependant lists are kept side by side under one index.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "plugin/parameters/YDependantList.h"
#include "plugin/parameters/YParameterBase.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"

// A parameter that logs what a link sends it; SetNormalized reports a change when the value moves.
class RecordingParameter : public YParameterBase {
 public:
  explicit RecordingParameter(const char* name = "Target", double value = 0.0) : name(name), value(value) {}

  bool SetNormalized(double x) override {
    set.push_back(x);
    // The call is already logged here, so a refused value still appears in set. With value 0.5,
    // setting 0.5 returns false and 0.7 returns true; alwaysUnchanged makes both return false and
    // keeps 0.5.
    if (alwaysUnchanged || x == value) return false;
    value = x;
    return true;
  }
  void ApplyNormalized(double x) override {
    applied.push_back(x);
    YParameterBase::ApplyNormalized(x);
  }
  double GetNormalized() const override { return value; }
  YString GetName(bool) const override { return YString::FromLatin1(name.c_str()); }
  YString GetTextForNormalized(double x) const override {
    // Rounds to thousandths: 0.25 becomes "250 u". ParseNormalized divides by the same 1000, so
    // the number 250 gives 0.25 again.
    return YString::FromLatin1((std::to_string(static_cast<int>(std::lround(x * 1000.0))) + " u").c_str());
  }
  double ParseNormalized(const YString& text) const override { return StringToDouble(text) / 1000.0; }

  std::string name;
  double value;
  bool alwaysUnchanged = false;
  std::vector<double> set;
  std::vector<double> applied;
};

// A plug-in with a host table of rows, translations of old parameter names and multiparameter
// values with their dependant lists.
class FakePlugin : public RecordingOwner {
 public:
  RecordingParameter& AddRow(const char* name, double value = 0.0) {
    RecordingParameter& row = rowStore.emplace_back(name, value);
    row.HostIndex = static_cast<std::int32_t>(rows.size());
    rows.push_back(&row);
    return row;
  }
  // A row for a parameter the test keeps (another object's parameter); returns the row.
  std::int32_t AddParameterRow(YParameterBase& parameter) {
    // The size before the push is the position the row gets, 0 for the first. The parameter isn't
    // owned and must outlive its use through rows.
    parameter.HostIndex = static_cast<std::int32_t>(rows.size());
    rows.push_back(&parameter);
    return parameter.HostIndex;
  }
  void AddMultiParameters(std::int32_t count) {
    // count is the new total, not an increment: 3 and then 5 leaves five. Both containers must
    // keep the same length, because GetMultiParameterDependants checks its index against
    // multiValues alone.
    multiValues.resize(static_cast<std::size_t>(count), 0.0);
    dependants.resize(static_cast<std::size_t>(count));
  }

  std::int32_t GetHostRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override {
    return row >= 0 && row < GetHostRowCount() ? rows[static_cast<std::size_t>(row)] : nullptr;
  }
  std::int32_t TranslateLegacyParameterName(const YString& name, YString* currentName) override {
    ++translations;
    // A current name wins over a rename and leaves currentName untouched. With a row "Gain" at 1
    // and a rename from "Volume" to "Gain", "Volume" gives 1 and writes "Gain"; a rename to a
    // missing row gives -1 and writes nothing.
    const std::int32_t found = FindRow(Printable(name));
    if (found >= 0) return found;
    const auto renamed = renames.find(Printable(name));
    if (renamed == renames.end()) return -1;
    const std::int32_t row = FindRow(renamed->second);
    if (row >= 0 && currentName != nullptr) *currentName = YString::FromLatin1(renamed->second.c_str());
    return row;
  }
  std::int32_t GetMultiParameterCount() const override { return static_cast<std::int32_t>(multiValues.size()); }
  double GetMultiParameterValue(std::int32_t index) const override {
    return index >= 0 && index < GetMultiParameterCount() ? multiValues[static_cast<std::size_t>(index)] : 0.0;
  }
  YDependantList* GetMultiParameterDependants(std::int32_t index) override {
    return index >= 0 && index < GetMultiParameterCount() ? &dependants[static_cast<std::size_t>(index)] : nullptr;
  }

  // Old name to current name.
  std::map<std::string, std::string> renames;
  std::vector<double> multiValues;
  std::deque<YDependantList> dependants;
  std::int32_t translations = 0;

 private:
  std::int32_t FindRow(const std::string& name) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (Printable(rows[i]->GetName(false)) == name) return static_cast<std::int32_t>(i);
    return -1;
  }

  // A deque keeps its elements in place when it grows at the end, so the pointers in rows and the
  // references AddRow returned stay valid.
  std::deque<RecordingParameter> rowStore;
  std::vector<YParameterBase*> rows;
};
