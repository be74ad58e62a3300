#pragma once

#include "plugin/parameters/YEnumParameter.h"

class YSignalGenerator;

// A choice among a generator's options (a step's shape): the index changes, and is posted, only
// when it differs, but the generator hears of every setting; applying applies its settings.
class YGeneratorChoiceParameter : public YEnumParameter {
 public:
  YGeneratorChoiceParameter() = default;
  explicit YGeneratorChoiceParameter(std::int32_t& variable) : YEnumParameter(variable) {}

  bool SetNormalized(double x) override;
  void ApplyNormalized(double x) override;

  YSignalGenerator* Generator = nullptr;
};
