#pragma once

#include <cstdint>

#include "plugin/parameters/YParameterBase.h"
#include "values/YValue.h"

// A value that a control edits in place of a parameter without a value object of its own (a
// switch such as the bypass): every read and write goes to the parameter's edited value and
// texts. The parameter must outlive the value. GUI thread only.
class YParameterValue : public YValue {
 public:
  Y_VALUE_TYPE_RECORD(YParameterValue)
  explicit YParameterValue(YParameterBase& parameter);

  YParameterBase& GetParameter() const { return parameter; }

  YString GetText() const override;
  void SetText(const YString& text) override;
  bool SetDefault() override;
  bool IsDefault() const override;
  YString GetFormattedText() const override;
  bool SetFormattedText(const YString& text) override;
  void Clamp() override;
  bool Step(std::int32_t count, std::int32_t shift) override;
  bool WheelStep(std::int32_t delta) override;
  double ToNormalized(double plain) const override { return LimitToUnit(plain); }
  double GetNormalized() const override;
  bool SetNormalized(double x) override;
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;
  double GetCentreNormalized() const override { return parameter.GetDefaultNormalized(); }
  std::int32_t GetStepCount() const override;

 private:
  YParameterBase& parameter;
};
