#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YColor.h"
#include "foundation/text/YString.h"
#include "plugin/parameters/YFrequencyParameter.h"

// The frequency of the module's high-pass filter (log10 Hz): at the bottom of its range, where
// the filter does nothing, it shows its special text ("Off") instead of a frequency.
class PellaryHighPassValue : public YLogFrequencyValue {
 public:
  Y_VALUE_TYPE_RECORD(PellaryHighPassValue)
  using YLogFrequencyValue::YLogFrequencyValue;

  // The special text at the minimum (within 1e-10), else the frequency.
  YString GetFormattedText() const override;
  // The special text at positions of 1e-10 and below.
  YString GetTextForNormalized(double x) const override;

  YString SpecialText;
};

// The low-pass filter's frequency: the special text at the top of the range.
class PellaryLowPassValue : public YLogFrequencyValue {
 public:
  Y_VALUE_TYPE_RECORD(PellaryLowPassValue)
  using YLogFrequencyValue::YLogFrequencyValue;

  // The special text at the maximum (within 1e-10).
  YString GetFormattedText() const override;
  // The special text at positions within 1e-10 of 1.
  YString GetTextForNormalized(double x) const override;

  YString SpecialText;
};

extern template class YFormattedParameterOf<PellaryHighPassValue>;
extern template class YFormattedParameterOf<PellaryLowPassValue>;

class PellaryHighPassParameter : public YFormattedParameterOf<PellaryHighPassValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};

class PellaryLowPassParameter : public YFormattedParameterOf<PellaryLowPassValue> {
 public:
  using YFormattedParameterOf::YFormattedParameterOf;
};

// A pass filter's point as the editor drags it: the frequency parameter's stored value and the
// event the editor fires after it moved it, which passes the change on to the parameter.
struct PellaryPassFilterHandle {
  struct Record : YEventRecord {
    PellaryPassFilterHandle* handle = nullptr;
  };

  // Null until the parameters exist.
  double* Value = nullptr;
  YEventOf<Record> ChangedEvent;
  YColor Color;
  YString Label;
};
