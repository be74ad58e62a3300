#pragma once

#include <string>
#include <vector>

#include "foundation/threads/YCriticalSection.h"
#include "plugin/parameters/YParameterOwner.h"
#include "plugin/parameters/YParameter.h"
#include "support/StringPrinting.h"

// A plug-in stand-in that takes host rows, keeping each row's host name (the group and the name
// joined by a dash), answers which parameter a modulation source drives, and has the lock blocks
// hold.
class HostRowOwner final : public YParameterOwner {
 public:
  void AppendParameter(YParameterBase*) override {}
  void MarkSettingsChanged() override {}
  std::int32_t GetHostRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override {
    return row >= 0 && row < GetHostRowCount() ? rows[static_cast<std::size_t>(row)] : nullptr;
  }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }
  YLockable* GetProcessingLock() override { return &blocks; }
  bool AddHostParameter(YParameter* parameter, const YString& group, std::int32_t, std::int32_t, bool) override {
    rows.push_back(parameter);
    names.push_back(Printable(YString::AppendWithDash(group, parameter->GetName(true))));
    return true;
  }
  bool IsParameterTargeted(const YParameterBase* parameter) override { return parameter == targeted; }

  std::vector<YParameterBase*> rows;
  std::vector<std::string> names;
  const YParameterBase* targeted = nullptr;
  YCriticalSection blocks;
};
