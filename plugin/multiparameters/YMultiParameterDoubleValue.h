#pragma once

#include "foundation/text/YString.h"
#include "values/YDoubleValue.h"

class YMultiParameter;
class YMultiParameterValueParameter;

// The value object of a multiparameter's Value: its texts, its text entry and the unit controls of
// its editor are the multiparameter's. The value keeps the range 0 to 1, so a position is written
// as the value itself.
class YMultiParameterDoubleValue : public YDoubleValue {
 public:
  Y_VALUE_TYPE_RECORD(YMultiParameterDoubleValue)

  // The text at the bound value's position; at 0 for an empty range.
  YString GetFormattedText() const override;
  // The multiparameter reads the text; a value within 1e-10 of the bound one changes nothing,
  // any other is limited to the range and reported as a change (also when limiting brings it
  // back).
  bool SetFormattedText(const YString& text) override;
  void AddEntryAids(YValueEntryAids& aids) override;
  YString GetTextForNormalized(double x) const override;
  double ParseNormalized(const YString& text) const override;

  // The parameter that embeds this value; it sets itself here at construction.
  const YMultiParameterValueParameter* Parameter = nullptr;

 private:
  // The parameter's multiparameter; null until the multiparameter's Reset.
  YMultiParameter* GetMultiParameter() const;
};
