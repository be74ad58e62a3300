#pragma once

#include "plugin/parameters/YDoubleValue.h"
#include "plugin/parameters/YFormattedParameter.h"

// A band frequency held as log10 Hz and shown in Hz ("440.0 Hz", "1.20 kHz"); a typed frequency
// of 0 or less reads as 0.
class SaldreyLogFrequencyValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(SaldreyLogFrequencyValue)
  using YDoubleValue::YDoubleValue;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};

// A band width w in 0 … 1 shown as its Q, 20 − 19.95·w^(1/4) with two decimals; a typed Q reads
// back as ((Q − 20) / 19.95)^4 within 0 … 1.
class SaldreyBandWidthValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(SaldreyBandWidthValue)
  using YDoubleValue::YDoubleValue;

 protected:
  YString TextOf(double value) const override;
  bool ParseFormatted(const YString& text, double& value) const override;
};

extern template class YFormattedParameterOf<SaldreyLogFrequencyValue>;
extern template class YFormattedParameterOf<SaldreyBandWidthValue>;
