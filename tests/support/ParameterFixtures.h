#pragma once

#include <cstdint>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "plugin/parameters/YParameterBase.h"
#include "plugin/parameters/YParameterOwner.h"
#include "values/editing/YParameterControl.h"

// A plug-in that records what its parameters ask of it.
class RecordingOwner : public YParameterOwner {
 public:
  void AppendParameter(YParameterBase* parameter) override { parameters.push_back(parameter); }
  void MarkSettingsChanged() override { ++settingsChanged; }
  // A plug-in without host rows or multiparameters.
  std::int32_t GetHostRowCount() const override { return 0; }
  YParameterBase* GetHostRowParameter(std::int32_t) const override { return nullptr; }
  std::int32_t TranslateLegacyParameterName(const YString&, YString*) override { return -1; }
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }

  std::vector<YParameterBase*> parameters;
  std::int32_t settingsChanged = 0;
};

// A control that records the switches a parameter sets; SetVisible answers `visibilityChanges`.
class RecordingControl : public YParameterControl {
 public:
  void SetEnabled(bool on) override { enabled.push_back(on); }
  bool SetVisible(bool on) override {
    visible.push_back(on);
    return visibilityChanges;
  }

  std::vector<bool> enabled;
  std::vector<bool> visible;
  bool visibilityChanges = true;
};

// Counts the calls of every parameter event it is attached to, by event.
class EventCounter : public YTrackedObject {
 public:
  void Attach(YLazyEvent<YParameterEvent>& event) { event.AddHandler(this, &EventCounter::OnEvent); }
  void OnEvent(YParameterRecord& record) {
    ++calls;
    last = record.parameter;
  }

  std::int32_t calls = 0;
  YParameterBase* last = nullptr;
};
