#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/threads/YReadWriteLock.h"
#include "plugin/base/YMeterMarks.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "support/FakePlugin.h"

// A plug-in with real multiparameters over the rows of a FakePlugin, a processing lock, a sample
// rate and the switches multiparameters read.
class MultiParameterPlugin : public FakePlugin {
 public:
  explicit MultiParameterPlugin(std::int32_t count = 2) {
    for (std::int32_t i = 0; i < count; ++i) multi.push_back(std::make_unique<YMultiParameter>(this, i));
  }

  // A target of multiparameter m on row, the link's range as given.
  YMultiParameterTarget& AddTarget(std::int32_t m, std::int32_t row) {
    auto target = std::make_unique<YMultiParameterTarget>(this);
    YMultiParameterTarget& added = *target;
    added.ParameterIndex = row;
    multi[static_cast<std::size_t>(m)]->AppendLink(std::move(target));
    return added;
  }
  YMultiParameter& operator[](std::int32_t m) { return *multi[static_cast<std::size_t>(m)]; }

  std::int32_t GetMultiParameterCount() const override { return static_cast<std::int32_t>(multi.size()); }
  double GetMultiParameterValue(std::int32_t index) const override {
    return index >= 0 && index < GetMultiParameterCount() ? multi[static_cast<std::size_t>(index)]->GetBoundValue()
                                                         : 0.0;
  }
  YDependantList* GetMultiParameterDependants(std::int32_t index) override {
    return index >= 0 && index < GetMultiParameterCount() ? &multi[static_cast<std::size_t>(index)]->Dependants
                                                         : nullptr;
  }
  YMultiParameter* GetMultiParameter(std::int32_t index) override {
    return index >= 0 && index < GetMultiParameterCount() ? multi[static_cast<std::size_t>(index)].get() : nullptr;
  }
  YLockable* GetProcessingLock() override { return &processing; }
  double GetSampleRate() const override { return sampleRate; }
  bool IsMultiParameterStepless() const override { return stepless; }
  bool GetMultiParameterSameRowDefault() const override { return sameRowDefault; }
  void SetMultiParametersNeedBlocks(bool on) override { needBlocks = on; }
  bool IsAdvancedView() const override { return advancedView; }
  bool IsMultiParameterHideSwitchOn() const override { return hideSwitch; }
  YLockable* GetSettingsLock() override { return &settings; }
  void StoreSettingsUndoStep() override { ++undoSteps; }
  void RaiseHostSendDepth() override { ++sendDepth; }
  void LowerHostSendDepth() override { --sendDepth; }
  void RelayoutEditor() override { ++relayouts; }
  void UpdateEditorLayout() override { ++layoutUpdates; }
  bool IsParameterTargeted(const YParameterBase* parameter) override { return parameter == targeted; }
  // With marks, the audio thread's value changes are marked there, as a plug-in's timer wants them.
  bool MarkValueChanged(YParameterBase& parameter) override { return marks != nullptr && marks->Mark(&parameter); }

  YReadWriteLock processing;
  YReadWriteLock settings;
  bool advancedView = true;
  bool hideSwitch = false;
  std::int32_t undoSteps = 0;
  std::int32_t sendDepth = 0;
  std::int32_t relayouts = 0;
  std::int32_t layoutUpdates = 0;
  const YParameterBase* targeted = nullptr;
  double sampleRate = 48000.0;
  bool stepless = true;
  bool sameRowDefault = true;
  bool needBlocks = false;
  YMeterMarks* marks = nullptr;
  std::vector<std::unique_ptr<YMultiParameter>> multi;
};

// Parameters that take every slot of the marks, so that the next mark finds no room; they live
// as long as the vector.
inline std::vector<std::unique_ptr<YParameterBase>> TakeEveryMark(YMeterMarks& marks) {
  std::vector<std::unique_ptr<YParameterBase>> taking;
  for (std::int32_t i = 0; i < YMeterMarks::kSlotCount; ++i) {
    taking.push_back(std::make_unique<YParameterBase>());
    marks.Mark(taking.back().get());
  }
  return taking;
}

// Banks mode with a bank of each name.
inline void SetBanks(YMultiParameter& m, const std::vector<const char*>& names, bool cyclic = false) {
  m.Mode = YMultiParameter::Banks;
  m.BankCount = static_cast<std::int32_t>(names.size());
  m.ResizeBankNames();
  for (std::size_t k = 0; k < names.size(); ++k) m.BankNames[k] = YString::FromLatin1(names[k]);
  m.CyclicMode = cyclic;
}

// One multiparameter with one target and a speed of 0.5 s, resting at 0 and just set to 1.
struct GlidingMultiParameter {
  GlidingMultiParameter() {
    plugin.AddTarget(0, 0);
    *m.Speed.Value.Target = 0.5;
    m.SetValue(0.0);
    m.Position = 0.0;
    m.SetValue(1.0);
  }
  MultiParameterPlugin plugin{1};
  RecordingParameter& target = plugin.AddRow("Gain", -1.0);
  YMultiParameter& m = plugin[0];
};
