#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/standard/YTextEntryService.h"
#include "values/YDoubleValue.h"
#include "values/YIntValue.h"
#include "values/YValueEntryAids.h"

inline std::string Narrow(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
  return out;
}

// A key event straight to the control, as its window passes it on.
inline std::int32_t SendKey(YControl& control, std::int32_t key, std::uint8_t modifiers = 0,
                            std::int32_t type = YInputEvent::kKeyDown) {
  YInputEvent event;
  event.type = type;
  event.key = key;
  event.modifiers = modifiers;
  event.target = &control;
  return control.OnEvent(&event);
}

// A wheel turn straight to the control.
inline std::int32_t SendWheel(YControl& control, std::int32_t delta, std::uint8_t modifiers = 0) {
  YInputEvent event;
  event.type = YInputEvent::kWheel;
  event.wheelDelta = delta;
  event.modifiers = modifiers;
  event.target = &control;
  return control.OnEvent(&event);
}

// A continuous value 0 to 1 that records the units of every StepBy it receives.
struct RecordingDoubleValue : YDoubleValue {
  bool WheelStep(std::int32_t delta) override {
    steps.push_back(delta);
    return YDoubleValue::WheelStep(delta);
  }
  std::int32_t Total() const {
    std::int32_t sum = 0;
    for (std::int32_t step : steps) sum += step;
    return sum;
  }
  std::vector<std::int32_t> steps;
};

// An integer value over [0, count - 1] that records its StepBy units.
struct RecordingIntValue : YIntValue {
  explicit RecordingIntValue(std::int32_t count) {
    Min = 0;
    Max = count - 1;
    UpdateSteps();
  }
  bool WheelStep(std::int32_t delta) override {
    steps.push_back(delta);
    return YIntValue::WheelStep(delta);
  }
  std::vector<std::int32_t> steps;
};

// Counts a control's changed events.
struct ChangeCounter : YTrackedObject {
  explicit ChangeCounter(YControl& control) { control.Events().Changed.AddHandler(this, &ChangeCounter::Changed); }
  std::int32_t Changed(YControlEventArgs&) { return ++count, 0; }
  std::int32_t count = 0;
};

// A stand-in for the editor dialogs: records every request; its dialogs count themselves and keep
// the entry aids a value adds.
struct RecordingTextEntry : YTextEntryService {
  struct Dialog : YTextEntryDialog, YValueEntryAids {
    // The count outlives the service: a dialog may close after it.
    explicit Dialog(std::shared_ptr<std::int32_t> open) : open(std::move(open)) { ++*this->open; }
    ~Dialog() override { --*open; }
    YValueEntryAids* GetEntryAids() override { return this; }
    void Show() override { shown = true; }
    void AddTempoSyncControl() override { aids.push_back("tempo sync"); }
    void AddNoteKeyboard(double, double) override { aids.push_back("note keyboard"); }
    void AddNoteChooser() override { aids.push_back("note chooser"); }
    std::shared_ptr<std::int32_t> open;
    bool shown = false;
    std::vector<std::string> aids;
  };

  RecordingTextEntry() { SetTextEntryService(this); }
  ~RecordingTextEntry() { SetTextEntryService(nullptr); }
  std::unique_ptr<YTextEntryDialog> CreateTextEntry(const YTextEntryRequest& request) override {
    requests.push_back(request);
    auto dialog = std::make_unique<Dialog>(openCount);
    last = dialog.get();
    return dialog;
  }
  // Confirms the last request with the text.
  void Confirm(const char* text) { requests.back().onConfirm(YString::FromLatin1(text)); }

  std::vector<YTextEntryRequest> requests;
  std::int32_t Open() const { return *openCount; }

  Dialog* last = nullptr;
  std::shared_ptr<std::int32_t> openCount = std::make_shared<std::int32_t>(0);
};
