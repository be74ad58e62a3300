#pragma once

#include <cstdint>

#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/parameters/YIntParameter.h"
#include "values/YIntValue.h"

// The value of a processor's "Bank" parameter: a bank index shown and typed as the bank number
// from 1, with the bank's name when it has one.
class YBankValue : public YIntValue {
 public:
  Y_VALUE_TYPE_RECORD(YBankValue)
  explicit YBankValue(std::int32_t& variable) : YIntValue(variable) {}

  // rint(minimum + (maximum - minimum) x) as a bank text; a position that is no number the first.
  YString GetTextForNormalized(double x) const override;
  YCaptionRef GetCaptionForIndex(std::int32_t index) const override;
  // The typed number less one, not limited to the range; the parameter is told. False for a text
  // that changes nothing.
  bool SetFormattedText(const YString& text) override;

 protected:
  YString TextOf(std::int32_t value) const override;
  // An optional "-" and digits, less one: "3" is index 2. Every text reads.
  bool ParseFormatted(const YString& text, std::int32_t& value) const override;

 private:
  friend class YAudioPluginModular::BankParameter;
  // Set by the parameter that holds the value.
  const YAudioPluginModular::Processor* processor = nullptr;
  YParameter* parameter = nullptr;
};

// The processor's "Bank" parameter: range 0 to max(bank count, 2) - 1, never randomized.
class YAudioPluginModular::BankParameter : public YIntParameterOf<YBankValue> {
 public:
  BankParameter(const Processor& processor, std::int32_t& variable);
};

extern template class YIntParameterOf<YBankValue>;
