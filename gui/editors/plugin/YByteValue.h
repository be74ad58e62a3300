#pragma once

#include <cstdint>

#include "values/YValue.h"

// A byte in a range that a switch edits over an outside byte (the plug-in's bypass state): steps
// of max(1, range / 4000), ten of them at a time, whole steps only when the range is at most 32.
// Constructing it brings the byte into the range. Stored under "value". GUI thread only.
class YByteValue : public YValue {
 public:
  Y_VALUE_TYPE_RECORD(YByteValue)
  // A null byte makes the value keep its own.
  YByteValue(std::uint8_t* byte, std::uint8_t minimum, std::uint8_t maximum);

  std::uint8_t Get() const { return *target; }
  std::uint8_t GetStep() const { return step; }
  std::uint8_t GetLargeStep() const { return largeStep; }

  YString GetText() const override;
  void SetText(const YString& text) override;
  bool SetDefault() override { return Assign(minimum); }
  bool IsDefault() const override { return Get() == minimum; }
  YString GetFormattedText() const override { return GetText(); }
  bool SetFormattedText(const YString& text) override;
  const YCharacterFilter& GetInputFilter() const override { return YIntegerFilter; }
  void Clamp() override { Assign(Get()); }
  bool Step(std::int32_t count, std::int32_t shift) override;
  bool WheelStep(std::int32_t delta) override;
  double ToNormalized(double plain) const override;
  double GetNormalized() const override { return ToNormalized(Get()); }
  bool SetNormalized(double x) override;
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;
  double GetCentreNormalized() const override { return 0.0; }
  std::int32_t GetStepCount() const override { return Discrete ? maximum - minimum + 1 : 0; }

 private:
  // Writes the value limited to the range; true when the byte moved.
  bool Assign(std::int64_t value);
  std::int64_t AtNormalized(double x) const;

  std::uint8_t own = 0;
  std::uint8_t* target;
  std::uint8_t minimum;
  std::uint8_t maximum;
  std::uint8_t step;
  std::uint8_t largeStep;
};
